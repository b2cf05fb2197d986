// runner.h - test helpers: scratch directories of source files, and runs of the real programs.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace qvtest {

// Joins lines with CR LF, each line ended.
inline std::string Crlf(std::initializer_list<std::string> Lines) {
  std::string text;
  for (const std::string &line : Lines) text += line + "\r\n";
  return text;
}

inline std::string ReadFile(const std::string &Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

inline bool FileExists(const std::string &Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0;
}

// A scratch directory under /tmp (short, so that paths stay well inside the 99-byte limit),
// removed with its contents at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/qvt-XXXXXX";
    Path = ::mkdtemp(name);
  }
  ~ScratchDir() {
    std::string cmd = "rm -rf '" + Path + "'";
    if (std::system(cmd.c_str()) != 0) {}
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;

  // Writes Text (bytes as given) to the file Name below the directory, making its folders.
  void Write(const std::string &Name, const std::string &Text) const {
    std::string full = Path + "/" + Name;
    for (std::size_t p = full.find('/', Path.size() + 1); p != std::string::npos; p = full.find('/', p + 1))
      ::mkdir(full.substr(0, p).c_str(), 0755);
    std::ofstream out(full, std::ios::binary);
    out << Text;
  }
  std::string Read(const std::string &Name) const { return ReadFile(Path + "/" + Name); }
  std::string operator/(const std::string &Name) const { return Path + "/" + Name; }

  std::string Path;
};

// What a run of a program left.
struct RunResult {
  int ExitCode = -1;    // the exit status, -1 when it did not end normally
  std::string Out;      // standard output
  std::string Err;      // standard error
};

// Runs Program with Args (argv[0] is Program itself) in directory Cwd, without a shell.
inline RunResult RunProgram(const std::string &Program, const std::vector<std::string> &Args,
                     const std::string &Cwd, const std::string &Argv0 = "") {
  ScratchDir io;
  std::string outPath = io / "stdout", errPath = io / "stderr";
  std::vector<std::string> words;
  words.push_back(Argv0.empty() ? Program : Argv0);
  words.insert(words.end(), Args.begin(), Args.end());
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, Cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  RunResult result;
  pid_t pid = 0;
  if (posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.Out = ReadFile(outPath);
  result.Err = ReadFile(errPath);
  return result;
}

// Text with every occurrence of From replaced by To.
inline std::string Replaced(std::string Text, const std::string &From, const std::string &To) {
  for (std::size_t p = Text.find(From); p != std::string::npos; p = Text.find(From, p + To.size()))
    Text.replace(p, From.size(), To);
  return Text;
}

// Copies the fixture folder tests/fixtures/tools/<Name> into Dir.
inline void CopyFixture(const std::string &Name, const ScratchDir &Dir) {
  std::string cmd = std::string("cp -R '") + QV_FIXTURES + "/tools/" + Name + "/.' '" + Dir.Path + "'";
  if (std::system(cmd.c_str()) != 0) {}
}

}  // namespace qvtest
