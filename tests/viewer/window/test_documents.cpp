// Several documents in one run, and what the viewer keeps between runs: the qvpm program under
// a script opens a second document with its own profile, comes back to the place where the
// reader stopped, keeps bookmarks, and copes with a damaged places file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/viewer/window/qvpmrun.h"

namespace {

// The lines of one window's block of a state file (from "window N title" up to the next one).
std::vector<std::string> WindowBlock(const std::vector<std::string> &Lines, int N) {
  std::vector<std::string> Block;
  // The trailing " title" keeps one number from matching the start of another: for N = 1 the head
  // is "window 1 title", so a line "window 12 title ..." does not open the block.
  const std::string Head = "window " + std::to_string(N) + " title";
  bool In = false;
  for (const std::string &l : Lines) {
    // Each line that starts with "window " decides afresh whether its block is the wanted one, so
    // the block ends where another window's begins. Lines before the first window are dropped, and
    // the last window's block runs to the end of the file. A number that no window has gives an
    // empty block, which the tests read as "no such window".
    if (l.rfind("window ", 0) == 0) In = l.rfind(Head, 0) == 0;
    if (In) Block.push_back(l);
  }
  return Block;
}

// A box writes a caption line and a text line, both starting with "messagebox ", so only the
// caption lines are counted: one box with its two lines counts as 1, not 2.
int MessageBoxCount(const std::vector<std::string> &Lines) {
  int n = 0;
  for (const std::string &l : Lines)
    if (l.rfind("messagebox ", 0) == 0 && l.find(" caption ") != std::string::npos) n++;
  return n;
}

// A manual whose second node is long enough to stop in its middle.
std::string Manual(bool WithLong, bool LongAsksPassWord = false) {
  // The link to Long Chapter is the first one in Contents, so a single Enter from the start
  // follows it. It stays in the text even without WithLong; then it names a node that the file
  // does not have.
  std::string Text = ";start(Contents)\n;title() Contents\nRead the ~Long Chapter~.\n;end(Contents)\n";
  if (WithLong) {
    Text += ";start(Long Chapter)\n;title() A Long Chapter\n";
    // The node keeps its name and title when the password tag is added, so a place stored earlier
    // still names a node that exists.
    if (LongAsksPassWord) Text += ";pwreq() secret\n";
    // Two hundred lines leave room for PageDown to move the top row away from 0.
    for (int i = 1; i <= 200; i++) Text += "Line " + std::to_string(i) + " of the long chapter.\n";
    Text += ";end(Long Chapter)\n";
  }
  return Text;
}

// Each test works in a folder of its own. Runs within one test share that folder, and it is what
// carries places, bookmarks and recent documents from one run to the next.
class Documents : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = qvtest::NewTempDir("qvpmdocs.");
    // Stopping here matters: with an empty Dir the manual would be written into the current
    // folder. A fatal failure in SetUp also skips the test's body.
    ASSERT_FALSE(Dir.empty());
    qvtest::WriteFileBytes(Dir + "manual.txt", Manual(true));
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(Dir);
  }
  // The script has to write the file named by State. The folder lives on between runs, so
  // otherwise the lines of an earlier run's file would come back. The exit code is checked with
  // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  std::vector<std::string> Run(const std::string &Script, const std::string &State = "s.txt") {
    EXPECT_EQ(RunQvpm(Dir, Script, {"manual.txt"}), 0);
    return ReadLines(Dir + State);
  }
  std::string Dir;
};

TEST_F(Documents, SecondDocumentOpensInItsOwnWindowWithItsOwnProfile) {
  std::filesystem::create_directories(Dir + "other");
  qvtest::WriteFileBytes(Dir + "other/guide.txt", ";start(Guide Top)\n;title() Guide\nGuide text.\n;end(Guide Top)\n");
  qvtest::WriteFileBytes(Dir + "other/guide.pro", ";defaults()\n;text() fg=white bg=blue\n");
  qvtest::WriteFileBytes(Dir + "manual.pro", ";defaults()\n;text() fg=yellow bg=black\n");
  // The good document is opened before the missing one, so the guide is window 2 and a window for
  // the missing file would have been number 3.
  const std::vector<std::string> S = Run(
      "open other/guide.txt\nidle\nopen other/nosuch.txt\nidle\nstate s.txt\n");
  const std::vector<std::string> W1 = WindowBlock(S, 1), W2 = WindowBlock(S, 2);
  EXPECT_TRUE(Has(W1, "node Contents")) << Dump(S);
  EXPECT_TRUE(Has(W2, "node Guide Top")) << Dump(S);
  EXPECT_TRUE(WindowBlock(S, 3).empty()) << Dump(S);  // the missing document left no window
  EXPECT_NE(LineStarting(W1, "colours "), LineStarting(W2, "colours ")) << Dump(S);
  EXPECT_TRUE(Has(W2, "colours -2 9")) << Dump(S);  // white on dark blue, its own profile's
  EXPECT_TRUE(Has(W1, "colours 6 -1")) << Dump(S);   // yellow on black, the first document's
  bool Named = false;
  for (const std::string &l : S)
    if (l.rfind("messagebox 1 text File Not Found", 0) == 0 && l.find("other/nosuch.txt") != std::string::npos)
      Named = true;
  EXPECT_TRUE(Named) << Dump(S);
  // Two entries, newest first: the guide was opened after the manual, and the document that was
  // not found takes no entry.
  EXPECT_TRUE(Has(S, "recent 2")) << Dump(S);
  EXPECT_TRUE(LineStarting(S, "recent 1 ").find("/other/guide.txt") != std::string::npos) << Dump(S);
  EXPECT_TRUE(LineStarting(S, "recent 2 ").find("/manual.txt") != std::string::npos) << Dump(S);
}

TEST_F(Documents, RecentDocumentOpensFromTheFileMenu) {
  qvtest::WriteFileBytes(Dir + "second.txt", ";start(Second Top)\nSecond.\n;end(Second Top)\n");
  Run("open second.txt\nidle\nstate s.txt\n");
  // The first run leaves second.txt ahead of manual.txt. This run opens manual.txt as it starts,
  // which puts it in front and second.txt in place 2, the one the command picks. The state goes to
  // t.txt because s.txt is still there from the run before.
  const std::vector<std::string> S = Run("menu 20131\nidle\nstate t.txt\n", "t.txt");  // the second most recent
  EXPECT_TRUE(Has(WindowBlock(S, 1), "node Contents")) << Dump(S);
  EXPECT_TRUE(Has(WindowBlock(S, 2), "node Second Top")) << Dump(S);
}

TEST_F(Documents, ReaderComesBackToTheLineWhereTheyStopped) {
  Run("key Enter\nkey PageDown\nkey PageDown\nstate s.txt\nmenu 20014\n");
  const std::vector<std::string> Before = ReadLines(Dir + "s.txt");
  const std::string Top = LineStarting(Before, "top ");
  // If the window were still at its first line, the comparison after the second run would hold
  // even with nothing restored.
  ASSERT_NE(Top, "top 0 0") << Dump(Before);
  const std::vector<std::string> S = Run("state s.txt\n");
  EXPECT_TRUE(Has(S, "node Long Chapter")) << Dump(S);
  EXPECT_TRUE(Has(S, Top)) << Dump(S);
  EXPECT_TRUE(Has(S, "back 0")) << Dump(S);  // the way back is not restored
  EXPECT_EQ(MessageBoxCount(S), 0) << Dump(S);
}

// A window that comes back to the reader's place in another file still searches the whole
// document, and goes to its nodes, from the starting file.
TEST_F(Documents, AWindowBackAtAPlaceInAnotherFileSearchesTheWholeDocument) {
  // Part is only a file tag in the starting file, so following its link leaves the window in
  // part.txt, while Contents and the first needle are in manual.txt.
  qvtest::WriteFileBytes(Dir + "manual.txt", ";start(Contents)\n~Part~ and a needle here\n;end(Contents)\n"
                                             ";start(Part)\n;file() part.txt Part\n;end(Part)\n");
  qvtest::WriteFileBytes(Dir + "part.txt", ";start(Part)\nanother needle\n;end(Part)\n");
  Run("key Enter\nmenu 20014\n");
  // Answers are given before the command that opens the dialog they are for. Button 2 closes the
  // search without going to a hit, so the window is still in part.txt when Go to node is asked for
  // Contents.
  const std::vector<std::string> S = Run(
      "state s0.txt\n"
      "answer type 701 needle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "state s1.txt\n"
      "answer idle\n"
      "answer type 711 contents\n"
      "answer press 1\n"
      "key Ctrl+G\n"
      "state s2.txt\n",
      "s0.txt");
  ASSERT_TRUE(Has(S, "node Part")) << Dump(S);  // back at the place
  const std::vector<std::string> S1 = ReadLines(Dir + "s1.txt");
  EXPECT_TRUE(Has(S1, "hits 2")) << Dump(S1);
  // The link marks take no columns: "Part and a needle" puts the word at column 11. In part.txt
  // "another " is eight characters, hence column 8. The starting file's hit comes first although
  // the window stands in the other file.
  EXPECT_TRUE(Has(S1, "hit 1 manual.txt Contents 0 11")) << Dump(S1);
  EXPECT_TRUE(Has(S1, "hit 2 part.txt Part 0 8")) << Dump(S1);
  const std::vector<std::string> S2 = ReadLines(Dir + "s2.txt");
  EXPECT_TRUE(Has(S2, "node Contents")) << Dump(S2);
}

TEST_F(Documents, PlaceThatCannotBeShownFallsBackToTheFirstNode) {
  const struct {
    const char *Why;
    std::string Manual;
  } Cases[] = {{"node removed", Manual(false)}, {"node now asks for a password", Manual(true, true)}};
  for (const auto &c : Cases) {
    // The turn before left a changed manual, so the full one is written again. The place has to be
    // stored while the node can still be shown, and the file is changed only afterwards.
    qvtest::WriteFileBytes(Dir + "manual.txt", Manual(true));
    Run("key Enter\nkey PageDown\nmenu 20014\n");
    qvtest::WriteFileBytes(Dir + "manual.txt", c.Manual);
    const std::vector<std::string> S = Run("state s.txt\n");
    EXPECT_TRUE(Has(S, "node Contents")) << c.Why << "\n" << Dump(S);
    EXPECT_TRUE(Has(S, "top 0 0")) << c.Why << "\n" << Dump(S);
    EXPECT_EQ(LineStarting(S, "dialog "), "") << c.Why << "\n" << Dump(S);  // no password asked
    EXPECT_EQ(MessageBoxCount(S), 0) << c.Why << "\n" << Dump(S);
  }
}

TEST_F(Documents, PlacesTurnedOffAreNeitherKeptNorShown) {
  // The setting is switched before the reader moves. Had the place been kept, the second run would
  // open at Long Chapter.
  Run("menu 20123\nkey Enter\nkey PageDown\nmenu 20014\n");
  const std::vector<std::string> S = Run("state s.txt\n");
  EXPECT_TRUE(Has(S, "node Contents")) << Dump(S);
}

TEST_F(Documents, BookmarkAddedListedFollowedRenamedAndRemovedAcrossTwoRuns) {
  const std::vector<std::string> S1 = Run("key Enter\nkey PageDown\nkey Ctrl+d\nstate s.txt\nmenu 20014\n");
  EXPECT_TRUE(Has(S1, "bookmarks 1")) << Dump(S1);
  // The node's name comes first, then the bookmark's text, which starts out as the node's title.
  EXPECT_TRUE(Has(S1, "bookmark 1 Long Chapter A Long Chapter")) << Dump(S1);
  EXPECT_TRUE(Has(S1, "status Bookmark added: A Long Chapter")) << Dump(S1);
  const std::string Top = LineStarting(S1, "top ");
  // Without this the next run would already open at Long Chapter, and following the bookmark there
  // would prove nothing.
  Run("menu 20123\nmenu 20014\n");  // places off: the second run starts at the first node
  // The bookmark list is opened three times, with its only row, number 0, chosen each time: button
  // 1 follows the bookmark, 723 gives it the text typed into 722, and 724 removes it. A state is
  // written after each step.
  const std::string Script =
      "state b0.txt\n"
      "answer choose 721 0\n"
      "answer press 1\n"
      "menu 20122\n"
      "idle\n"
      "state b1.txt\n"
      "answer choose 721 0\n"
      "answer type 722 Where I stopped\n"
      "answer press 723\n"
      "menu 20122\n"
      "state b2.txt\n"
      "key Esc\n"
      "answer choose 721 0\n"
      "answer press 724\n"
      "menu 20122\n"
      "key Esc\n"
      "state b3.txt\n";
  ASSERT_EQ(RunQvpm(Dir, Script, {"manual.txt"}), 0);
  const std::vector<std::string> B0 = ReadLines(Dir + "b0.txt"), B1 = ReadLines(Dir + "b1.txt"),
                                 B2 = ReadLines(Dir + "b2.txt"), B3 = ReadLines(Dir + "b3.txt");
  EXPECT_TRUE(Has(B0, "node Contents")) << Dump(B0);
  EXPECT_TRUE(Has(B0, "bookmark 1 Long Chapter A Long Chapter")) << Dump(B0);
  EXPECT_TRUE(Has(B1, "node Long Chapter")) << Dump(B1);
  EXPECT_TRUE(Has(B1, Top)) << Dump(B1);
  // Renaming changes the text alone; the node the bookmark leads to stays the same.
  EXPECT_TRUE(Has(B2, "bookmark 1 Long Chapter Where I stopped")) << Dump(B2);
  EXPECT_TRUE(Has(B3, "bookmarks 0")) << Dump(B3);
  EXPECT_EQ(LineStarting(B3, "bookmark 1 "), "") << Dump(B3);
}

// A node of a 200-character name is kept whole as the reader's place and as a bookmark: the
// next run comes back to it and its bookmark shows it again.
TEST_F(Documents, ANodeOfALongNameIsKeptWholeAsThePlaceAndAsABookmark) {
  // The opening words with their last space are 25 characters, and 175 more make 200.
  const std::string Long = "A chapter of a long name " + std::string(175, 'c');
  qvtest::WriteFileBytes(Dir + "manual.txt", ";start(Contents)\n~" + Long + "~\n;end(Contents)\n;start(" + Long +
                                                 ")\nthe long-named chapter\n;end(" + Long + ")\n");
  Run("key Enter\nkey Ctrl+d\nmenu 20014\n");
  // The run opens at the long-named node, so it first goes to Contents. Only then does following
  // the bookmark change the node shown.
  const std::vector<std::string> S = Run(
      "state s.txt\n"
      "answer idle\n"
      "answer type 711 Contents\n"
      "answer press 1\n"
      "key Ctrl+G\n"
      "state c.txt\n"
      "answer choose 721 0\n"
      "answer press 1\n"
      "menu 20122\n"
      "state b.txt\n");
  EXPECT_TRUE(Has(S, "node " + Long)) << Dump(S);  // the place
  // The node has no title, so its name serves as the bookmark's text too and appears twice.
  EXPECT_TRUE(Has(S, "bookmark 1 " + Long + " " + Long)) << Dump(S);
  EXPECT_EQ(MessageBoxCount(S), 0) << Dump(S);
  const std::vector<std::string> C = ReadLines(Dir + "c.txt");
  ASSERT_TRUE(Has(C, "node Contents")) << Dump(C);
  const std::vector<std::string> B = ReadLines(Dir + "b.txt");
  EXPECT_TRUE(Has(B, "node " + Long)) << Dump(B);  // followed from the bookmark
  EXPECT_EQ(MessageBoxCount(B), 0) << Dump(B);
}

TEST_F(Documents, TruncatedPlacesFileIsReportedOnceAndSetAside) {
  // This run is there to make the viewer write a places file that can then be cut short.
  Run("key Enter\nmenu 20014\n");
  const std::string Places = Dir + "state/quorvane/places";
  const std::string Bytes = qvtest::ReadFile(Places);
  // A file of more than 8 bytes leaves at least 4 in its first half, so the damaged file is cut
  // short rather than empty.
  ASSERT_GT(Bytes.size(), 8u);
  qvtest::WriteFileBytes(Places, Bytes.substr(0, Bytes.size() / 2));
  const std::vector<std::string> S = Run("key Enter\nstate s.txt\n");
  EXPECT_TRUE(Has(S, "node Long Chapter")) << Dump(S);  // the viewer started and works
  EXPECT_EQ(MessageBoxCount(S), 1) << Dump(S);
  EXPECT_TRUE(LineStarting(S, "messagebox 1 text ").find(Places + ": damaged") != std::string::npos) << Dump(S);
  // The damaged bytes are kept unchanged under the new name, not thrown away.
  EXPECT_EQ(qvtest::ReadFile(Places + ".damaged"), Bytes.substr(0, Bytes.size() / 2));
}

}  // namespace
