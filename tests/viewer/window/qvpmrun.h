// qvpmrun.h - runs the qvpm program headless under a QV_SCRIPT, with its settings in a folder of
// the test's own, and reads back the state files the script wrote.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/support/spawn.h"

namespace qvrun {

// What a run printed, when asked for.
struct Output {
  std::string Out;   // standard output
  std::string Err;   // standard error
};

// Runs qvpm on Args with the script Script in Dir; returns its exit status. With pOutput, its
// standard output and error are kept there.
inline int RunQvpm(const std::string &Dir, const std::string &Script, const std::vector<std::string> &Args,
                   Output *pOutput = nullptr) {
  std::ofstream(Dir + "script.txt") << Script;
  std::vector<std::string> Env = qvtest::EnvironWithout(
      {"QV_SCRIPT", "HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "DPATH", "QVE", "LSAN_OPTIONS"});
  Env.push_back("QV_SCRIPT=" + Dir + "script.txt");
  Env.push_back("HOME=" + Dir);
  Env.push_back("XDG_CONFIG_HOME=" + Dir + "config");
  Env.push_back("XDG_STATE_HOME=" + Dir + "state");
  Env.push_back("DPATH=" + Dir);
  Env.push_back("QT_QPA_PLATFORM=offscreen");
  std::ofstream(Dir + "lsan.supp") << "leak:libfontconfig.so\n";  // fontconfig's caches are not ours
  Env.push_back("LSAN_OPTIONS=suppressions=" + Dir + "lsan.supp");
  qvtest::SpawnRequest Req;
  Req.Argv = {"timeout", "120", QVPM_PATH};
  Req.Argv.insert(Req.Argv.end(), Args.begin(), Args.end());
  Req.Cwd = Dir;
  Req.pEnv = &Env;
  Req.SearchPath = true;
  if (pOutput) {
    Req.StdOut = Dir + "stdout.txt";
    Req.StdErr = Dir + "stderr.txt";
  }
  const int Code = qvtest::SpawnAndWait(Req).ExitCode();
  if (pOutput) {
    pOutput->Out = qvtest::ReadFile(Dir + "stdout.txt");
    pOutput->Err = qvtest::ReadFile(Dir + "stderr.txt");
  }
  return Code;
}

inline std::vector<std::string> ReadLines(const std::string &Path) {
  std::ifstream In(Path);
  std::vector<std::string> Lines;
  for (std::string Line; std::getline(In, Line);)
    Lines.push_back(Line);
  return Lines;
}

inline bool Has(const std::vector<std::string> &Lines, const std::string &Line) {
  for (const std::string &l : Lines)
    if (l == Line)
      return true;
  return false;
}

// The first line that begins with Prefix; "" when none does.
inline std::string LineStarting(const std::vector<std::string> &Lines, const std::string &Prefix) {
  for (const std::string &l : Lines)
    if (l.rfind(Prefix, 0) == 0)
      return l;
  return "";
}

inline std::string Dump(const std::vector<std::string> &Lines) {
  std::string s;
  for (const std::string &l : Lines)
    s += l + "\n";
  return s;
}

}  // namespace qvrun

// The end-to-end tests call the runner and its readers by their short names.
using qvrun::Dump;
using qvrun::Has;
using qvrun::LineStarting;
using qvrun::ReadLines;
using qvrun::RunQvpm;
