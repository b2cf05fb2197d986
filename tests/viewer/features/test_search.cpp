// Search... and Next: where a search starts, the box, scrolling to a hit, no wrap, the message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/window/viewertest.h"
#include "viewer/features/featids.h"
#include "viewer/features/search.h"
#include "viewer/window/fonts.h"
#include "viewer/window/menuids.h"

namespace {

using pmtest::DrawCall;
using pmtest::ShownBox;

// Runs the Search dialog and the Next command against a viewer window with a fixed 19 by 80 grid
// and checks where the hit lands, what is drawn and which message boxes appear. A test shows a
// node, queues the dialog's answer, sends the command, then reads the word and hit from V.Pos()
// and the boxes from the draw log or the list of shown dialogs. The answer has to be queued before
// the command, since the dialog runs inside it. The last test calls NotFoundMessage directly, with
// no window.
constexpr ULONG PageRows = 19;

std::pair<ULONG, ULONG> At(ULONG Row, ULONG Col) { return {Row, Col}; }

class Search : public ::testing::Test {
 protected:
  // Clearing the shown boxes after opening means MessageBoxes() counts just what the test itself
  // causes.
  void SetUp() override {
    V = qvt::OpenViewer();
    V.FixedGrid(PageRows, 80);
    pmtest::TdClearShown();
  }
  // An answer left over from a test that stopped early would otherwise be taken by the next test's
  // first dialog.
  void TearDown() override {
    V.Close();
    pmtest::TdClearAnswers();
  }
  void Show(const std::vector<std::string> &Lines, const std::string &Name = "") {
    qvt::NodeParts Parts;
    Parts.Lines = Lines;
    if (!Name.empty())
      Parts.Name = Name;
    V.Show(qvt::MakeNode(Parts));
  }
  // A node of Count lines "x" with Word on each of the given lines.
  void ShowWordAt(ULONG Count, const std::string &Word, const std::vector<ULONG> &Rows) {
    std::vector<std::string> Lines(Count, "x");
    for (ULONG r : Rows)
      Lines[r] = Word;
    Show(Lines);
  }
  // A pending count of 0 afterwards proves that the dialog opened and used the answer. If the
  // command did nothing, the checks on the hit could still pass on old values.
  void SearchFor(const std::string &Word) {
    pmtest::TdAnswerTypeAndPress(IDE_SEARCHWORD, Word, DID_OK);
    V.Command(IDM_SEARCH);
    EXPECT_EQ(pmtest::TdPendingAnswers(), 0u);
  }
  std::pair<ULONG, ULONG> Hit() const { return {V.Pos()->SearchWordRow, V.Pos()->SearchWordCol}; }
  std::vector<ShownBox> MessageBoxes() const {
    std::vector<ShownBox> Out;
    for (const ShownBox &B : pmtest::TdShown())
      if (B.isMessageBox)
        Out.push_back(B);
    return Out;
  }
  // The corner rounding of 10 is what tells the search box from other boxes in the log.
  std::vector<DrawCall> Boxes(const std::vector<DrawCall> &Log) const {
    std::vector<DrawCall> Out;
    for (const DrawCall &c : Log)
      if (c.op == DrawCall::Box && c.hround == 10)
        Out.push_back(c);
    return Out;
  }
  // The search boxes a repaint of the whole window draws.
  std::vector<DrawCall> RepaintBoxes() {
    // Logging starts before the window is invalidated, and Idle() lets the paint run before the
    // log is taken. Without Idle() the log could be read before the repaint.
    pmtest::TdStartDrawLog();
    WinInvalidateRect(V.hwndClient, nullptr, FALSE);
    qvt::Idle();
    std::vector<DrawCall> B = Boxes(pmtest::TdTakeDrawLog());
    pmtest::TdStopDrawLog();
    return B;
  }
  qvt::Viewer V;
};

// The second hit is at 70000 + 6 + 70000 = 140006. A column cut to 16 bits would give 4464 for the
// first hit and 8934 for the second.
TEST_F(Search, HitsPastColumn65535AreFoundOneAfterTheOther) {
  const std::string Gap(70000, 'x');
  Show({Gap + "needle" + Gap + "needle"});
  SearchFor("needle");
  EXPECT_EQ(Hit(), At(0, 70000));
  V.Command(IDM_NEXT);
  EXPECT_EQ(Hit(), At(0, 140006));
  EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(Search, TheDialogAsTheReaderSeesIt) {
  Show({"alpha"});
  SearchFor("alpha");
  pmtest::TdAnswerPress(DID_CANCEL);  // opened again: it shows the word
  V.Command(IDM_SEARCH);
  // The last box shown is the dialog opened the second time, where nothing was typed, so the text
  // in its field must come from the earlier search.
  const ShownBox &B = pmtest::TdShown().back();
  EXPECT_EQ(B.dialogId, IDD_SEARCH);
  EXPECT_EQ(B.caption, "Quorvane/PM: Search");
  EXPECT_TRUE(B.ownerDisabled);
  bool SawField = false, SawPrompt = false;
  for (const pmtest::ShownItem &I : B.items) {
    if (I.id == IDE_SEARCHWORD) {
      SawField = true;
      EXPECT_EQ(I.text, "alpha");
    }
    if (I.id == IDT_SEARCHPROMPT) {
      SawPrompt = true;
      EXPECT_EQ(I.text, "Enter Search Word:");
    }
  }
  // The text checks above run just for items that are found, so a missing item would pass
  // unnoticed without this line.
  EXPECT_TRUE(SawField && SawPrompt);
  EXPECT_EQ(B.result, DID_CANCEL);
  ASSERT_NE(V.Pos()->SearchWord, nullptr);  // Cancel leaves the word
  EXPECT_STREQ(V.Pos()->SearchWord, "alpha");
  EXPECT_EQ(Hit(), At(0, 0));  // but the remembered hit starts again
}

// Next goes on one column after the last hit, not after the end of the matched word, so
// overlapping matches at 0, 1 and 2 are found. From column 3 a single letter is left, too short
// for "aa". The line "x" comes first because a fresh search skips column 0 of the first shown
// line.
TEST_F(Search, RepeatedNextInARunOfOneLetter) {
  Show({"x", "aaaa"});
  SearchFor("aa");
  EXPECT_EQ(Hit(), At(1, 0));
  V.Command(IDM_NEXT);
  EXPECT_EQ(Hit(), At(1, 1));
  V.Command(IDM_NEXT);
  EXPECT_EQ(Hit(), At(1, 2));
  EXPECT_TRUE(MessageBoxes().empty());
  V.Command(IDM_NEXT);
  EXPECT_EQ(Hit(), At(1, 2));  // no further hit: unchanged, and said so
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(MessageBoxes()[0].text, "Search Argument Not Found\naa");
  EXPECT_NE(MessageBoxes()[0].caption.find("Not Found"), std::string::npos);
}

// The remembered hit starts at (0, 0) and the search goes on one column past it, so the match at
// column 0 is passed over. This is why other tests put a filler line before the text they search.
TEST_F(Search, AFreshSearchOnTheFirstShownLineStartsAtColumnOne) {
  Show({"aaaa"});
  SearchFor("aa");
  EXPECT_EQ(Hit(), At(0, 1));
}

TEST_F(Search, KeysAndMenuReachTheCommands) {
  Show({"x", "abab ab"});
  pmtest::TdAnswerTypeAndPress(IDE_SEARCHWORD, "ab", DID_OK);
  V.Key("Alt+S");
  EXPECT_EQ(Hit(), At(1, 0));
  V.Key("Alt+N");
  EXPECT_EQ(Hit(), At(1, 2));
  V.Key("Alt+n");
  EXPECT_EQ(Hit(), At(1, 5));
  // The new word is found at column 1 although the last hit was at column 5 of the same line: a
  // search from the dialog starts over at the first shown line.
  pmtest::TdAnswerTypeAndPress(IDE_SEARCHWORD, "bab", DID_OK);
  ASSERT_TRUE(pmtest::TdMenu(V.hwndFrame, IDM_SEARCH));
  qvt::Idle();
  EXPECT_EQ(Hit(), At(1, 1));
}

TEST_F(Search, LettersAndColumns) {
  struct Case {
    std::string Line, Word;
    bool Found;
    ULONG Col;
  };
  const Case Cases[] = {
      {"Say HELLO, hello", "hello", true, 4},           // any mix of cases
      {"Say HeLLo", "HELLO", true, 4},
      {"caf\xC3\xA9", "CAF\xC3\x89", false, 0},          // É is not é
      {"CAF\xC3\x89", "caf\xC3\x89", true, 0},
      {"\xC3\xA9\xC3\xA9x hello", "hello", true, 4},    // columns count characters
      {"\x82\x82 hello", "hello", true, 3},             // code page 850 line: é é
      {"ab\x82 z", "\xC3\xA9 z", true, 2},              // é typed finds cp850 é
      {"abc", "abcd", false, 0},                        // longer than the line
      {"abcd", "ABCD", true, 0},                        // as long as the line
  };
  for (const Case &C : Cases) {
    // The "-" line keeps the text off row 0, where a match at column 0 would be skipped. Showing a
    // new node per case also sets the hit back to (0, 0), which a miss must leave alone.
    Show({"-", C.Line});
    SearchFor(C.Word);
    if (C.Found) {
      EXPECT_EQ(Hit(), At(1, C.Col)) << C.Line << " / " << C.Word;
    } else {
      EXPECT_EQ(Hit(), At(0, 0)) << C.Line << " / " << C.Word;
    }
    EXPECT_EQ(MessageBoxes().size(), C.Found ? 0u : 1u) << C.Line << " / " << C.Word;
    pmtest::TdClearShown();
  }
}

TEST_F(Search, AHitOnThePageMovesOnlyTheBox) {
  ShowWordAt(100, "beta", {5});
  V.Pos()->CurRow = 0;
  pmtest::TdStartDrawLog();
  SearchFor("beta");
  std::vector<DrawCall> Log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  EXPECT_EQ(Hit(), At(5, 0));
  EXPECT_EQ(V.Pos()->CurRow, 0u);
  std::vector<DrawCall> B = Boxes(Log);
  ASSERT_FALSE(B.empty());
  const DrawCall &Box = B.front();
  EXPECT_FALSE(Box.inPaint);  // drawn at once, not by a repaint
  EXPECT_EQ(Box.control, DRO_OUTLINE);
  EXPECT_EQ(Box.fg, CLR_WHITE);
  // Presentation Manager measures y upwards from the bottom of the window, so the bottom of shown
  // row r lies at cyClient - (r + 1) * yChar. Row 5 gives the 6 used below.
  const LONG yChar = V.pWinData->Ch.yChar, xChar = V.pWinData->Ch.xChar;
  EXPECT_EQ(Box.x, TextMargin(xChar));  // the text's first column
  EXPECT_EQ(Box.y, V.pWinData->cyClient - 6 * yChar);  // the bottom of the sixth row
  EXPECT_EQ(Box.rect.xRight - Box.rect.xLeft, 4 * xChar);
}

TEST_F(Search, AHitBelowThePageScrollsItsLineToTheTop) {
  ShowWordAt(100, "beta", {50, 95});
  SearchFor("beta");
  EXPECT_EQ(Hit(), At(50, 0));
  EXPECT_EQ(V.Pos()->CurRow, 50u);
  pmtest::TdStartDrawLog();
  V.Command(IDM_NEXT);
  std::vector<DrawCall> Log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  EXPECT_EQ(Hit(), At(95, 0));
  EXPECT_EQ(V.Pos()->CurRow, 100u - PageRows);  // near the end the last page is shown full
  std::vector<DrawCall> B = Boxes(Log);
  ASSERT_FALSE(B.empty());
  EXPECT_TRUE(B.back().inPaint);  // the repaint draws the box
  EXPECT_EQ(B.back().y, V.pWinData->cyClient - static_cast<LONG>(95 - (100 - PageRows) + 1) * V.pWinData->Ch.yChar);
  LONG First = 0, Last = 0, Visible = 0, Total = 0;
  pmtest::TdScrollBarRange(V.pWinData->hwndVScroll, &First, &Last, &Visible, &Total);
  EXPECT_EQ(pmtest::TdScrollBarPos(V.pWinData->hwndVScroll), Last);
}

TEST_F(Search, NoWrapToTheTop) {
  ShowWordAt(100, "alpha", {2});
  V.Pos()->CurRow = 10;
  SearchFor("alpha");
  EXPECT_EQ(Hit(), At(0, 0));
  EXPECT_EQ(V.Pos()->CurRow, 10u);
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(MessageBoxes()[0].text, "Search Argument Not Found\nalpha");
}

TEST_F(Search, NextAfterScrollingUpSearchesFromTheFirstShownLine) {
  ShowWordAt(100, "beta", {30, 60});
  SearchFor("beta");
  V.Command(IDM_NEXT);
  EXPECT_EQ(Hit(), At(60, 0));
  V.Pos()->CurRow = 40;  // the hit is now below the page
  V.Command(IDM_NEXT);
  EXPECT_EQ(Hit(), At(60, 0));
  EXPECT_EQ(V.Pos()->CurRow, 60u);
  EXPECT_TRUE(MessageBoxes().empty());
}

// OK on an empty field sets the word to null, not to an empty string. Next must then stay silent
// instead of reporting a miss.
TEST_F(Search, AnEmptyEntryRemovesTheWord) {
  Show({"x", "alpha"});
  SearchFor("alpha");
  SearchFor("");
  EXPECT_EQ(V.Pos()->SearchWord, nullptr);
  V.Command(IDM_NEXT);
  EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(Search, AFailedSearchBoxesTheTopLeftWithTheNewWordsLength) {
  Show({"x", "alpha"});
  SearchFor("gamma!");
  ASSERT_EQ(MessageBoxes().size(), 1u);
  // The miss has stored the new word but left the hit at (0, 0). The repaint draws from these two,
  // so the box is six characters wide and sits on the first cell.
  std::vector<DrawCall> B = RepaintBoxes();
  ASSERT_EQ(B.size(), 1u);
  EXPECT_EQ(B[0].x, TextMargin(V.pWinData->Ch.xChar));
  EXPECT_EQ(B[0].y, V.pWinData->cyClient - V.pWinData->Ch.yChar);
  EXPECT_EQ(B[0].rect.xRight - B[0].rect.xLeft, 6 * V.pWinData->Ch.xChar);
}

TEST_F(Search, TheBoxIsAsWideAsTheWordsCharacters) {
  Show({"x", "caf\xC3\xA9 \xC3\xA9t\xC3\xA9"});
  SearchFor("\xC3\xA9t\xC3\xA9");  // été: three characters, five bytes
  // The word follows c, a, f, é and a space, which makes column 5, though it starts at byte 6.
  EXPECT_EQ(Hit(), At(1, 5));
  std::vector<DrawCall> B = RepaintBoxes();
  ASSERT_EQ(B.size(), 1u);
  EXPECT_EQ(B[0].x, TextMargin(V.pWinData->Ch.xChar) + 5 * V.pWinData->Ch.xChar);
  EXPECT_EQ(B[0].rect.xRight - B[0].rect.xLeft, 3 * V.pWinData->Ch.xChar);
}

TEST_F(Search, AWordBelongsToOneNodeVisitAndNextTakesTheWindowsLastWord) {
  Show({"x", "alpha"});
  SearchFor("alpha");
  Show({"x", "alpha"});
  EXPECT_EQ(V.Pos()->SearchWord, nullptr);
  V.Command(IDM_NEXT);  // no word in this visit: the window's last word is searched for
  ASSERT_NE(V.Pos()->SearchWord, nullptr);
  EXPECT_STREQ(V.Pos()->SearchWord, "alpha");
  EXPECT_EQ(Hit(), At(1, 0));
  EXPECT_TRUE(MessageBoxes().empty());
  V.Send(WM_BUTTON2DBLCLK, 0, 0);  // back: the first visit's word and hit come back
  ASSERT_NE(V.Pos()->SearchWord, nullptr);
  EXPECT_EQ(Hit(), At(1, 0));
}

// Both messages are posted, so the command opens the dialog first and the dialog's own loop then
// takes the window back to the first node. The search must use the node and position current after
// the dialog closes: "alpha" is on the first node and not on "Second".
TEST_F(Search, TheWindowGoingBackWhileTheDialogIsOpen) {
  Show({"x", "alpha"});
  Show({"x", "beta"}, "Second");  // another node: the node shown again is not stacked
  pmtest::TdAnswerTypeAndPress(IDE_SEARCHWORD, "alpha", DID_OK);
  WinPostMsg(V.hwndClient, WM_COMMAND, MPFROMSHORT(IDM_SEARCH), MPFROMSHORT(CMDSRC_OTHER));
  WinPostMsg(V.hwndClient, WM_BUTTON2DBLCLK, 0, 0);  // handled by the dialog's loop
  qvt::Idle();
  EXPECT_STREQ(V.Node()->FullNodeName, "Start");
  EXPECT_EQ(ListSize(V.pWinData->hNodeObjects), 0u);
  ASSERT_NE(V.Pos()->SearchWord, nullptr);  // the word goes to the node shown at the end
  EXPECT_STREQ(V.Pos()->SearchWord, "alpha");
  EXPECT_EQ(Hit(), At(1, 0));
}

TEST_F(Search, TheWordIsReadUpTo99Bytes) {
  Show({"x"});
  SearchFor(std::string(150, 'q'));
  ASSERT_NE(V.Pos()->SearchWord, nullptr);
  EXPECT_EQ(std::string(V.Pos()->SearchWord), std::string(99, 'q'));
  ASSERT_EQ(MessageBoxes().size(), 1u);
  // The message has room for 73 bytes of the word, fewer than the 99 that are kept: 26 bytes of
  // fixed text with its line break, 73 of the word and the closing NUL make 100.
  EXPECT_EQ(MessageBoxes()[0].text, "Search Argument Not Found\n" + std::string(73, 'q'));
}

TEST(SearchMessage, ALongWordIsCutToFitTheMessage) {
  struct Case {
    std::string Word, Shown;
  };
  const std::string E = "\xC3\xA9";  // é, two bytes
  std::string Es36, Es40;
  for (int i = 0; i < 36; i++) Es36 += E;
  Es40 = Es36 + E + E + E + E;
  // In the é case 36 characters take 72 bytes. A 37th would need 74, one more than fits, so the
  // cut falls at 72 and leaves one byte unused.
  const Case Cases[] = {
      {"word", "word"},
      {std::string(73, 'w'), std::string(73, 'w')},
      {std::string(74, 'w'), std::string(73, 'w')},
      {std::string(99, 'w'), std::string(73, 'w')},
      {Es40, Es36},                        // cut before a character, never inside it
      {"", ""},
  };
  for (const Case &C : Cases) {
    char Buf[NotFoundBuffer + 8];
    // The filler makes a write past the end visible, and a missing NUL would show up as extra text
    // in the comparison.
    memset(Buf, '#', sizeof(Buf));
    NotFoundMessage(C.Word.c_str(), Buf);
    EXPECT_EQ(std::string(Buf), "Search Argument Not Found\n" + C.Shown);
    EXPECT_EQ(Buf[NotFoundBuffer], '#');  // nothing written past the 100 bytes
  }
}

}  // namespace
