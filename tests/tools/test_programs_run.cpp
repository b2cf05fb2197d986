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
