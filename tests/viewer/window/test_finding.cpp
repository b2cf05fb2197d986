// Finding across a document, the program itself under a script: the document search with its
// hits in three files (one reached only through the lookup file) and a password node it does not
// search, Next hit and Previous hit across nodes, Go to node, Alt+N without a word, and the way
// forward after going back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/viewer/window/qvpmrun.h"

namespace {

class Finding : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = qvtest::NewTempDir("qvfind.");
    std::vector<std::string> Chapter = {";start(Chapter One)", ";title() The first chapter", "Back to ~Main~."};
    for (int i = 1; i < 60; i++) Chapter.push_back(i == 40 ? "a needle deep down" : "filler line " + std::to_string(i));
    Chapter.push_back(";end(Chapter One)");
    Write("main.txt", {";start(Main)", ";title() Main page", "See the ~needle link~ and ~Chapter~.", "", "Then ~Extra~.",
                       ";end(Main)", ";start(Chapter)", ";file() chap.txt Chapter One", ";end(Chapter)",
                       ";start(Locked)", ";pwreq() secret", "a needle behind a password", ";end(Locked)"});
    Write("chap.txt", Chapter);
    Write("extra.txt", {";start(Extra)", ";title() Extra things", "an extra needle, Needle", ";end(Extra)"});
    Write("main.pro", {";lookUpfile() main.lku"});
    Write("main.lku", {";file(Extra) extra.txt"});
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(Dir);
  }
  void Write(const std::string &Name, const std::vector<std::string> &Lines) {
    qvtest::WriteFileBytes(Dir + Name, qvtest::CrLf(Lines));
  }
  std::vector<std::string> Run(const std::string &Script, const std::string &State) {
    EXPECT_EQ(RunQvpm(Dir, Script, {"main.txt"}), 0);
    return ReadLines(Dir + State);
  }
  // main.txt, whose node On leads to f0.txt, which leads to f1.txt, and so on: a walk reads
  // these files one after another. Every node of them has twenty lines with a needle in each.
  void WriteChain(int Files, int NodesPerFile) {
    Write("main.txt", {";start(Main)", "a needle here", ";end(Main)", ";start(On)", ";file() f0.txt N0", ";end(On)"});
    for (int f = 0; f < Files; f++) {
      std::vector<std::string> Lines;
      for (int n = 0; n < NodesPerFile; n++) {
        Lines.push_back(";start(N" + std::to_string(n) + ")");
        for (int l = 0; l < 20; l++) Lines.push_back("line " + std::to_string(l) + " of a node with a needle in it");
        Lines.push_back(";end(N" + std::to_string(n) + ")");
      }
      Lines.insert(Lines.end(), {";start(Next)", ";file() f" + std::to_string(f + 1) + ".txt N0", ";end(Next)"});
      Write("f" + std::to_string(f) + ".txt", Lines);
    }
  }
  // The top row of the window, from its "top ROW COL" line.
  static long TopRow(const std::vector<std::string> &S) {
    const std::string Top = LineStarting(S, "top ");
    return Top.empty() ? -1 : std::stol(Top.substr(4));
  }
  std::string Dir;
};

TEST_F(Finding, SearchListsEveryHitAndShowsItBoxedInViewWithTheCursorOnItsLink) {
  const std::vector<std::string> S = Run(
      "answer type 701 needle\n"
      "answer press 1\n"
      "key Ctrl+S\n"
      "idle\n"
      "state s1.txt\n",
      "s1.txt");
  EXPECT_TRUE(Has(S, "hits 4")) << Dump(S);
  EXPECT_TRUE(Has(S, "hit 1 main.txt Main 0 8")) << Dump(S);
  EXPECT_TRUE(Has(S, "hit 2 chap.txt Chapter One 40 2")) << Dump(S);  // through the file tag
  EXPECT_TRUE(Has(S, "hit 3 extra.txt Extra 0 9")) << Dump(S);        // through the lookup file
  EXPECT_TRUE(Has(S, "hit 4 extra.txt Extra 0 17")) << Dump(S);       // letter case ignored
  EXPECT_TRUE(Has(S, "unsearched 1")) << Dump(S);                     // the password node
  EXPECT_TRUE(Has(S, "node Main")) << Dump(S);
  EXPECT_TRUE(Has(S, "search 0 8 needle")) << Dump(S);
  EXPECT_TRUE(Has(S, "cursor 1 8 needle link")) << Dump(S);  // the hit lies in a link
  for (const std::string &Line : S) EXPECT_EQ(Line.find("messagebox"), std::string::npos) << Line;
}

TEST_F(Finding, NextAndPreviousHitStepAcrossNodesAndWrap) {
  const std::string Script =
      "answer type 701 needle\n"
      "answer press 1\n"
      "menu 20100\n"
      "idle\n"
      "key F3\n"
      "state f1.txt\n"
      "key F3\n"
      "state f2.txt\n"
      "key F3\n"
      "state f3.txt\n"
      "key F3\n"
      "state f4.txt\n"
      "key Shift+F3\n"
      "state f5.txt\n";
  const std::vector<std::string> F1 = Run(Script, "f1.txt");
  EXPECT_TRUE(Has(F1, "node Chapter One")) << Dump(F1);
  EXPECT_TRUE(Has(F1, "search 40 2 needle")) << Dump(F1);
  const long Top = TopRow(F1);
  const std::string Font = LineStarting(F1, "font ");
  const long Rows = std::stol(Font.substr(Font.find(" rows ") + 6));
  EXPECT_TRUE(Top <= 40 && 40 < Top + Rows) << Dump(F1);  // scrolled so that the hit is in view
  const std::vector<std::string> F2 = ReadLines(Dir + "f2.txt");
  EXPECT_TRUE(Has(F2, "node Extra")) << Dump(F2);
  EXPECT_TRUE(Has(F2, "search 0 9 needle")) << Dump(F2);
  const std::vector<std::string> F3 = ReadLines(Dir + "f3.txt");
  EXPECT_TRUE(Has(F3, "node Extra")) << Dump(F3);  // the second hit of the same node, in place
  EXPECT_TRUE(Has(F3, "search 0 17 Needle")) << Dump(F3);
  EXPECT_EQ(LineStarting(F3, "back "), LineStarting(F2, "back "));
  const std::vector<std::string> F4 = ReadLines(Dir + "f4.txt");
  EXPECT_TRUE(Has(F4, "node Main")) << Dump(F4);  // past the last hit: the first again
  EXPECT_TRUE(Has(F4, "search 0 8 needle")) << Dump(F4);
  const std::vector<std::string> F5 = ReadLines(Dir + "f5.txt");
  EXPECT_TRUE(Has(F5, "node Extra")) << Dump(F5);  // before the first: the last
  EXPECT_TRUE(Has(F5, "search 0 17 Needle")) << Dump(F5);
}

// The window's last row is partly shown: a hit there is scrolled up into the rows shown whole.
TEST_F(Finding, AHitOnThePartlyShownLastRowIsScrolledIntoTheWholeRows) {
  const auto WriteMain = [&](long NeedleRow) {
    std::vector<std::string> Lines = {";start(Main)"};
    for (long i = 0; i < 120; i++) Lines.push_back(i == NeedleRow ? "a needle at the foot" : "filler line " + std::to_string(i));
    Lines.push_back(";end(Main)");
    Write("main.txt", Lines);
  };
  WriteMain(-1);
  const std::vector<std::string> Before = Run("state r0.txt\n", "r0.txt");
  const std::string Font = LineStarting(Before, "font ");
  ASSERT_FALSE(Font.empty()) << Dump(Before);
  const long Rows = std::stol(Font.substr(Font.find(" rows ") + 6));  // the partly shown one included
  ASSERT_GT(Rows, 2) << Dump(Before);
  ASSERT_EQ(TopRow(Before), 0) << Dump(Before);
  const long Foot = Rows - 1;  // the partly shown row while the top row is 0
  WriteMain(Foot);
  const std::vector<std::string> S = Run("answer type 701 needle\nanswer press 1\nkey Ctrl+S\nidle\nstate s.txt\n", "s.txt");
  EXPECT_TRUE(Has(S, "search " + std::to_string(Foot) + " 2 needle")) << Dump(S);
  const long Top = TopRow(S);
  EXPECT_TRUE(Top > 0 && Foot < Top + Rows - 1) << Dump(S);
}

TEST_F(Finding, CaseAndExpressionBoxesAndABadExpression) {
  const std::vector<std::string> S = Run(
      "answer check 702\n"
      "answer check 703\n"
      "answer type 701 N[e]+dle\n"
      "answer press 1\n"
      "menu 20100\n"
      "idle\n"
      "state c1.txt\n"
      "answer check 703\n"
      "answer type 701 (unclosed\n"
      "answer press 1\n"
      "menu 20100\n"
      "state c2.txt\n",
      "c1.txt");
  EXPECT_TRUE(Has(S, "hits 1")) << Dump(S);
  EXPECT_TRUE(Has(S, "hit 1 extra.txt Extra 0 17")) << Dump(S);
  EXPECT_TRUE(Has(S, "node Extra")) << Dump(S);
  const std::vector<std::string> C2 = ReadLines(Dir + "c2.txt");
  EXPECT_TRUE(Has(C2, "hits 0") || LineStarting(C2, "hits ").empty()) << Dump(C2);  // nothing to show
  EXPECT_TRUE(Has(C2, "node Extra")) << Dump(C2);
}

// A file tag into a folder outside the document's: the search leaves that file unread and
// says so, until the reader has let the document read there by following the link.
TEST_F(Finding, AFileOutsideTheDocumentsFoldersIsSearchedOnlyOnceTheReaderAllowedIt) {
  const std::string Away = qvtest::NewTempDir("qvfind-away.");
  Write("main.txt", {";start(Main)", "Go ~Far~.", ";end(Main)", ";start(Far)", ";file() " + Away + "far.txt Far", ";end(Far)"});
  qvtest::WriteFileBytes(Away + "far.txt", qvtest::CrLf({";start(Far)", "a far needle", ";end(Far)"}));
  std::filesystem::remove(Dir + "main.pro");  // no lookup file: the far file is the only other one
  Run("answer type 701 needle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "state o1.txt\n"
      "answer press 1\n"  // the question before reading outside: Run
      "key Enter\n"
      "idle\n"
      "answer type 701 needle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "state o2.txt\n",
      "o1.txt");
  const std::vector<std::string> Before = ReadLines(Dir + "o1.txt"), After = ReadLines(Dir + "o2.txt");
  EXPECT_TRUE(Has(Before, "hits 0")) << Dump(Before);
  EXPECT_TRUE(Has(Before, "outside 1")) << Dump(Before);
  EXPECT_TRUE(Has(After, "node Far")) << Dump(After);
  EXPECT_TRUE(Has(After, "hits 1")) << Dump(After);
  EXPECT_TRUE(Has(After, "outside 0")) << Dump(After);
  std::filesystem::remove_all(Away);
}

// A ;show() file named without a directory is looked for as the window looks for it (as
// given, that is in the current folder, then along the search path), not beside the file of
// its node, which here holds a decoy: the search lists the hit where the window shows it.
TEST_F(Finding, AHitInAShownFileIsWhereTheWindowShowsIt) {
  std::filesystem::create_directories(Dir + "sub");
  std::filesystem::remove(Dir + "main.pro");
  Write("main.txt", {";start(Main)", "See ~Sub~.", ";end(Main)", ";start(Sub)", ";file() sub/other.txt Other", ";end(Sub)"});
  Write("sub/other.txt", {";start(Other)", "~Page~", ";end(Other)", ";start(Page)", ";show() page.dat", ";end(Page)"});
  Write("page.dat", {"", "first line", "", "a shown needle here"});
  Write("sub/page.dat", {"needle of a decoy"});
  const std::vector<std::string> S = Run(
      "answer type 701 needle\n"
      "answer press 1\n"
      "key Ctrl+S\n"
      "idle\n"
      "state s1.txt\n"
      "drag 3 8 3 13\n"
      "state s2.txt\n",
      "s1.txt");
  EXPECT_TRUE(Has(S, "hits 1")) << Dump(S);
  EXPECT_EQ(LineStarting(S, "hit 1 "), "hit 1 other.txt Page 3 8") << Dump(S);
  EXPECT_TRUE(Has(S, "node Page")) << Dump(S);
  EXPECT_TRUE(Has(S, "search 3 8 needle")) << Dump(S);
  EXPECT_TRUE(Has(S, "top 0 0")) << Dump(S);
  const std::vector<std::string> S2 = ReadLines(Dir + "s2.txt");
  EXPECT_TRUE(Has(S2, "selection needle")) << Dump(S2);  // the window's text under the box
}

// A node of a 200-character name opens from its link and from Go to node, by its whole name.
TEST_F(Finding, ANodeOfALongNameOpensFromItsLinkAndFromGoTo) {
  const std::string Head = "A node of a long name ";
  const std::string Long = Head + std::string(200 - Head.size(), 'z');
  Write("main.txt", {";start(Main)", "See ~" + Long + "~", ";end(Main)", ";start(" + Long + ")", "the long-named node",
                     ";end(" + Long + ")"});
  const std::vector<std::string> S = Run(
      "dblclick 0 6\n"
      "state l1.txt\n"
      "key Esc\n"
      "answer idle\n"
      "answer type 711 long name\n"
      "answer choose 712 1\n"
      "answer press 1\n"
      "key Ctrl+G\n"
      "state l2.txt\n",
      "l1.txt");
  EXPECT_TRUE(Has(S, "node " + Long)) << Dump(S);
  EXPECT_TRUE(Has(S, "back 1 Main")) << Dump(S);
  const std::vector<std::string> L2 = ReadLines(Dir + "l2.txt");
  EXPECT_TRUE(Has(L2, "name 1 " + Long)) << Dump(L2);
  EXPECT_TRUE(Has(L2, "node " + Long)) << Dump(L2);
  EXPECT_TRUE(Has(L2, "back 1 Main")) << Dump(L2);
  for (const std::string &Line : L2) EXPECT_EQ(Line.find("messagebox"), std::string::npos) << Line;
}

TEST_F(Finding, IdleWaitsForTheSearchAfterItsDialogHasClosed) {
  const std::vector<std::string> S = Run(
      "answer type 701 needle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "state i1.txt\n",
      "i1.txt");
  EXPECT_TRUE(Has(S, "hits 4")) << Dump(S);
  EXPECT_TRUE(Has(S, "node Main")) << Dump(S);
  EXPECT_TRUE(Has(S, "search none")) << Dump(S);
}

// The same word searched again over unchanged files lists the same hits and the same count of
// nodes not searched, whether typed again or given by the dialog as it opens with the last word.
TEST_F(Finding, ARepeatedSearchListsTheSameHits) {
  const std::vector<std::string> S = Run(
      "answer type 701 needle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "state r1.txt\n"
      "answer idle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "state r2.txt\n"
      "answer type 701 needle\n"
      "answer idle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "state r3.txt\n",
      "r1.txt");
  auto HitLines = [](const std::vector<std::string> &State) {
    std::vector<std::string> Lines;
    for (const std::string &Line : State)
      if (Line.rfind("hit", 0) == 0 || Line.rfind("unsearched ", 0) == 0) Lines.push_back(Line);
    return Lines;
  };
  ASSERT_TRUE(Has(S, "hits 4")) << Dump(S);
  ASSERT_TRUE(Has(S, "unsearched 1")) << Dump(S);
  EXPECT_EQ(HitLines(ReadLines(Dir + "r2.txt")), HitLines(S));
  EXPECT_EQ(HitLines(ReadLines(Dir + "r3.txt")), HitLines(S));
}

// A word typed as the dialog opens, while the walk the dialog starts still reads a long chain
// of files, lists the same hits as the word typed once that walk has ended.
TEST_F(Finding, AWordTypedWhileTheDialogsWalkReadsListsTheHitsOfOneTypedAfter) {
  WriteChain(150, 8);
  auto HitLines = [](const std::vector<std::string> &State) {
    std::vector<std::string> Lines;
    for (const std::string &Line : State)
      if (Line.rfind("hit", 0) == 0 || Line.rfind("unsearched ", 0) == 0) Lines.push_back(Line);
    return Lines;
  };
  const std::vector<std::string> Early = Run(
      "answer type 701 needle\n"
      "answer idle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "state w1.txt\n",
      "w1.txt");
  const std::vector<std::string> After = Run(
      "answer idle\n"
      "answer type 701 needle\n"
      "answer idle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "state w2.txt\n",
      "w2.txt");
  // The chain's lines, the main node's needle and the two of the file in the lookup file.
  ASSERT_TRUE(Has(Early, "hits " + std::to_string(150 * 8 * 20 + 1 + 2))) << Dump(Early);
  ASSERT_TRUE(Has(Early, "hitlist done")) << Dump(Early);
  EXPECT_EQ(HitLines(Early), HitLines(After));
}

TEST_F(Finding, GoToNodeFiltersByWordsInAnyOrderAndShowsTheChoice) {
  const std::vector<std::string> S = Run(
      "answer idle\n"  // the list is there before the reader types
      "answer type 711 first chapter\n"
      "answer type 711 chapter\n"
      "answer choose 712 1\n"
      "answer press 1\n"
      "key Ctrl+G\n"
      "state g1.txt\n",
      "g1.txt");
  EXPECT_TRUE(Has(S, "names 2")) << Dump(S);
  EXPECT_TRUE(Has(S, "name 1 Chapter")) << Dump(S);      // its title begins with the text
  EXPECT_TRUE(Has(S, "name 2 Chapter One")) << Dump(S);  // "The first chapter": a word begins with it
  EXPECT_TRUE(Has(S, "node Chapter One")) << Dump(S);
  EXPECT_TRUE(Has(S, "back 1 Main")) << Dump(S);
}

// The first row of the hit list and of the Go to list is selected once there is one, so that
// the row Enter shows looks chosen; Up and Down typed in the entry field move the choice.
TEST_F(Finding, TheFirstRowLooksChosenAndUpAndDownInTheFieldMoveTheChoice) {
  struct Case {
    const char *Answer;  // the dialog's answer up to its Show
    const char *Key;     // the command that opens it
    const char *List;    // its list's id
    const char *Row;     // the row selected as it closed
    const char *Node;    // the node shown
  };
  const Case Cases[] = {
      {"answer type 701 needle\n", "Ctrl+S", "704", "0", "Main"},
      {"answer type 701 needle\nanswer idle\nanswer key Down\n", "Ctrl+S", "704", "1", "Chapter One"},
      {"answer type 701 needle\nanswer idle\nanswer key Down\nanswer key Down\nanswer key Up\n", "Ctrl+S", "704", "1",
       "Chapter One"},
      {"answer type 701 needle\nanswer idle\nanswer key Up\n", "Ctrl+S", "704", "0", "Main"},
      // Node Chapter (row 0) leads on to Chapter One (row 1) through its file tag.
      {"answer idle\nanswer type 711 chapter\n", "Ctrl+G", "712", "0", "Chapter One"},
      {"answer idle\nanswer type 711 chapter\nanswer key Down\nanswer key Down\n", "Ctrl+G", "712", "1",
       "Chapter One"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Answer);
    const std::vector<std::string> S =
        Run(std::string(C.Answer) + "answer press 1\nkey " + C.Key + "\nidle\nstate r.txt\n", "r.txt");
    EXPECT_TRUE(Has(S, std::string("dialog 1 selected ") + C.List + " " + C.Row)) << Dump(S);
    EXPECT_TRUE(Has(S, std::string("node ") + C.Node)) << Dump(S);
  }
}

// A long chain of files (each reached only from the one before, so read one after another)
// keeps the search going well past the Stop pressed once the first hits are listed, even when
// the dialog's own walk has read every file before the word is typed and the search only
// matches: the hits found before it stay listed, the list says it was stopped, and Next hit
// says that not every hit is listed.
TEST_F(Finding, StopEndsTheSearchAndTheListSaysItIsNotWhole) {
  constexpr int Files = 240, NodesPerFile = 150;
  WriteChain(Files, NodesPerFile);
  const std::vector<std::string> S = Run(
      "answer type 701 needle\n"
      "answer rows 704 1\n"
      "answer press 707\n"
      "menu 20100\n"
      "key Esc\n"
      "idle\n"
      "state p1.txt\n"
      "key F3\n"
      "state p2.txt\n",
      "p1.txt");
  EXPECT_TRUE(Has(S, "hitlist stopped")) << Dump(S);
  EXPECT_TRUE(Has(S, "hit 1 main.txt Main 0 2")) << Dump(S);
  const std::string Hits = LineStarting(S, "hits ");
  ASSERT_FALSE(Hits.empty()) << Dump(S);
  const long Count = std::stol(Hits.substr(5));
  EXPECT_LT(Count, 1 + Files * NodesPerFile * 20);  // not every hit of the document
  const std::vector<std::string> P2 = ReadLines(Dir + "p2.txt");
  EXPECT_TRUE(Has(P2, "search 0 2 needle")) << Dump(P2);
  EXPECT_TRUE(Has(P2, "status Hit 1 of " + std::to_string(Count) +
                          " found before the search was stopped: not every hit is listed"))
      << Dump(P2);
}

// Show pressed while the walk behind Go to node still reads the document shows the best match
// once the list is there, instead of doing nothing.
TEST_F(Finding, GoToShowPressedBeforeTheListIsThereShowsTheBestMatchOnceItIs) {
  WriteChain(60, 150);
  const std::vector<std::string> S = Run(
      "answer type 711 N149\n"
      "answer press 1\n"
      "key Ctrl+G\n"
      "idle\n"
      "state g2.txt\n",
      "g2.txt");
  EXPECT_TRUE(Has(S, "node N149")) << Dump(S);
  EXPECT_TRUE(Has(S, "back 1 Main")) << Dump(S);
}

TEST_F(Finding, NextAndPreviousSayWhichHitOfHowMany) {
  const std::vector<std::string> S = Run(
      "answer type 701 needle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "key F3\n"
      "key F3\n"
      "state h1.txt\n",
      "h1.txt");
  EXPECT_TRUE(Has(S, "hitlist done")) << Dump(S);
  EXPECT_TRUE(Has(S, "status Hit 2 of 4")) << Dump(S);
}

TEST_F(Finding, NextWithoutAWordTakesTheWindowsLastWord) {
  const std::vector<std::string> S = Run(
      "answer type 701 needle\n"
      "answer press 2\n"
      "menu 20100\n"
      "idle\n"
      "key Right\n"
      "key Enter\n"
      "state n1.txt\n"
      "key Alt+N\n"
      "state n2.txt\n",
      "n1.txt");
  EXPECT_TRUE(Has(S, "node Chapter One")) << Dump(S);
  EXPECT_TRUE(Has(S, "search none")) << Dump(S);
  const std::vector<std::string> N2 = ReadLines(Dir + "n2.txt");
  EXPECT_TRUE(Has(N2, "search 40 2 needle")) << Dump(N2);
}

TEST_F(Finding, ForwardShowsTheNodesLeftInOrderUntilANewLinkIsFollowed) {
  const std::string Script =
      "key Right\n"          // the cursor to Chapter
      "key Enter\n"          // Chapter One
      "key Alt+Down\n"
      "key Alt+Down\n"
      "key Esc\n"            // back to Main
      "state w1.txt\n"
      "key Shift+Backspace\n"
      "state w2.txt\n"
      "key Esc\n"           // back on Main, its cursor still on Chapter
      "key Right\n"          // the cursor to Extra
      "key Enter\n"          // a new link: the way forward is cleared
      "state w3.txt\n"
      "key Shift+Backspace\n"
      "state w4.txt\n";
  const std::vector<std::string> W1 = Run(Script, "w1.txt");
  EXPECT_TRUE(Has(W1, "node Main")) << Dump(W1);
  EXPECT_TRUE(Has(W1, "forward 1")) << Dump(W1);
  EXPECT_TRUE(Has(W1, "forward 1 Chapter One")) << Dump(W1);
  const std::vector<std::string> W2 = ReadLines(Dir + "w2.txt");
  EXPECT_TRUE(Has(W2, "node Chapter One")) << Dump(W2);
  EXPECT_TRUE(Has(W2, "top 2 0")) << Dump(W2);  // with the position it was left at
  EXPECT_TRUE(Has(W2, "back 1 Main")) << Dump(W2);
  EXPECT_TRUE(Has(W2, "forward 0")) << Dump(W2);
  const std::vector<std::string> W3 = ReadLines(Dir + "w3.txt");
  EXPECT_TRUE(Has(W3, "node Extra")) << Dump(W3);
  EXPECT_TRUE(Has(W3, "forward 0")) << Dump(W3);
  const std::vector<std::string> W4 = ReadLines(Dir + "w4.txt");
  EXPECT_TRUE(Has(W4, "node Extra")) << Dump(W4);  // nothing forward: nothing changes
}

}  // namespace
