// Runs of the real qvtree on small documents: the tree file and its console echo.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "runner.h"

using namespace qvtest;

namespace {

const std::string TreeUsage =
    "This builds the Quorvane tree file\n"
    "Format is\n"
    "QVTREE <starting file> <resulting filename> </p=filename>\n"
    "</p=replacement for qvpath.pth>\n"
    "<resulting filename> is where the tree file will be created\n";

// The tree file as the console shows it: LF for CR LF.
std::string AsConsole(const std::string &Tree) { return Replaced(Tree, "\r\n", "\n"); }

// Runs Program in the doc folder and returns the tree it wrote. Each call also checks that the
// console echoed the same tree, so the tests below need no check of their own for that. Program
// can be a copy of qvtree in another folder.
std::string TreeOf(const ScratchDir &Dir, const std::string &Program = QVTREE,
                   std::vector<std::string> Options = {}) {
  std::vector<std::string> args = {"MAIN.TXT", "out.tre"};
  args.insert(args.end(), Options.begin(), Options.end());
  RunResult run = RunProgram(Program, args, Dir / "doc");
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  std::string tree = ReadFile(Dir / "doc/out.tre");
  EXPECT_EQ(run.Out, AsConsole(tree));
  return tree;
}

}  // namespace

TEST(QvtreeRun, WorkedExampleWithABareName) {
  ScratchDir dir;
  ASSERT_TRUE(CopyFixture("tree_example", dir));
  RunResult run = RunProgram(QVTREE, {"MAIN.TXT", "result.tre"}, dir / "doc");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(ReadFile(dir / "doc/result.tre"), ReadFile(dir / "expected.tree"));
  EXPECT_EQ(run.Out, ReadFile(dir / "expected.stdout"));
}

TEST(QvtreeRun, UsageWithFewerThanTwoArguments) {
  RunResult run = RunProgram(QVTREE, {}, "/");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, TreeUsage);
}

TEST(QvtreeRun, LevelsTitlesRedirectsAndNodesMetAgain) {
  ScratchDir dir;
  dir.Write("doc/MAIN.TXT", CrLf({
      ";start(Top)", ";title(Top) The top",
      "~Top~ ~Jump~ ~Printing;;PrintNode~ ~Nowhere~ ~Tags only~ ~Leaf~ ~Leaf~", ";end(Top)",
      ";start(Jump)", ";file() OTHER.TXT Intro", ";end(Jump)",
      ";start(Printing;;PrintNode)", "Printing text", ";end(Printing;;PrintNode)",
      ";start(Tags only)", ";title() unused", ";end(Tags only)",
      ";start(Leaf)", ";LeafNode()", "~Top~", ";end(Leaf)",
  }));
  // Deeper is defined only here, so links inside a redirected node have to be looked up in the
  // file the redirect led to.
  dir.Write("doc/OTHER.TXT", CrLf({
      ";start(Intro)", ";title() Introduction", "~Deeper~", ";end(Intro)",
      ";start(Deeper)", "deep", ";end(Deeper)",
  }));
  // Each level indents by two more columns, and a star before the number marks a node met before,
  // which is shown by its link name and not opened again: Top is "The top" first and "Top" later.
  // "Printing;;PrintNode" shows the part before the semicolons. Nowhere has no node but is still
  // listed, while Tags only, a node without text, is not.
  EXPECT_EQ(TreeOf(dir), CrLf({
      " 0  The top",
      "  *1  Top",
      "   1  Introduction",
      "     2  Deeper",
      "   1  Printing",
      "   1  Nowhere",
      "   1  Leaf",
      "    *2  Top",
      "  *1  Leaf",
  }));
}

TEST(QvtreeRun, UnendedNodesAndMissingFilesWriteNothing) {
  ScratchDir dir;
  dir.Write("doc/MAIN.TXT", CrLf({
      ";start(M)", "~Gone~ ~Open~ ~After~", ";end(M)",
      ";start(Gone)", ";file() ABSENT.TXT", ";end(Gone)",
      ";start(After)", "text", ";end(After)",
      ";start(Open)", "never ended",
  }));
  // Gone and Open leave no line at all, unlike a link that has no node, and the walk still goes on
  // to After.
  EXPECT_EQ(TreeOf(dir), CrLf({" 0  M", "   1  After"}));
}

// A device or a named pipe is no source file: the tree goes on as past a missing file.
TEST(QvtreeRun, DevicesAndPipesAreTakenAsMissingFiles) {
  // Both must be turned away before any reading: /dev/zero never comes to an end, and opening a
  // pipe that has no writer waits for one, so a mistake here would hang the run.
  ScratchDir dir;
  dir.Write("doc/MAIN.TXT", CrLf({
      ";start(M)", "~Zero~ ~Pipe~ ~After~", ";end(M)",
      ";start(Zero)", ";file() /dev/zero X", ";end(Zero)",
      ";start(Pipe)", ";file() PIPE X", ";end(Pipe)",
      ";start(After)", "text", ";end(After)",
  }));
  ASSERT_EQ(mkfifo((dir / "doc/PIPE").c_str(), 0600), 0);
  EXPECT_EQ(TreeOf(dir), CrLf({" 0  M", "   1  After"}));
}

TEST(QvtreeRun, APieceOfAnOverLongLineIsNeverATag) {
  // 65000 x's fill the line reader's buffer: each tag text after them is the same line's
  // second piece, text of the node it stands in.
  const std::string fill(65000, 'x');
  ScratchDir dir;
  // Taken as tags, the second pieces would each change the tree: ;end(M) would lose Three,
  // ;title() would rename Two to Wrong, and ;file() would drop Two as a node whose file is
  // missing.
  dir.Write("doc/MAIN.TXT", CrLf({
      ";start(M)", "~Two~", fill + ";end(M)", "~Three~", ";end(M)",
      ";start(Two)", fill + ";title() Wrong", fill + ";file() ABSENT.TXT", ";end(Two)",
      ";start(Three)", "t", ";end(Three)",
  }));
  EXPECT_EQ(TreeOf(dir), CrLf({" 0  M", "   1  Two", "   1  Three"}));
}

// M only redirects, so Lib takes its place at level 0. Without a path file LIB.TXT is not found
// and the tree is empty, yet the run still succeeds.
TEST(QvtreeRun, PathFileBesideTheProgramOrGivenAbsolutely) {
  ScratchDir dir;
  dir.Write("doc/MAIN.TXT", CrLf({";start(M)", ";file() LIB.TXT Lib", ";end(M)"}));
  dir.Write("lib/LIB.TXT", CrLf({";start(Lib)", "text", ";end(Lib)"}));
  dir.Write("bin/QVPATH.PTH", CrLf({dir / "lib/"}));
  dir.Write("paths.pth", CrLf({dir / "lib/"}));
  // The default path file is looked for beside the program, so the program itself is copied next
  // to one. Writing bin/QVPATH.PTH above has already made the folder that cp needs.
  std::string copy = "cp '" + std::string(QVTREE) + "' '" + (dir / "bin/qvtree") + "'";
  ASSERT_EQ(std::system(copy.c_str()), 0);

  EXPECT_EQ(TreeOf(dir), "");
  EXPECT_EQ(TreeOf(dir, dir / "bin/qvtree"), CrLf({" 0  Lib"}));
  EXPECT_EQ(TreeOf(dir, QVTREE, {"/p=" + (dir / "paths.pth")}), CrLf({" 0  Lib"}));
}

TEST(QvtreeRun, LongNodeNameIsLookedForCut) {
  ScratchDir dir;
  std::string longName(100, 'n');
  dir.Write("doc/MAIN.TXT", CrLf({
      ";start(S)", "~" + longName + "~", ";end(S)",
      ";start(" + longName + ")", "text", ";end(" + longName + ")",
  }));
  // All 100 letters are printed, without a star, as this is the first meeting.
  EXPECT_EQ(TreeOf(dir), CrLf({" 0  S", "   1  " + longName}));
}

TEST(QvtreeRun, OutputFailureEndsWithCodeOne) {
  ScratchDir dir;
  dir.Write("doc/MAIN.TXT", CrLf({";start(M)", "text", ";end(M)"}));
  // The device opens normally and only the writing fails, so this covers errors that appear after
  // a successful open.
  RunResult run = RunProgram(QVTREE, {"MAIN.TXT", "/dev/full"}, dir / "doc");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("/dev/full"), std::string::npos) << run.Err;
}
