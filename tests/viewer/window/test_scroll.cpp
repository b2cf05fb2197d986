// Scrolling by line, page and slider, vertically and horizontally, and very long nodes.
#include <gtest/gtest.h>

#include "viewer/window/fonts.h"
#include "viewer/window/scrolling.h"
#include "viewer/window/menuids.h"
#include "viewertest.h"

namespace {

// Scrolls a headless viewer of 19 rows by 80 columns and checks where its top line and first
// column end up. Tests show a node, scroll it through messages, keys, menu commands or the bar
// itself, and read the position back from V.Pos(); the input helpers run the message queue until
// idle, so the result can be read at once. The expected numbers rest on one rule: the last top
// line is the line count less 19, or 0 for shorter nodes, and the columns follow the same rule
// with LongestLine and 80. The slider mapping is tested as plain functions, without a window.
class Scroll : public ::testing::Test {
 protected:
  void SetUp() override {
    V = qvt::OpenViewer();
    V.FixedGrid(19, 80);
    // The expected positions below are worked out for this grid. A failed ASSERT here skips the
    // test body, while TearDown still closes the window.
    ASSERT_EQ(V.pWinData->NumScreenRows, 19);
    ASSERT_EQ(V.pWinData->NumScreenCols, 80);
  }
  void TearDown() override { V.Close(); }
  // The second parameter carries the slider position in its low half and the command in its high
  // half. The message goes straight to the client window, so the bar takes no part in starting the
  // scroll.
  void VCmd(USHORT usCmd, USHORT usPos = 0) {
    V.Send(WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(usPos, usCmd));
  }
  void HCmd(USHORT usCmd, USHORT usPos = 0) {
    V.Send(WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL), MPFROM2SHORT(usPos, usCmd));
  }
  ULONG Row() const { return V.Pos()->CurRow; }
  qvt::Viewer V;
};

TEST_F(Scroll, PageDownStopsAtTheLastFullPage) {
  V.Show(qvt::MakeLongNode(100));
  std::vector<ULONG> Rows;
  for (int i = 0; i < 7; i++) {
    VCmd(SB_PAGEDOWN);
    Rows.push_back(Row());
  }
  // The fifth page would reach 76 + 19 = 95, but the last full page starts at 100 - 19 = 81, where
  // further pages stay.
  EXPECT_EQ(Rows, (std::vector<ULONG>{19, 38, 57, 76, 81, 81, 81}));
  EXPECT_EQ(pmtest::TdScrollBarPos(V.pWinData->hwndVScroll), 81);
}

TEST_F(Scroll, PageKeysScrollAPageAndAltArrowsALine) {
  V.Show(qvt::MakeLongNode(100));
  V.Key("PageDown");
  EXPECT_EQ(Row(), 19u);
  V.Key("Alt+Down");
  EXPECT_EQ(Row(), 20u);
  V.Key("Alt+Up");
  V.Key("Alt+Up");
  EXPECT_EQ(Row(), 18u);
  V.Key("PageUp");
  // A page up from 18 must stop at 0. The row is unsigned, so 18 - 19 would otherwise wrap to a
  // huge number.
  EXPECT_EQ(Row(), 0u);
  EXPECT_EQ(V.Pos()->CurCol, 0u);  // Ctrl only turns the page keys sideways
}

TEST_F(Scroll, PageUpGoesBackToTheTop) {
  V.Show(qvt::MakeLongNode(100));
  V.Pos()->CurRow = 30;
  VCmd(SB_PAGEUP);
  EXPECT_EQ(Row(), 11u);
  VCmd(SB_PAGEUP);
  EXPECT_EQ(Row(), 0u);
}

TEST_F(Scroll, LineScrollsStayInsideTheNode) {
  V.Show(qvt::MakeLongNode(100));
  VCmd(SB_LINEUP);
  EXPECT_EQ(Row(), 0u);
  VCmd(SB_LINEDOWN);
  EXPECT_EQ(Row(), 1u);
  V.Pos()->CurRow = 81;
  VCmd(SB_LINEDOWN);
  EXPECT_EQ(Row(), 81u);
  VCmd(SB_LINEUP);
  EXPECT_EQ(Row(), 80u);
}

TEST_F(Scroll, ShortNodesDoNotScroll) {
  // Five lines less 19 rows is below zero, so the limit has to be taken as 0.
  V.Show(qvt::MakeLongNode(5));
  VCmd(SB_LINEDOWN);
  EXPECT_EQ(Row(), 0u);
  VCmd(SB_PAGEDOWN);
  EXPECT_EQ(Row(), 0u);
}

TEST_F(Scroll, ALineScrollShiftsTheImageAndPaintsOneStrip) {
  V.Show(qvt::MakeLongNode(100));
  // Logging starts after Show(), which keeps the node's first paint out of the counts below.
  pmtest::TdStartDrawLog();
  VCmd(SB_LINEDOWN);
  std::vector<pmtest::DrawCall> Log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  int Scrolls = 0;
  std::vector<std::string> Texts;
  for (const auto &c : Log) {
    if (c.op == pmtest::DrawCall::Scroll) {
      Scrolls++;
      EXPECT_EQ(c.vround, V.pWinData->Ch.yChar);  // image moved up one row
    }
    if (c.op == pmtest::DrawCall::Text && c.inPaint)
      Texts.push_back(c.text);
  }
  EXPECT_EQ(Scrolls, 1);
  ASSERT_FALSE(Texts.empty());
  for (const std::string &t : Texts)  // only the rows of the uncovered strip are painted
    EXPECT_TRUE(t == "line 19" || t == "line 18") << t;
}

TEST_F(Scroll, TheSliderSetsTheTopLine) {
  V.Show(qvt::MakeLongNode(100));
  VCmd(SB_SLIDERPOSITION, 40);
  EXPECT_EQ(Row(), 40u);
  VCmd(SB_SLIDERTRACK, 60);  // dragging does not scroll
  EXPECT_EQ(Row(), 40u);
}

TEST_F(Scroll, TheBarsThemselvesScroll) {
  V.Show(qvt::MakeLongNode(100));
  HWND hwndBar = V.pWinData->hwndVScroll;
  // Unlike VCmd(), this acts on the bar window, so it also covers the way from the bar to the
  // client.
  pmtest::TdScrollBarAction(hwndBar, SB_LINEDOWN);
  qvt::Idle();
  EXPECT_EQ(Row(), 1u);
  pmtest::TdScrollBarAction(hwndBar, SB_PAGEDOWN);
  qvt::Idle();
  EXPECT_EQ(Row(), 20u);
  pmtest::TdScrollBarDrag(hwndBar, {30, 50, 60});  // only the release scrolls
  qvt::Idle();
  EXPECT_EQ(Row(), 60u);
  EXPECT_EQ(pmtest::TdScrollBarPos(hwndBar), 60);
  LONG First = 0, Last = 0, Visible = 0, Total = 0;
  pmtest::TdScrollBarRange(hwndBar, &First, &Last, &Visible, &Total);
  EXPECT_EQ(First, 0);
  // The range ends at the last top line, 100 - 19, and not at the last line of the node.
  EXPECT_EQ(Last, 81);
  EXPECT_EQ(Visible, 19);
  EXPECT_EQ(Total, 100);
}

TEST_F(Scroll, HorizontalPagesAndLines) {
  qvt::NodeParts Parts;
  Parts.Lines = {std::string(70, 'x')};
  V.Show(qvt::MakeNode(Parts));
  HCmd(SB_PAGERIGHT);
  EXPECT_EQ(V.Pos()->CurCol, 0u);  // lines shorter than the window
  V.Key("Alt+Left");
  EXPECT_EQ(V.Pos()->CurCol, 0u);
  // LongestLine 201 less 80 columns gives 121 as the last first column. The second page right
  // would reach 160 and is cut to that.
  Parts.Lines = {std::string(200, 'y')};
  V.Show(qvt::MakeNode(Parts));  // LongestLine 201
  HCmd(SB_PAGERIGHT);
  EXPECT_EQ(V.Pos()->CurCol, 80u);
  HCmd(SB_PAGERIGHT);
  EXPECT_EQ(V.Pos()->CurCol, 121u);
  V.Key("Alt+Right");
  EXPECT_EQ(V.Pos()->CurCol, 121u);
  V.Key("Alt+Left");
  EXPECT_EQ(V.Pos()->CurCol, 120u);
  V.Key("Ctrl+PageUp");
  EXPECT_EQ(V.Pos()->CurCol, 40u);
  V.Key("Ctrl+PageDown");
  EXPECT_EQ(V.Pos()->CurCol, 120u);
}

// A column scrolled in either way leaves the text margin blank: only the cells move.
TEST_F(Scroll, AColumnScrollKeepsTheMarginBlank) {
  qvt::NodeParts Parts;
  Parts.Lines = {std::string(200, '#')};
  V.Show(qvt::MakeNode(Parts));
  const LONG Margin = TextMargin(V.pWinData->Ch.xChar), yChar = V.pWinData->Ch.yChar;
  const LONG yTop = V.pWinData->cyClient - 1;
  // Two steps right and one left cover both directions and end at column 1.
  for (const char *Key : {"Alt+Right", "Alt+Right", "Alt+Left"}) {
    SCOPED_TRACE(Key);
    V.Key(Key);
    for (LONG x = 0; x < Margin; x++)
      for (LONG y = yTop; y > yTop - yChar; y--) ASSERT_EQ(pmtest::TdPixel(V.hwndClient, x, y), 0x000000u) << x << " " << y;
  }
  EXPECT_EQ(V.Pos()->CurCol, 1u);
}

TEST_F(Scroll, BottomAndTop) {
  V.Show(qvt::MakeLongNode(10));
  V.Command(IDM_BOTTOM);
  EXPECT_EQ(Row(), 0u);
  V.Show(qvt::MakeLongNode(100));
  V.Command(IDM_BOTTOM);
  EXPECT_EQ(Row(), 81u);
  EXPECT_EQ(pmtest::TdScrollBarPos(V.pWinData->hwndVScroll), 81);
  V.Key("Ctrl+T");
  EXPECT_EQ(Row(), 0u);
  V.Key("Ctrl+B");
  EXPECT_EQ(Row(), 81u);
}

TEST_F(Scroll, NodesBeyond32767LinesScrollAndPaint) {
  // This is more than a signed 16-bit bar position can hold, so the slider has to be a scaled form
  // of the row.
  const ULONG Lines = 70000;
  V.Show(qvt::MakeLongNode(Lines));
  V.Command(IDM_BOTTOM);
  EXPECT_EQ(Row(), Lines - 19);
  LONG First = 0, Last = 0, Visible = 0, Total = 0;
  pmtest::TdScrollBarRange(V.pWinData->hwndVScroll, &First, &Last, &Visible, &Total);
  EXPECT_GE(First, 0);
  EXPECT_LE(Last, 32767);
  LONG Pos = pmtest::TdScrollBarPos(V.pWinData->hwndVScroll);
  EXPECT_EQ(Pos, Last);
  VCmd(SB_LINEUP);
  // A line scroll must count from the exact row. Worked back from the slider it would be too
  // coarse, as one slider step stands for about two lines here.
  EXPECT_EQ(Row(), Lines - 20);
  VCmd(SB_SLIDERPOSITION, 16384);  // about the middle
  EXPECT_NEAR(static_cast<double>(Row()), (Lines - 19) / 2.0, 3.0);
  // A top line above 32767 shows that the painter does not narrow the row to a signed 16-bit
  // value.
  V.Pos()->CurRow = 40000;
  pmtest::TdStartDrawLog();
  WinInvalidateRect(V.hwndClient, nullptr, FALSE);
  qvt::Idle();
  std::vector<pmtest::DrawCall> Log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  bool TopRowDrawn = false;
  for (const auto &c : Log)
    if (c.op == pmtest::DrawCall::Text && c.row == 0 && c.text == "line 40000")
      TopRowDrawn = true;
  EXPECT_TRUE(TopRowDrawn);
}

TEST(SliderMapping, IdentityUpToTheLimitAndProportionalBeyond) {
  EXPECT_EQ(SliderFromPos(81, 81), 81);
  EXPECT_EQ(PosFromSlider(40, 81), 40u);
  // A slider value past the end is cut to the last position.
  EXPECT_EQ(PosFromSlider(90, 81), 81u);
  EXPECT_EQ(SliderFromPos(0, 70000), 0);
  EXPECT_EQ(SliderFromPos(70000, 70000), SliderMax);
  EXPECT_EQ(PosFromSlider(static_cast<USHORT>(SliderMax), 70000), 70000u);
  // The bar has fewer steps than there are positions, so several positions share a step and the
  // way back can miss by a few.
  for (ULONG Pos : {1u, 12345u, 35000u, 69999u})  // every position survives the round trip closely
    EXPECT_NEAR(static_cast<double>(PosFromSlider(SliderFromPos(Pos, 70000), 70000)), Pos, 3.0);
}

}  // namespace
