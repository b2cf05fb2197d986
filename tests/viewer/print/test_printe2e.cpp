// The qvpm program under a script prints a whole tree with Print All: the print destination
// chosen in its dialog, the progress dialog left open until the walk has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printfix.h"
#include "tests/support/spawn.h"

namespace {

// Runs qvpm on Args in Dir with the script Script, private settings and no editor.
int RunQvpm(const std::string &Dir, const std::string &Script, const std::vector<std::string> &Args) {
  std::ofstream(Dir + "script.txt") << Script;
  std::vector<std::string> Env = qvtest::EnvironWithout(
      {"QV_SCRIPT", "HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "DPATH", "QVE", "LSAN_OPTIONS", "LPT1"});
  for (const std::string &Setting : std::vector<std::string>{"QV_SCRIPT=" + Dir + "script.txt", "HOME=" + Dir,
                                    "XDG_CONFIG_HOME=" + Dir + "config", "XDG_STATE_HOME=" + Dir + "state", "DPATH=" + Dir,
                                    "QT_QPA_PLATFORM=offscreen",
                                    "LSAN_OPTIONS=suppressions=" + Dir + "lsan.supp"})
    Env.push_back(Setting);
  std::ofstream(Dir + "lsan.supp") << "leak:libfontconfig.so\n";  // fontconfig's caches are not ours
  qvtest::SpawnRequest Req;
  Req.Argv = {"timeout", "300", QVPM_PATH};
  Req.Argv.insert(Req.Argv.end(), Args.begin(), Args.end());
  Req.Cwd = Dir;
  Req.pEnv = &Env;
  Req.SearchPath = true;
  return qvtest::SpawnAndWait(Req).ExitCode();
}

// A chain of Count nodes N0 -> N1 -> ... written to Path; returns what Print All prints for it.
std::string WriteChain(const std::string &Path, int Count) {
  std::vector<std::string> Lines;
  std::string Printed;
  for (int i = 0; i < Count; i++) {
    const std::string Name = "N" + std::to_string(i);
    const std::string Next = i + 1 < Count ? " ~N" + std::to_string(i + 1) + "~" : "";
    Lines.insert(Lines.end(), {";start(" + Name + ")", "Node " + std::to_string(i) + Next, ";end(" + Name + ")"});
    Printed += qvpt::TitleLine(Name, 77) +
               qvpt::CrLf({"Node " + std::to_string(i) + (Next.empty() ? "" : " N" + std::to_string(i + 1))});
  }
  qvpt::WriteCrLf(Path, Lines);
  return Printed;
}

TEST(PrintAllScripted, TheWholeTreeIsPrintedWhileTheScriptWaitsForTheDialog) {
  // Long enough that a dialog closed at once would stop the walk part way.
  constexpr int Count = 20000;
  const std::string Dir = qvpt::MakeScratchDir();
  const std::string Expected = WriteChain(Dir + "main.txt", Count);
  const std::string Out = Dir + "tree.prn";
  const std::string Script =
      "answer check 459\n"
      "answer type 460 " + Out + "\n"
      "answer press 1\n"
      "menu 20032\n"
      "answer wait 240\n"
      "menu 20044\n"
      "state after.txt\n";
  ASSERT_EQ(RunQvpm(Dir, Script, {"main.txt"}), 0);
  const std::string Got = qvpt::ReadBytes(Out);
  EXPECT_EQ(Got.size(), Expected.size());
  EXPECT_TRUE(Got == Expected) << "the printed tree differs from the document's chain";
  const std::string State = qvpt::ReadBytes(Dir + "after.txt");
  EXPECT_NE(State.find("dialog 2 id 500 title Quorvane/PM: Printing Tree"), std::string::npos) << State;
  EXPECT_EQ(State.find("messagebox"), std::string::npos) << State;
  if (!HasFailure())
    std::filesystem::remove_all(Dir);
}

}  // namespace
