// Runs of the three console programs on the same small documents, for what they share: node
// names, the starting file, the output file and what reaches the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner.h"

using namespace qvtest;

namespace {

// One program's run and what it should leave.
struct ProgramCase {
  const char *Program;     // path of the program
  std::string Expected;    // the output file
};

RunResult RunOn(const ScratchDir &Dir, const char *Program, const std::string &Out = "out.txt") {
  return RunProgram(Program, {"MAIN.TXT", Out}, Dir.path());
}

}  // namespace

TEST(ProgramsRun, ALongNodeNameEndsAtItsOwnEndLine) {
  // The second node's name is longer than any old name buffer; the nodes after it are its
  // neighbours, not its text.
  const std::string longName = "Long " + std::string(96, 'x');
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({
      ";start(Top)", "~" + longName + "~ ~Later~", ";end(Top)",
      ";start(" + longName + ")", ";title() Long node", "long text ~Top~", ";end(" + longName + ")",
      ";start(Later)", "later text ~Top~", ";end(Later)",
  }));
  const ProgramCase cases[] = {
      {QVINDEX, CrLf({";start(Index)", "^Later^", "^" + longName + "^", "^Top^", ";end(Index)", "",
                      ";start(Top)", ";start(" + longName + ")", ";start(Later)", ";file() MAIN.TXT",
                      ";end(Top)", ";end(" + longName + ")", ";end(Later)"})},
      {QVXREF, CrLf({"Later", "   Top  [MAIN.TXT]", longName, "   Top  [MAIN.TXT]",
                     "Top", "   " + longName + "  [MAIN.TXT]", "   Later  [MAIN.TXT]"})},
      {QVTREE, CrLf({" 0  Top", "   1  Long node", "    *2  Top", "   1  Later", "    *2  Top"})},
  };
  for (const ProgramCase &c : cases) {
    RunResult run = RunOn(dir, c.Program);
    EXPECT_EQ(run.ExitCode, 0) << c.Program << run.Err;
    EXPECT_EQ(ReadFile(dir / "out.txt"), c.Expected) << c.Program;
  }
}

TEST(ProgramsRun, NoStartingFileOrFirstNodeIsSaidAndEndsWithCodeOne) {
  ScratchDir dir;
  dir.Write("FOLDER.TXT/inside", "");
  dir.Write("EMPTY.TXT", "");
  dir.Write("NONODE.TXT", CrLf({"no start line here", ";end(x)"}));
  struct Case {
    std::string Start;    // the starting-file argument
    std::string Reason;   // what standard error says after it
  } cases[] = {
      {"ABSENT.TXT", "no such file"},
      {"sub/ABSENT.TXT", "no such file"},
      {"FOLDER.TXT", "a folder, not a file"},
      {"EMPTY.TXT", "the file is empty"},
      {"NONODE.TXT", "no node start line"},
  };
  for (const char *program : {QVINDEX, QVXREF, QVTREE}) {
    const std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
    for (const Case &c : cases) {
      RunResult run = RunProgram(program, {c.Start, "out.txt"}, dir.path());
      EXPECT_EQ(run.ExitCode, 1) << name << " " << c.Start;
      EXPECT_EQ(run.Err, name + ": cannot start from " + c.Start + ": " + c.Reason + "\n");
      EXPECT_EQ(run.Out, "") << name;
      EXPECT_FALSE(FileExists(dir / "out.txt")) << name << " " << c.Start;
    }
  }
}

TEST(ProgramsRun, ControlCharactersReachTheTerminalAsQuestionMarksAndFilesAsWritten) {
  const std::string title = "Top \x1b]0;owned\x07 title";       // would retitle the terminal
  const std::string link = "Link\x1b[2J";                        // would clear it
  const std::string other = "E\x1b[31m.TXT";                     // a file name that would colour it
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({";start(Top)", ";title() " + title, "~" + link + "~ ~Jump~", ";end(Top)",
                              ";start(Jump)", ";file() " + other + " Other", ";end(Jump)"}));
  dir.Write(other, CrLf({";start(Other)", "other text", ";end(Other)"}));
  struct Case {
    const char *Program;
    std::string Console;   // a line of the console output
    std::string File;      // what the output file holds of the same
  } cases[] = {
      {QVINDEX, "Processing File: " + dir.path() + "/E?[31m.TXT\n", ";file() " + other + "\r\n"},
      {QVXREF, "**Link?[2J\n  Top\n", link + "\r\n   Top  [MAIN.TXT]\r\n"},
      {QVTREE, " 0  Top ?]0;owned? title\n   1  Link?[2J\n", " 0  " + title + "\r\n   1  " + link + "\r\n"},
  };
  for (const Case &c : cases) {
    RunResult run = RunOn(dir, c.Program);
    EXPECT_EQ(run.ExitCode, 0) << c.Program << run.Err;
    EXPECT_NE(run.Out.find(c.Console), std::string::npos) << c.Program << "\n" << run.Out;
    EXPECT_EQ(run.Out.find_first_of("\x1b\x07"), std::string::npos) << c.Program;
    EXPECT_NE(ReadFile(dir / "out.txt").find(c.File), std::string::npos) << c.Program;
  }
  // Messages show names from the command line the same way.
  RunResult run = RunProgram(QVTREE, {"NO\x1b[2J.TXT", "out.txt"}, dir.path());
  EXPECT_EQ(run.Err, "qvtree: cannot start from NO?[2J.TXT: no such file\n");
}
