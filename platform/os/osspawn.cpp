// osspawn.cpp - command lines split into words and programs started without a shell.
//
// Programs named by documents must never be interpreted by a shell, so a command line is split
// here (blanks separate, double quotes group) and handed to posix_spawnp as it is. A detached
// child is waited for by a small thread of its own, so that no zombie is left and no other
// wait of the process is disturbed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/os.h"
#include "platform/os/osinternal.h"

extern char **environ;

namespace {

// The words of line: a blank (space) ends a word outside quotes; a double quote toggles
// quoting and is dropped, so `"a b"` is one word and `""` an empty one.
std::vector<std::string> Words(PCSZ line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (PCSZ p = line; *p != '\0'; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (*p == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += *p;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Attributes every child gets: default signal handling and an empty signal mask, so that a
// signal this process ignores or blocks does not leak into the program it starts.
struct SpawnAttributes {
  posix_spawnattr_t attr;
  explicit SpawnAttributes(bool detach) {
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (detach) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attr, flags);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
};

pid_t Start(char *const argv[], bool detach, const posix_spawn_file_actions_t *actions) {
  if (argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0') return 0;
  SpawnAttributes attributes(detach);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], actions, &attributes.attr, argv, environ) != 0) return 0;
  return pid;
}

void ReapLater(pid_t pid) {
  try {
    std::thread([pid] { QvWaitChild(pid); }).detach();
  } catch (...) {
    // No thread to spare: the child stays a zombie until the process ends, which is harmless.
  }
}

}  // namespace

char **QvSplitCommandLine(PCSZ line) {
  if (line == nullptr) return nullptr;
  std::vector<std::string> words = Words(line);
  if (words.empty()) return nullptr;
  char **argv = static_cast<char **>(std::calloc(words.size() + 1, sizeof(char *)));
  if (argv == nullptr) return nullptr;
  for (std::size_t i = 0; i < words.size(); ++i) {
    argv[i] = strdup(words[i].c_str());
    if (argv[i] == nullptr) {
      QvFreeArgv(argv);
      return nullptr;
    }
  }
  return argv;
}

void QvFreeArgv(char **argv) {
  if (argv == nullptr) return;
  for (char **p = argv; *p != nullptr; ++p) std::free(*p);
  std::free(argv);
}

int QvWaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

PID QvSpawn(char *const argv[], BOOL bWait, int *pStatus) {
  pid_t pid = Start(argv, !bWait, nullptr);
  if (pid <= 0) return 0;
  if (bWait) {
    int status = QvWaitChild(pid);
    if (pStatus != nullptr) *pStatus = status;
  } else {
    ReapLater(pid);
  }
  return static_cast<PID>(pid);
}

pid_t QvSpawnWithInput(char *const argv[], int stdinFd, bool bQuietStdout) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
  if (bQuietStdout) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = Start(argv, false, &actions);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}
