// runprog.cpp - fork and exec with a pipe on standard output.
#include "tests/docs/runprog.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace doccheck {

namespace {

constexpr unsigned kTimeLimitSeconds = 120;  // longest run of one checked program

void ReadAll(int fd, std::string *out) {
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      if (out) out->append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return;
    }
  }
}

}  // namespace

int RunProgram(const std::vector<std::string> &argv, std::string *out, bool withErrors) {
  if (argv.empty()) return -1;
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    if (withErrors) dup2(fds[1], STDERR_FILENO);
    alarm(kTimeLimitSeconds);  // a program that hangs is ended, and counts as failed
    close(fds[0]);
    close(fds[1]);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  ReadAll(fds[0], out);
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace doccheck
