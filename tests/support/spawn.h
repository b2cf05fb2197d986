// spawn.h - starting a program for tests and benchmarks: no shell, its own folder and
// environment, standard output and error sent to files, and what it left when it ended.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

extern char **environ;

namespace qvtest {

// How to start one program.
struct SpawnRequest {
  std::vector<std::string> Argv;         // the program (Argv[0]) and its arguments
  std::string Program;                   // the file to start when not Argv[0]
  std::string Cwd;                       // the folder it starts in ("" = this one)
  const std::vector<std::string> *pEnv = nullptr;  // NAME=value entries (null = this process's)
  bool SearchPath = false;               // find a program name without '/' on PATH
  std::string StdOut;                    // file for standard output ("" = this process's)
  std::string StdErr;                    // file for standard error ("" = this process's)
  bool ErrToOut = false;                 // standard error joins standard output
};

// What a finished run left.
struct SpawnResult {
  bool Started = false;  // the program could be started
  int Status = 0;        // the wait status
  long PeakKb = 0;       // the child's peak resident set in kB
  double Seconds = 0;    // wall time from the start to the end of the wait
  double CpuSeconds = 0; // the child's user and system time

  // The exit status, -1 when it was not started or did not end normally.
  int ExitCode() const { return Started && WIFEXITED(Status) ? WEXITSTATUS(Status) : -1; }
  bool Succeeded() const { return ExitCode() == 0; }
};

// Pointers to the strings, ended by a null, as exec wants them; valid while Words lives.
inline std::vector<char *> CStrings(std::vector<std::string> &Words) {
  std::vector<char *> out;
  for (std::string &w : Words) out.push_back(w.data());
  out.push_back(nullptr);
  return out;
}

// This process's environment without the entries of the given names.
inline std::vector<std::string> EnvironWithout(std::initializer_list<const char *> Names) {
  std::vector<std::string> env;
  for (char **e = environ; *e; e++) {
    bool dropped = false;
    for (const char *name : Names) {
      const std::size_t n = std::strlen(name);
      dropped = dropped || (std::strncmp(*e, name, n) == 0 && (*e)[n] == '=');
    }
    if (!dropped) env.push_back(*e);
  }
  return env;
}

// Starts the program of Req and waits for it to end.
inline SpawnResult SpawnAndWait(const SpawnRequest &Req) {
  SpawnResult result;
  if (Req.Argv.empty()) return result;
  std::vector<std::string> words = Req.Argv;
  std::vector<char *> argv = CStrings(words);
  std::vector<std::string> envWords = Req.pEnv ? *Req.pEnv : std::vector<std::string>();
  std::vector<char *> envp = CStrings(envWords);
  const std::string program = Req.Program.empty() ? Req.Argv[0] : Req.Program;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!Req.Cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, Req.Cwd.c_str());
  const int mode = O_WRONLY | O_CREAT | O_TRUNC;
  if (!Req.StdOut.empty()) posix_spawn_file_actions_addopen(&actions, 1, Req.StdOut.c_str(), mode, 0644);
  if (Req.ErrToOut) {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else if (!Req.StdErr.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, Req.StdErr.c_str(), mode, 0644);
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  char **env = Req.pEnv ? envp.data() : environ;
  const int rc = Req.SearchPath ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), env)
                                : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return result;
  struct rusage usage = {};
  result.Started = ::wait4(pid, &result.Status, 0, &usage) == pid;
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.PeakKb = usage.ru_maxrss;
  result.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return result;
}

// Runs Argv (found on PATH) in Cwd with its output thrown away, and waits for it: its whole
// result (wall and CPU time, peak memory).
inline SpawnResult MeasuredRun(const std::vector<std::string> &Argv, const std::string &Cwd = "") {
  SpawnRequest req;
  req.Argv = Argv;
  req.Cwd = Cwd;
  req.SearchPath = true;
  req.StdOut = "/dev/null";
  return SpawnAndWait(req);
}

// The same run's wall time in seconds, or -1 when it cannot be started or does not end with
// status 0.
inline double TimedRun(const std::vector<std::string> &Argv, const std::string &Cwd = "") {
  const SpawnResult run = MeasuredRun(Argv, Cwd);
  return run.Succeeded() ? run.Seconds : -1;
}

}  // namespace qvtest
