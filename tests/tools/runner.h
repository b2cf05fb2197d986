// runner.h - test helpers of the console programs: runs of the real programs on scratch
// folders of source files (the folders and files themselves: tests/support/scratch.h).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/support/spawn.h"

namespace qvtest {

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
  SpawnRequest req;
  req.Program = Program;
  req.Argv.push_back(Argv0.empty() ? Program : Argv0);
  req.Argv.insert(req.Argv.end(), Args.begin(), Args.end());
  req.Cwd = Cwd;
  req.StdOut = io / "stdout";
  req.StdErr = io / "stderr";
  RunResult result;
  result.ExitCode = SpawnAndWait(req).ExitCode();
  result.Out = ReadFile(req.StdOut);
  result.Err = ReadFile(req.StdErr);
  return result;
}

// Text with every occurrence of From replaced by To.
inline std::string Replaced(std::string Text, const std::string &From, const std::string &To) {
  for (std::size_t p = Text.find(From); p != std::string::npos; p = Text.find(From, p + To.size()))
    Text.replace(p, From.size(), To);
  return Text;
}

// Copies the fixture folder tests/fixtures/tools/<Name> into Dir. False when there is no such
// folder or it could not be copied whole: a test must not compare outputs without it.
[[nodiscard]] inline bool CopyFixture(const std::string &Name, const ScratchDir &Dir) {
  namespace fs = std::filesystem;
  const fs::path From = fs::path(QV_FIXTURES) / "tools" / Name;
  std::error_code Err;
  if (Name.empty() || !fs::is_directory(From, Err))
    return false;
  fs::copy(From, Dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing, Err);
  return !Err;
}

}  // namespace qvtest
