// Runs of the real qvxref on small documents: output file and console, byte for byte.
#include <gtest/gtest.h>

#include "runner.h"

using namespace qvtest;

namespace {

// Compared with the whole of standard output, so spelling and spacing here must stay equal to the
// program's own text.
const std::string XrefUsage =
    "This program scans Quorvane files and produces a x-reference\n"
    "file in the formant of:\n"
    "\n"
    "<link A name>\n"
    "   <node1 who references it> [filename of this node]\n"
    "   <node2 who references it> [filename of this node]\n"
    "   <node3 who references it> [filename of this node]\n"
    "<link B name>\n"
    "   <node4 who references it> [filename of this node]\n"
    "   <node5 who references it> [filename of this node]\n"
    "   <node6 who references it> [filename of this node]\n"
    "\n"
    "Proper invoking is:\n"
    "\n"
    "QVXREF <starting file> <resulting filename> </p=filename>\n"
    "<resulting filename> is where the xref will be created\n"
    "</p=replacement for qvpath.pth>\n";

// Runs qvxref on START.TXT in Dir and returns the cross-reference it wrote.
std::string XrefOf(const ScratchDir &Dir, RunResult *pRun = nullptr) {
  RunResult run = RunProgram(QVXREF, {"START.TXT", "out.xrf"}, Dir.path());
  // A failed run is reported without stopping the test, so the caller still compares whatever the
  // output file holds.
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  if (pRun) *pRun = run;
  return ReadFile(Dir / "out.xrf");
}

}  // namespace

TEST(QvxrefRun, WorkedExampleFromAnotherDirectoryWithAnAbsolutePath) {
  ScratchDir dir;
  ASSERT_TRUE(CopyFixture("xref_example", dir));
  RunResult run = RunProgram(QVXREF, {dir / "doc/MAIN.TXT", "result.xrf"}, dir.path());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(ReadFile(dir / "result.xrf"), ReadFile(dir / "expected.xref"));
  // The starting path is absolute, so the console shows the full folder; it becomes $DIR, as the
  // expected text has it.
  EXPECT_EQ(Replaced(run.Out, dir / "doc", "$DIR"), ReadFile(dir / "expected.stdout"));
  EXPECT_EQ(run.Err, "");
}

TEST(QvxrefRun, UsageWithFewerThanTwoArguments) {
  // The first element spells out its type because the loop takes the element type of the braced
  // list from it; the second is then converted to match.
  for (const std::vector<std::string> &args : {std::vector<std::string>{}, {"MAIN.TXT"}}) {
    RunResult run = RunProgram(QVXREF, args, "/");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, XrefUsage);
  }
}

TEST(QvxrefRun, LinkNamesByInitialCaseAndOrder) {
  ScratchDir dir;
  // The link between the highlight marks is not taken, and the one without a closing tilde runs to
  // the end of its line. The doubled tilde is a link with an empty name.
  dir.Write("START.TXT", CrLf({
      ";start(One)",
      "~setup~ and ~Setup~ and ~3D view~ and ~~ and ~beta~ ~beta~",
      "`~inside a highlight~` ~open to the end",
      ";end(One)",
  }));
  // Names differing in case keep the order found; other initials come last.
  EXPECT_EQ(XrefOf(dir), CrLf({
      "beta", "   One  [START.TXT]", "   One  [START.TXT]",
      "open to the end", "   One  [START.TXT]",
      "setup", "   One  [START.TXT]",
      "Setup", "   One  [START.TXT]",
      "", "   One  [START.TXT]",
      "3D view", "   One  [START.TXT]",
  }));
}

// The ;file() line ends the scan of Home, so NotSeen is never recorded, while Seen, found before
// it, still counts for Home.
TEST(QvxrefRun, ScanStopsAtFileTagAndFollowsIt) {
  ScratchDir dir;
  dir.Write("START.TXT", CrLf({
      ";start(Home)",
      "before ~Seen~",
      ";file() SUB/OTHER.TXT",
      "after ~NotSeen~",
      ";end(Home)",
  }));
  dir.Write("SUB/OTHER.TXT", CrLf({";start(There)", "^Back^", ";end(There)"}));
  RunResult run;
  // Links between carets count like those between tildes. The brackets hold the bare file name,
  // though the tag gives a folder too.
  EXPECT_EQ(XrefOf(dir, &run), CrLf({"Back", "   There  [OTHER.TXT]", "Seen", "   Home  [START.TXT]"}));
  // The files are announced first, in the order read; the sorted links follow once the scan is
  // over, without file names.
  EXPECT_EQ(run.Out, "Processing File: " + dir.path() + "/START.TXT\n:..\n"
                     "Processing File: SUB/OTHER.TXT\n:..\n"   // relative as the tag writes it
                     "**Back\n  There\n**Seen\n  Home\n");
}

TEST(QvxrefRun, APieceOfAnOverLongLineIsNeverATag) {
  // 65000 x's fill the line reader's buffer: each tag text after them is the same line's
  // second piece, so the node goes on past it and Ghost has no start line.
  const std::string fill(65000, 'x');
  ScratchDir dir;
  // Read as tags, the second pieces would each show: ;end(Home) would lose Seen and Also, ;file()
  // would lose Also, and ;start(Ghost) would add Haunt, which as it is stands outside any node.
  dir.Write("START.TXT", CrLf({
      ";start(Home)", fill + ";end(Home)", "~Seen~", fill + ";file() OTHER.TXT", "~Also~",
      ";end(Home)", fill + ";start(Ghost)", "~Haunt~", ";end(Ghost)",
  }));
  EXPECT_EQ(XrefOf(dir), CrLf({"Also", "   Home  [START.TXT]", "Seen", "   Home  [START.TXT]"}));
}

TEST(QvxrefRun, InnerNodeKeepsItsOwnLinks) {
  ScratchDir dir;
  dir.Write("START.TXT", CrLf({
      ";start(Outer)",
      ";start(Inner)",
      "see ~Target~",
      ";end(Inner)",
      ";end(Outer)",
  }));
  // The link stands inside both nodes, so it is recorded for each of them, the outer one first.
  EXPECT_EQ(XrefOf(dir), CrLf({"Target", "   Outer  [START.TXT]", "   Inner  [START.TXT]"}));
}

TEST(QvxrefRun, LongLinkNamesAreKeptWholeAndApart) {
  ScratchDir dir;
  // The two names are 301 characters long and differ only in the last, so cutting them at 300 or
  // less would merge them into one entry.
  const std::string Common(300, 'k');
  dir.Write("START.TXT", CrLf({";start(N)", "~" + Common + "1~ ~" + Common + "2~", ";end(N)"}));
  EXPECT_EQ(XrefOf(dir), CrLf({Common + "1", "   N  [START.TXT]", Common + "2", "   N  [START.TXT]"}));
}

TEST(QvxrefRun, DocumentWithoutLinksGivesEmptyFile) {
  ScratchDir dir;
  dir.Write("START.TXT", CrLf({";start(N)", "plain text", ";end(N)"}));
  // No heading or frame is written when there are no links, unlike the index of qvindex.
  EXPECT_EQ(XrefOf(dir), "");
}

TEST(QvxrefRun, OutputThatCannotBeCreatedIsAFailure) {
  ScratchDir dir;
  dir.Write("START.TXT", CrLf({";start(N)", "~a~", ";end(N)"}));
  RunResult run = RunProgram(QVXREF, {"START.TXT", "missing/out.xrf"}, dir.path());
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("missing/out.xrf"), std::string::npos) << run.Err;
  // Nothing on the console means that the run gave up before it announced its first file.
  EXPECT_EQ(run.Out, "");
}

TEST(QvxrefRun, OutputThatCannotBeWrittenIsAFailure) {
  ScratchDir dir;
  dir.Write("START.TXT", CrLf({";start(N)", "~a~", ";end(N)"}));
  // Here the output can be opened and the failure comes with the writing, when console lines may
  // already be out, so only the code and the message are checked.
  RunResult run = RunProgram(QVXREF, {"START.TXT", "/dev/full"}, dir.path());
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("/dev/full"), std::string::npos) << run.Err;
}
