// Painting: the rows a rectangle touches, plain text, links and highlights in their colours.
#include <gtest/gtest.h>

#include "viewer/window/fonts.h"
#include "viewer/window/paint.h"
#include "viewertest.h"

namespace {

using pmtest::DrawCall;

// Paints a test node in a headless viewer and checks the recorded drawing calls for text, position
// and colours. A test shows a node, may move the top line or first column directly in V.Pos(),
// then lets Repaint() collect a log of one full repaint and Texts() narrow it to the text drawn
// while painting. Node rows and columns are thus compared with window rows and columns, counted
// from the first ones shown. The row rectangle test calls DisplayText itself and reads the raw log
// instead.
class Paint : public qvt::ViewerTest<19, 80> {
 protected:
  // Invalidating merely marks the window. Idle() has to run the queue before the log is taken, or
  // the paint would be missing from it.
  std::vector<DrawCall> Repaint() {
    pmtest::TdStartDrawLog();
    WinInvalidateRect(V.hwndClient, nullptr, FALSE);
    qvt::Idle();
    std::vector<DrawCall> Log = pmtest::TdTakeDrawLog();
    pmtest::TdStopDrawLog();
    return Log;
  }
  // The pointers refer to elements of Log, so the caller must keep that vector alive and unchanged
  // while it uses them.
  static std::vector<const DrawCall *> Texts(const std::vector<DrawCall> &Log) {
    std::vector<const DrawCall *> Out;
    for (const DrawCall &c : Log)
      if (c.op == DrawCall::Text && c.inPaint)
        Out.push_back(&c);
    return Out;
  }
};

TEST_F(Paint, AWholeWindowDrawsEveryVisibleRow) {
  V.Show(qvt::MakeLongNode(100));
  V.Pos()->CurRow = 10;
  std::vector<DrawCall> Log = Repaint();
  std::vector<const DrawCall *> T = Texts(Log);
  ASSERT_EQ(T.size(), 19u);  // lines 10 to 28, the last partly visible
  for (size_t k = 0; k < T.size(); k++) {
    EXPECT_EQ(T[k]->text, "line " + std::to_string(10 + k));
    EXPECT_EQ(T[k]->row, static_cast<LONG>(k));
    EXPECT_EQ(T[k]->col, 0);
    EXPECT_EQ(T[k]->fg, 5);   // light cyan on black
    EXPECT_EQ(T[k]->bg, -1);
    EXPECT_EQ(T[k]->mix, BM_OVERPAINT);
  }
}

TEST_F(Paint, AShortNodeLeavesTheRowsBelowInBackground) {
  V.Show(qvt::MakeLongNode(5));
  std::vector<DrawCall> Log = Repaint();
  std::vector<const DrawCall *> T = Texts(Log);
  ASSERT_EQ(T.size(), 5u);
  EXPECT_EQ(T.back()->text, "line 4");
  EXPECT_EQ(pmtest::TdPixel(V.hwndClient, 2, 2), 0x000000u);  // black background at the bottom
}

TEST_F(Paint, LinksAndHighlightsInTheirColours) {
  qvt::NodeParts Parts;
  Parts.Lines = {"see Intro now", "a Note here"};
  Parts.Links = {{1, 4, "Intro", ";;N1"}};
  Parts.Highlights = {{2, 2, "Note", ""}};
  V.Show(qvt::MakeNode(Parts));
  V.Pos()->pHS = nullptr;  // keep the cursor out of the picture
  std::vector<DrawCall> Log = Repaint();
  std::vector<const DrawCall *> T = Texts(Log);
  bool Link = false, High = false;
  for (const DrawCall *c : T) {
    // The hidden part is not drawn; the cursor may draw the link again in its own colours.
    if (c->text == "Intro" && c->fg == 6 && c->bg == -1 && c->row == 0 && c->col == 4)
      Link = true;
    if (c->text == "Note" && c->fg == -2 && c->bg == -1 && c->row == 1 && c->col == 2)
      High = true;
    EXPECT_NE(c->text, "Intro;;N1");
  }
  EXPECT_TRUE(Link);
  EXPECT_TRUE(High);
}

TEST_F(Paint, ColumnsLeftOfTheWindowAreNotDrawn) {
  qvt::NodeParts Parts;
  Parts.Lines = {"0123456789LINKxyz", "short"};
  // LINK covers columns 10 to 13. With CurCol at 12 its first two cells are cut off, leaving NK at
  // window column 0.
  Parts.Links = {{1, 10, "LINK", ""}};
  V.Show(qvt::MakeNode(Parts));
  V.Pos()->pHS = nullptr;
  V.Pos()->CurCol = 12;
  std::vector<DrawCall> Log = Repaint();
  std::vector<const DrawCall *> T = Texts(Log);
  bool Plain = false, Link = false;
  for (const DrawCall *c : T) {
    EXPECT_NE(c->text, "short");  // CurCol beyond the line: background only
    // The rest of the line is expected as one plain string that includes the link's cells; the
    // link's visible part comes as a text call of its own.
    if (c->text == "NKxyz")
      Plain = true;
    EXPECT_NE(c->text, "LINK");  // its first 2 cells lie left of the window's first column
    if (c->text == "NK") {
      Link = true;
      EXPECT_EQ(c->col, 0);
    }
    EXPECT_GE(c->x, TextMargin(V.pWinData->Ch.xChar)) << c->text;  // nothing in the margin
  }
  EXPECT_TRUE(Plain);
  EXPECT_TRUE(Link);
}

TEST_F(Paint, OnlyTheColumnsShownAreDrawn) {
  qvt::NodeParts Parts;
  Parts.Lines = {std::string(300, 'w')};
  V.Show(qvt::MakeNode(Parts));
  std::vector<DrawCall> Log = Repaint();
  std::vector<const DrawCall *> T = Texts(Log);
  ASSERT_EQ(T.size(), 1u);
  EXPECT_GE(T[0]->cells, 80);  // every column of the window, a partly shown one included
  EXPECT_LE(T[0]->cells, 82);
}

TEST_F(Paint, ColumnsCountCharactersNotBytes) {
  qvt::NodeParts Parts;
  // The line has 8 characters in 11 bytes. Skipping 2 columns leaves 6 characters, while skipping
  // 2 bytes would start at the t.
  Parts.Lines = {"\xC3\xA9t\xC3\xA9 caf\xC3\xA9"};  // UTF-8: e-acute counts as one column
  V.Show(qvt::MakeNode(Parts));
  V.Pos()->CurCol = 2;
  std::vector<DrawCall> Log = Repaint();
  std::vector<const DrawCall *> T = Texts(Log);
  ASSERT_EQ(T.size(), 1u);
  EXPECT_EQ(T[0]->text, "\xC3\xA9 caf\xC3\xA9");
  EXPECT_EQ(T[0]->cells, 6);
}

TEST_F(Paint, ARowRectangleRedrawsOneRow) {
  V.Show(qvt::MakeLongNode(30));
  RECTL Client;
  WinQueryWindowRect(V.hwndClient, &Client);
  const LONG yChar = V.pWinData->Ch.yChar;
  // Bottom and top are the same y, one pixel above the lower edge of row 3. With a row height of
  // 16 and a client height of 289, row 3 covers y 225 to 240 and the rectangle lies at 226.
  RECTL Row3 = {0, Client.yTop - 4 * yChar + 1, 100, Client.yTop - 4 * yChar + 1};
  pmtest::TdStartDrawLog();
  DisplayText(V.pWinData->hps, V.hwndClient, Row3, V.pWinData, V.Node());
  std::vector<DrawCall> Log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  std::vector<std::string> Drawn;
  // Painting is bypassed here, so the loop takes text calls without the inPaint test that Texts()
  // makes.
  for (const DrawCall &c : Log)
    if (c.op == DrawCall::Text)
      Drawn.push_back(c.text);
  EXPECT_EQ(Drawn, std::vector<std::string>{"line 3"});
}

TEST_F(Paint, NullLinesAndEmptyNodesDrawNothing) {
  NODEOBJECT *p = qvt::MakeLongNode(3);
  free(p->pLinePtrs[2]);
  // MaxLines stays 3, so the painter still meets this entry and has to skip it. Clearing it also
  // leaves no pointer to the freed text.
  p->pLinePtrs[2] = nullptr;
  V.Show(p);
  std::vector<DrawCall> Log = Repaint();
  EXPECT_EQ(Texts(Log).size(), 2u);
  qvt::NodeParts Empty;
  V.Show(qvt::MakeNode(Empty));
  Log = Repaint();
  EXPECT_TRUE(Texts(Log).empty());
}

}  // namespace
