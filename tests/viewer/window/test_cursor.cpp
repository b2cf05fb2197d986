// The hotspot cursor: arrow keys, row scans, wrapping, keys that do nothing, the mouse.
#include <gtest/gtest.h>

#include "viewer/window/fonts.h"
#include "viewer/window/keyboard.h"
#include "viewertest.h"

namespace {

using qvt::Link;

class CursorTest : public qvt::ViewerTest<19, 80> {
 protected:
  // Links on rows 2, 2 and 5 (rows from 1), all on screen.
  void ShowThreeLinks() {
    qvt::NodeParts Parts;
    Parts.Lines = {"plain", "see alpha and beta", "", "", "go gamma", "end"};
    Parts.Links = {{2, 4, "alpha", ""}, {2, 14, "beta", ""}, {5, 3, "gamma", ""}};
    V.Show(qvt::MakeNode(Parts));
  }
  std::string At() const { return V.Pos()->pHS ? V.Pos()->pHS->HotSpot : "none"; }
};

TEST_F(CursorTest, StartsOnTheFirstLink) {
  ShowThreeLinks();
  EXPECT_EQ(At(), "alpha");
}

TEST_F(CursorTest, RightAndLeftCycleThroughTheLinksOnScreen) {
  ShowThreeLinks();
  std::vector<std::string> Seen;
  for (int i = 0; i < 4; i++) {
    V.Key("Right");
    Seen.push_back(At());
  }
  EXPECT_EQ(Seen, (std::vector<std::string>{"beta", "gamma", "alpha", "beta"}));
  V.Key("Left");
  EXPECT_EQ(At(), "alpha");
  V.Key("Left");
  EXPECT_EQ(At(), "gamma");
}

TEST_F(CursorTest, DownAndUpGoByRows) {
  ShowThreeLinks();
  V.Key("Right");  // second link of row 2
  V.Key("Down");
  EXPECT_EQ(At(), "gamma");
  V.Key("Down");
  EXPECT_EQ(At(), "alpha");  // wraps to the first link on screen
  V.Key("Down");
  V.Key("Up");
  EXPECT_EQ(At(), "alpha");  // the first link of row 2, not the second
  V.Key("Up");
  EXPECT_EQ(At(), "gamma");  // before the first row: the last row on screen
}

TEST_F(CursorTest, RightWrapsInsteadOfScrollingToALinkBelowTheScreen) {
  qvt::NodeParts Parts;
  Parts.Lines.assign(40, "text");
  Parts.Links = {{2, 0, "near", ""}, {30, 0, "far", ""}};
  V.Show(qvt::MakeNode(Parts));
  V.Key("Right");
  EXPECT_EQ(At(), "near");
  V.Key("Down");
  EXPECT_EQ(At(), "near");
  EXPECT_EQ(V.Pos()->CurRow, 0u);
}

TEST_F(CursorTest, AltDownScrollsAndMovesTheCursorOnlyWhenItsLinkLeaves) {
  qvt::NodeParts Parts;
  Parts.Lines.assign(40, "text");
  Parts.Links = {{1, 0, "top", ""}, {5, 0, "five", ""}};
  V.Show(qvt::MakeNode(Parts));
  V.Key("Right");
  EXPECT_EQ(At(), "five");
  V.Key("Alt+Down");
  EXPECT_EQ(V.Pos()->CurRow, 1u);
  EXPECT_EQ(At(), "five");
  V.Key("Left");  // "top" is off screen now: Left wraps to the last on screen
  EXPECT_EQ(At(), "five");
  V.Key("Alt+Up");
  V.Key("Left");
  EXPECT_EQ(At(), "top");
  V.Key("Alt+Down");  // its link leaves the screen: the cursor goes to the first one shown
  EXPECT_EQ(At(), "five");
}

TEST_F(CursorTest, NoLinkOnScreenClearsTheCursor) {
  qvt::NodeParts Parts;
  Parts.Lines.assign(60, "text");
  Parts.Links = {{2, 0, "only", ""}};
  V.Show(qvt::MakeNode(Parts));
  V.Send(WM_VSCROLL, 0, MPFROM2SHORT(0, SB_PAGEDOWN));
  EXPECT_EQ(At(), "none");
  V.Key("Right");
  V.Key("Down");
  V.Key("Up");
  EXPECT_EQ(At(), "none");
  V.Command(20054);  // Top
  EXPECT_EQ(At(), "only");
}

TEST_F(CursorTest, LettersDoNothingAndNodesWithoutLinksIgnoreArrows) {
  ShowThreeLinks();
  V.Key("Right");
  V.Key("a");
  V.Key("7");
  V.Key("Space");
  EXPECT_EQ(At(), "beta");
  V.Show(qvt::MakeLongNode(3));
  V.Key("Right");
  V.Key("Down");
  V.Key("Enter");
  EXPECT_EQ(V.Pos()->pHS, nullptr);
}

TEST_F(CursorTest, TheCursorIsDrawnInItsColoursWithABox) {
  ShowThreeLinks();
  pmtest::TdStartDrawLog();
  V.Key("Right");
  std::vector<pmtest::DrawCall> Log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  bool Text = false, Box = false, OldRestored = false;
  for (const auto &c : Log) {
    if (c.op == pmtest::DrawCall::Text && c.text == "beta" && c.fg == 6 && c.bg == 5)
      Text = true;
    if (c.op == pmtest::DrawCall::Box && c.control == DRO_OUTLINE && c.fg == 6)
      Box = true;
    if (c.op == pmtest::DrawCall::Text && c.text == "alpha" && c.fg == 6 && c.bg == -1)
      OldRestored = true;  // the old link is back in link colours
  }
  EXPECT_TRUE(Text);
  EXPECT_TRUE(Box);
  EXPECT_TRUE(OldRestored);
}

TEST_F(CursorTest, AClickMovesTheCursorToTheLinkUnderIt) {
  ShowThreeLinks();
  pmtest::TdClickCell(V.hwndClient, 4, 3);  // row 5 from 1 is cell row 4
  qvt::Idle();
  EXPECT_EQ(At(), "gamma");
  pmtest::TdClickCell(V.hwndClient, 1, 13);  // the cell just before "beta"
  qvt::Idle();
  EXPECT_EQ(At(), "beta");
  V.Key("Right");
  EXPECT_EQ(At(), "gamma");  // the shadow list moved with the click
  pmtest::TdClickCell(V.hwndClient, 0, 2);  // beside every link
  qvt::Idle();
  EXPECT_EQ(At(), "gamma");
}

TEST_F(CursorTest, AClickReachesALinkBelowLine65535) {
  qvt::NodeParts Parts;
  Parts.Lines.assign(70010, "text");
  Parts.Lines[70005 - 65536 - 1] = "go near";  // the row a 16-bit row would fold onto
  Parts.Lines[70000 - 1] = "go first";
  Parts.Lines[70005 - 1] = "go second";
  Parts.Links = {{70005 - 65536, 3, "near", ""}, {70000, 3, "first", ""}, {70005, 3, "second", ""}};
  V.Show(qvt::MakeNode(Parts));
  V.Pos()->CurRow = 69990;  // rows 69991 to 70009 (from 1) are shown
  WinInvalidateRect(V.hwndClient, nullptr, FALSE);
  qvt::Idle();
  ASSERT_EQ(At(), "first");  // the cursor keeps to the page
  pmtest::TdClickCell(V.hwndClient, 70005 - 69990 - 1, 4);
  qvt::Idle();
  EXPECT_EQ(At(), "second");
}

TEST_F(CursorTest, ADoubleClickBesideEveryLinkDoesNothing) {
  ShowThreeLinks();
  pmtest::TdClearShown();
  pmtest::TdClickCell(V.hwndClient, 0, 2, true);
  qvt::Idle();
  EXPECT_EQ(At(), "alpha");
  EXPECT_STREQ(V.Node()->FullNodeName, "Start");
  EXPECT_TRUE(pmtest::TdShown().empty());  // nothing was looked up
}

TEST_F(CursorTest, AClickOnTheFirstCharacterOfATopRowLink) {
  qvt::NodeParts Parts;
  Parts.Lines = {"go there now"};
  Parts.Links = {{1, 3, "there", ""}};
  V.Show(qvt::MakeNode(Parts));
  V.Pos()->pHS = nullptr;
  pmtest::TdClickCell(V.hwndClient, 0, 3);
  qvt::Idle();
  EXPECT_EQ(At(), "there");
}

// The text stands clear of the window's left edge: column 0 is drawn right of a blank strip, a
// click in that strip meets no link, and one just right of it meets the link in column 0.
TEST_F(CursorTest, TheMarginLeftOfTheTextHoldsNoCell) {
  qvt::NodeParts Parts;
  Parts.Lines = {"edge link", "", "then other"};
  Parts.Links = {{1, 0, "edge", ""}, {3, 5, "other", ""}};
  V.Show(qvt::MakeNode(Parts));
  V.Key("Right");
  ASSERT_EQ(At(), "other");
  const LONG Margin = TextMargin(V.pWinData->Ch.xChar);
  EXPECT_GE(Margin, 4);
  pmtest::TdStartDrawLog();
  WinInvalidateRect(V.hwndClient, nullptr, FALSE);
  qvt::Idle();
  const std::vector<pmtest::DrawCall> Log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  bool Edge = false;
  for (const pmtest::DrawCall &c : Log)
    if (c.op == pmtest::DrawCall::Text && c.text == "edge") {
      Edge = true;
      EXPECT_EQ(c.x, Margin);
      EXPECT_EQ(c.col, 0);
    }
  EXPECT_TRUE(Edge);
  const LONG yRow0 = V.pWinData->cyClient - 1 - V.pWinData->Ch.yChar / 2;
  for (LONG x = 0; x < Margin; x++)
    EXPECT_EQ(pmtest::TdPixel(V.hwndClient, x, yRow0), 0x000000u) << x;  // the background only
  pmtest::TdClick(V.hwndClient, Margin - 1, yRow0);
  qvt::Idle();
  EXPECT_EQ(At(), "other");
  pmtest::TdClick(V.hwndClient, Margin + 1, yRow0);
  qvt::Idle();
  EXPECT_EQ(At(), "edge");
}

}  // namespace
