// Runs of the real qvindex on small documents: the index document, the lookup-file form, the
// options and the order of the walk over files.
#include <gtest/gtest.h>

#include "runner.h"

using namespace qvtest;

namespace {

const std::string IndexUsage =
    "This program scans Quorvane files looking for nodes that do not\n"
    "have the ;file() tag in them. It then produces a list of these \n"
    "in the form of a sorted index file.                            \n"
    "\n"
    "If you are using this to process multiple subdirectories in a single\n"
    "execution, then you need to have QVPATH.PTH setup. See Quorvane User\n"
    "Guide for instructions. Also put this program (QVINDEX.EXE) in the same \n"
    "subdirectory where QVPATH.PTH is.                                   \n"
    "\n"
    "Format is\n"
    "QVINDEX <starting file> <resulting filename> </po> </p=filename>\n"
    "</po> = option to produce list of procedural nodes only\n"
    "</p=replacement for qvpath.pth>\n"
    "<resulting filename> is where the index will be created\n";

// With no nodes to list, the index keeps its frame; the last empty string is the blank line after
// it.
const std::string EmptyIndex = CrLf({";start(Index)", ";end(Index)", ""});

// Runs qvindex on MAIN.TXT inside Dir and returns the text of out.idx. Each call replaces that
// file, so one document can be indexed several times with different options. A non-null pRun
// receives the whole run.
std::string IndexOf(const ScratchDir &Dir, std::vector<std::string> Options = {},
                    RunResult *pRun = nullptr) {
  std::vector<std::string> args = {"MAIN.TXT", "out.idx"};
  args.insert(args.end(), Options.begin(), Options.end());
  RunResult run = RunProgram(QVINDEX, args, Dir.path());
  // EXPECT, because a fatal ASSERT returns no value and cannot stand in a function that returns a
  // string.
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  if (pRun) *pRun = run;
  return ReadFile(Dir / "out.idx");
}

// Two files: MAIN.TXT with Alpha (procedural), gamma and a redirecting node; SECOND.TXT with
// beta (not procedural: its marker names another node).
void WriteProceduralDocument(const ScratchDir &Dir) {
  Dir.Write("MAIN.TXT", CrLf({
      ";start(Alpha)", ";procnode()", "text", ";end(Alpha)",
      ";start(gamma)", "text", ";end(gamma)",
      ";start(Jump)", ";file() SECOND.TXT", ";end(Jump)",
  }));
  Dir.Write("SECOND.TXT", CrLf({";start(beta)", ";ProcNode(Other)", ";end(beta)"}));
}

}  // namespace

TEST(QvindexRun, WorkedExampleWithARelativePath) {
  ScratchDir dir;
  ASSERT_TRUE(CopyFixture("index_example", dir));
  RunResult run = RunProgram(QVINDEX, {"doc/MAIN.TXT", "result.idx"}, dir.path());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(ReadFile(dir / "result.idx"), ReadFile(dir / "expected.index"));
  // The fixture writes $DIR for the document's folder, which this run was given as the relative
  // "doc".
  EXPECT_EQ(Replaced(run.Out, "doc", "$DIR"), ReadFile(dir / "expected.stdout"));
}

TEST(QvindexRun, UsageWithFewerThanTwoArguments) {
  RunResult run = RunProgram(QVINDEX, {"MAIN.TXT"}, "/");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, IndexUsage);
}

TEST(QvindexRun, SortsWithoutCaseAndLeavesOutRedirectingNodes) {
  ScratchDir dir;
  WriteProceduralDocument(dir);
  // After the blank line comes one group per file: the start lines of its nodes, a single ;file()
  // line, then the end lines in the same order. Alpha and gamma share one redirect this way.
  EXPECT_EQ(IndexOf(dir), CrLf({
      ";start(Index)", "^Alpha^", "^beta^", "^gamma^", ";end(Index)", "",
      ";start(Alpha)", ";start(gamma)", ";file() MAIN.TXT", ";end(Alpha)", ";end(gamma)",
      ";start(beta)", ";file() SECOND.TXT", ";end(beta)",
  }));
}

// /po also matches a longer word that begins with it, in either case, while /fx is passed over
// like an unknown option. With /F and /po together the lookup form wins and lists gamma and beta,
// though neither is procedural.
TEST(QvindexRun, OptionsSelectProceduralNodesAndTheLookupForm) {
  ScratchDir dir;
  WriteProceduralDocument(dir);
  const std::string procedural = CrLf({
      ";start(Index)", "^Alpha^", ";end(Index)", "",
      ";start(Alpha)", ";file() MAIN.TXT", ";end(Alpha)",
  });
  const std::string lookup = CrLf({
      ";file(Alpha) MAIN.TXT", ";file(beta) SECOND.TXT", ";file(gamma) MAIN.TXT",
  });
  EXPECT_EQ(IndexOf(dir, {"/po"}), procedural);
  EXPECT_EQ(IndexOf(dir, {"/POSITIVELY"}), procedural);
  EXPECT_EQ(IndexOf(dir, {"/f"}), lookup);
  EXPECT_EQ(IndexOf(dir, {"/F", "/po"}), lookup);
  // Both calls write out.idx, but each has read it back before the other begins, so their order
  // does not matter.
  EXPECT_EQ(IndexOf(dir, {"/fx", "unknown"}), IndexOf(dir));
}

// MAIN names B and C, B names D and MAIN again, C names B again. Breadth first gives MAIN, B, C,
// D; depth first would put D before C. Reading each file once is also what ends the circle between
// MAIN and B.
TEST(QvindexRun, WalkIsBreadthFirstEachFileOnceThenTheLookupFile) {
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({";start(M)", ";file() B.TXT", ";end(M)",
                              ";start(M2)", ";file() C.TXT", ";end(M2)"}));
  dir.Write("B.TXT", CrLf({";start(B)", ";file() D.TXT", ";end(B)",
                           ";start(B2)", ";file() MAIN.TXT", ";end(B2)"}));
  dir.Write("C.TXT", CrLf({";start(C)", ";file() B.TXT", ";end(C)"}));
  dir.Write("D.TXT", CrLf({";start(D)", "text", ";end(D)"}));
  dir.Write("MAIN.pro", CrLf({";defaults() fg=1", ";lookUpfile() MAIN.LUP"}));
  // A line that is not an entry is a comment, even when it could be read as one.
  dir.Write("MAIN.LUP", CrLf({"notes:) EXTRA.TXT is a comment", ";file(Last) LAST.TXT"}));
  // This file exists so that taking the comment line as an entry would show, in the result and on
  // the console.
  dir.Write("EXTRA.TXT", CrLf({";start(Extra)", "text", ";end(Extra)"}));
  dir.Write("LAST.TXT", CrLf({";start(Last)", "", "", ";end(Last)"}));
  RunResult run;
  EXPECT_EQ(IndexOf(dir, {"/f"}, &run), CrLf({";file(D) D.TXT", ";file(Last) LAST.TXT"}));
  const std::string p = "Processing File: " + dir.path() + "/";
  // A node with a line of text gives two dots; one holding only a redirect or empty lines gives
  // one, hence two for D.TXT and one for LAST.TXT.
  EXPECT_EQ(run.Out, p + "MAIN.TXT\n:..\n" + p + "B.TXT\n:..\n" + p + "C.TXT\n:.\n" +
                         p + "D.TXT\n:..\n" + p + "LAST.TXT\n:.\n");
}

// Files are told apart by path when read, so both are scanned, but grouped by bare name when
// written. a/X.TXT is named twice and read once.
TEST(QvindexRun, SameFileNameInTwoDirectoriesIsOneGroup) {
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({";start(M)", ";file() a/X.TXT", ";end(M)",
                              ";start(N)", ";file() b/X.TXT", ";end(N)",
                              ";start(O)", ";file() a/X.TXT", ";end(O)"}));
  dir.Write("a/X.TXT", CrLf({";start(InA)", "text", ";end(InA)"}));
  dir.Write("b/X.TXT", CrLf({";start(InB)", "text", ";end(InB)"}));
  RunResult run;
  EXPECT_EQ(IndexOf(dir, {}, &run), CrLf({
      ";start(Index)", "^InA^", "^InB^", ";end(Index)", "",
      ";start(InA)", ";start(InB)", ";file() X.TXT", ";end(InA)", ";end(InB)",
  }));
  EXPECT_EQ(run.Out, "Processing File: " + dir.path() + "/MAIN.TXT\n:...\n"
                     "Processing File: a/X.TXT\n:..\n"
                     "Processing File: b/X.TXT\n:..\n");
}

TEST(QvindexRun, FileOfEmptyLinesIsAnnouncedWithoutScan) {
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({";start(M)", ";file() EMPTY.TXT", ";end(M)"}));
  dir.Write("EMPTY.TXT", "\r\n\r\n\r\n");
  RunResult run;
  EXPECT_EQ(IndexOf(dir, {}, &run), EmptyIndex);
  // The name is printed, then a line without the colon and dots that a scan leaves.
  EXPECT_EQ(run.Out, "Processing File: " + dir.path() + "/MAIN.TXT\n:.\n"
                     "Processing File: " + dir.path() + "/EMPTY.TXT\n\n");
}

// The order of the runs matters: LIB.TXT must first be out of reach, so QVPATH.PTH, found in the
// working folder without an option, is written only before the last run.
TEST(QvindexRun, PathFileOptionFindsFilesElsewhere) {
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({";start(M)", ";file() LIB.TXT", ";end(M)"}));
  dir.Write("lib/LIB.TXT", CrLf({";start(Lib)", "text", ";end(Lib)"}));
  dir.Write("lib.pth", CrLf({dir / "lib/"}));
  dir.Write("none.pth", CrLf({"/nowhere/"}));
  EXPECT_EQ(IndexOf(dir, {"/f"}), "");
  EXPECT_EQ(IndexOf(dir, {"/P=none.pth", "/p=lib.pth", "/f"}), CrLf({";file(Lib) LIB.TXT"}));
  dir.Write("QVPATH.PTH", CrLf({dir / "lib/"}));
  EXPECT_EQ(IndexOf(dir, {"/f"}), CrLf({";file(Lib) LIB.TXT"}));
}

// Name is listed once despite the mixed end lines, the 120 letters come back whole, and Unended,
// which has no end line, is left out.
TEST(QvindexRun, NodeEndRulesAndLongNames) {
  ScratchDir dir;
  std::string longName(120, 'n');
  dir.Write("MAIN.TXT", CrLf({
      ";start(Name)", ";end(Other)", ";end()", ";END(Name) trailing", ";end(Name)",
      ";start(" + longName + ")", "text", ";end(" + longName + ")",
      ";start(Unended)", "text",
  }));
  EXPECT_EQ(IndexOf(dir, {"/f"}), CrLf({";file(Name) MAIN.TXT", ";file(" + longName + ") MAIN.TXT"}));
}

TEST(QvindexRun, LongPathsAreOpenedOnlyThoseNoSystemPathHoldsAreNot) {
  ScratchDir dir;
  std::string deep = std::string(100, 'd') + "/";
  // With X.TXT this makes 200 + 1 + 4000 + 1 + 5 = 4207 characters, beyond the 4096 that Linux
  // allows for a path. The file is passed over unannounced, and node N after it is still indexed.
  std::string overlong = std::string(200, 'o') + "/" + std::string(4000, 'o') + "/";
  dir.Write("MAIN.TXT", CrLf({";start(M)", ";file() " + deep + "DEEP.TXT", ";end(M)",
                              ";start(O)", ";file() " + overlong + "X.TXT", ";end(O)",
                              ";start(N)", "text", ";end(N)"}));
  dir.Write(deep + "DEEP.TXT", CrLf({";start(Deep)", "text", ";end(Deep)"}));
  RunResult run;
  EXPECT_EQ(IndexOf(dir, {"/f"}, &run), CrLf({";file(Deep) DEEP.TXT", ";file(N) MAIN.TXT"}));
  EXPECT_EQ(run.Out, "Processing File: " + dir.path() + "/MAIN.TXT\n:....\n"
                     "Processing File: " + deep + "DEEP.TXT\n:..\n");
}

TEST(QvindexRun, OutputFailuresEndWithCodeOne) {
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({";start(M)", "text", ";end(M)"}));
  // /dev/full can be opened but fails each write with "no space left"; the other target lies in a
  // folder that does not exist.
  for (const char *target : {"/dev/full", "no/such/dir/out.idx"}) {
    RunResult run = RunProgram(QVINDEX, {"MAIN.TXT", target}, dir.path());
    EXPECT_EQ(run.ExitCode, 1) << target;
    EXPECT_NE(run.Err.find(target), std::string::npos) << run.Err;
  }
}
