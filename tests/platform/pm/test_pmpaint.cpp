// Painting: WM_PAINT with its update rectangle, clipping to it, drawing outside paint,
// scrolling that shifts the image and uncovers one strip, colours, text cells and boxes.
#include <gtest/gtest.h>

#include <functional>

#include "pmtestenv.h"

namespace {

// Extra drawing for a test, run by PainterProc between WinBeginPaint and WinEndPaint. Left empty,
// a paint is recorded but draws nothing.
std::function<void(HWND, HPS, const RECTL &)> gOnPaint;
std::vector<RECTL> gPaints;
// WM_PAINT and program messages in the order they were handled, so a test can compare whole
// sequences.
std::vector<ULONG> gOrder;

// Records every paint with its update rectangle. The begin and end pair is needed even when
// nothing is drawn: it marks the area as valid, and without it WM_PAINT would keep coming.
MRESULT EXPENTRY PainterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL r{0, 0, 0, 0};
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    gPaints.push_back(r);
    gOrder.push_back(WM_PAINT);
    if (gOnPaint) gOnPaint(hwnd, hps, r);
    WinEndPaint(hps);
    return nullptr;
  }
  // System messages are left out, since their number and order would break the exact comparison of
  // gOrder.
  if (msg >= WM_USER) gOrder.push_back(msg);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Provides a bare window of 100 by 100 pels, with no frame, and a presentation space of its own
// for drawing outside WM_PAINT. Drawing inside a paint uses the handle from WinBeginPaint instead.
class Paint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WinRegisterClass(pmt::gHab, "PaintProbe", PainterProc, 0, 0));
    gOnPaint = nullptr;
    hwnd = WinCreateWindow(HWND_DESKTOP, "PaintProbe", nullptr, 0, 0, 0, 100, 100, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(hwnd, 0u);
    hps = GpiCreatePS(pmt::gHab, WinOpenWindowDC(hwnd), nullptr, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(hps, 0u);
    // The first paint of the new window is worked off before the records are emptied, so each test
    // counts only the paints it causes.
    pmt::Idle();
    gPaints.clear();
    gOrder.clear();
  }
  void TearDown() override {
    gOnPaint = nullptr;
    // The presentation space draws on the window's device context, so it goes before the window.
    GpiDestroyPS(hps);
    WinDestroyWindow(hwnd);
  }
  // The right and top edges are not filled: Fill(0, 0, 100, 10, ...) covers y 0 to 9. A failed
  // ASSERT leaves only this helper; the test goes on.
  void Fill(LONG x0, LONG y0, LONG x1, LONG y1, LONG color) {
    RECTL r{x0, y0, x1, y1};
    ASSERT_TRUE(WinFillRect(hps, &r, color));
  }
  // Coordinates count from the bottom left, and the colour comes back as 0xRRGGBB.
  ULONG Pixel(LONG x, LONG y) { return pmtest::TdPixel(hwnd, x, y); }
  HWND hwnd = 0;
  HPS hps = 0;
};

bool SameRect(const RECTL &a, const RECTL &b) {
  return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

TEST_F(Paint, PaintComesOnlyWhenTheQueueIsEmptyWithTheUpdateRectangle) {
  RECTL r{10, 20, 30, 40};
  ASSERT_TRUE(WinInvalidateRect(hwnd, &r, FALSE));
  WinPostMsg(hwnd, WM_USER + 5, nullptr, nullptr);
  pmt::Idle();
  // The message was posted after the window became invalid, yet it is handled first, because
  // WM_PAINT waits until no posted message is left.
  ASSERT_EQ(gOrder, (std::vector<ULONG>{WM_USER + 5, WM_PAINT}));
  ASSERT_EQ(gPaints.size(), 1u);
  EXPECT_TRUE(SameRect(gPaints[0], r));
  // Two invalid pieces make one paint of their bounding rectangle.
  RECTL a{0, 0, 10, 10}, b{50, 60, 70, 80};
  WinInvalidateRect(hwnd, &a, FALSE);
  WinInvalidateRect(hwnd, &b, FALSE);
  pmt::Idle();
  ASSERT_EQ(gPaints.size(), 2u);
  EXPECT_TRUE(SameRect(gPaints[1], (RECTL{0, 0, 70, 80})));
}

TEST_F(Paint, DrawingInsidePaintIsClippedToTheUpdateRegion) {
  Fill(0, 0, 100, 100, CLR_WHITE);
  gOnPaint = [](HWND, HPS ps, const RECTL &) {
    // The fill asks for the whole window, but only x and y from 10 to 19 may turn red. The checks
    // look inside, to the right and below.
    RECTL all{0, 0, 100, 100};
    WinFillRect(ps, &all, CLR_RED);
  };
  RECTL r{10, 10, 20, 20};
  WinInvalidateRect(hwnd, &r, FALSE);
  pmt::Idle();
  EXPECT_EQ(Pixel(15, 15), 0xFF0000u);
  EXPECT_EQ(Pixel(25, 15), 0xFFFFFFu);
  EXPECT_EQ(Pixel(15, 5), 0xFFFFFFu);
}

TEST_F(Paint, UpdateWindowPaintsAtOnce) {
  RECTL r{0, 0, 5, 5};
  WinInvalidateRect(hwnd, &r, FALSE);
  // No Idle comes before the count: the paint has to be done by the time this call returns.
  ASSERT_TRUE(WinUpdateWindow(hwnd));
  EXPECT_EQ(gPaints.size(), 1u);
  pmt::Idle();
  EXPECT_EQ(gPaints.size(), 1u);  // nothing left to paint
}

TEST_F(Paint, ScrollShiftsTheImageAndInvalidatesOnlyTheUncoveredStrip) {
  // Bands of 10 pels: black at y 0-9, red at 10-19, the rest white.
  Fill(0, 0, 100, 100, CLR_WHITE);
  Fill(0, 0, 100, 10, CLR_BLACK);
  Fill(0, 10, 100, 20, CLR_RED);
  RECTL update{0, 0, 0, 0};
  // Contents up by 10 pels, as a line scroll down does.
  LONG kind = WinScrollWindow(hwnd, 0, 10, nullptr, nullptr, NULLHANDLE, &update, SW_INVALIDATERGN);
  EXPECT_EQ(kind, 2);
  EXPECT_TRUE(SameRect(update, (RECTL{0, 0, 100, 10})));
  EXPECT_EQ(Pixel(50, 15), 0x000000u);  // black moved up into 10-19
  EXPECT_EQ(Pixel(50, 25), 0xFF0000u);  // red moved up into 20-29
  EXPECT_EQ(Pixel(50, 35), 0xFFFFFFu);
  pmt::Idle();
  ASSERT_EQ(gPaints.size(), 1u);
  EXPECT_TRUE(SameRect(gPaints[0], (RECTL{0, 0, 100, 10})));
  // Down and sideways: the strip at the top, then the one at the left.
  WinScrollWindow(hwnd, 0, -10, nullptr, nullptr, NULLHANDLE, &update, SW_INVALIDATERGN);
  EXPECT_TRUE(SameRect(update, (RECTL{0, 90, 100, 100})));
  WinScrollWindow(hwnd, 7, 0, nullptr, nullptr, NULLHANDLE, &update, SW_INVALIDATERGN);
  EXPECT_TRUE(SameRect(update, (RECTL{0, 0, 7, 100})));
}

TEST_F(Paint, ColourIndicesUseTheSixteenColourPalette) {
  struct Case {
    LONG index;
    ULONG rgb;
  };
  const Case cases[] = {
      {CLR_BLACK, 0x000000},     {CLR_WHITE, 0xFFFFFF},    {CLR_BLUE, 0x0000FF},     {CLR_RED, 0xFF0000},
      {CLR_PINK, 0xFF00FF},      {CLR_GREEN, 0x00FF00},    {CLR_CYAN, 0x00FFFF},     {CLR_YELLOW, 0xFFFF00},
      {CLR_DARKGRAY, 0x808080},  {CLR_DARKBLUE, 0x000080}, {CLR_DARKRED, 0x800000},  {CLR_DARKPINK, 0x800080},
      {CLR_DARKGREEN, 0x008000}, {CLR_DARKCYAN, 0x008080}, {CLR_BROWN, 0x808000},    {CLR_PALEGRAY, 0xC0C0C0},
  };
  for (const Case &c : cases) {
    // Each index is checked both as drawn and as queried, so the two paths cannot drift apart.
    Fill(0, 0, 10, 10, c.index);
    EXPECT_EQ(Pixel(5, 5), c.rgb) << "index " << c.index;
    EXPECT_EQ(GpiQueryRGBColorOfIndex(c.index), c.rgb) << "index " << c.index;
  }
}

TEST_F(Paint, TextIsDrawnCellByCellWithTheBackgroundFilledUnderOverpaint) {
  Fill(0, 0, 100, 100, CLR_WHITE);
  FONTMETRICS fm;
  ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof(fm), &fm));
  ASSERT_GT(fm.lAveCharWidth, 0);
  GpiSetColor(hps, CLR_BLUE);
  GpiSetBackColor(hps, CLR_YELLOW);
  GpiSetBackMix(hps, BM_OVERPAINT);
  pmtest::TdStartDrawLog();
  // The point is the baseline, not the cell's corner. With a line height of 16 and a descender of
  // 4, say, the top row covers y 84 to 99 and the baseline is at 100 - 16 + 4 = 88.
  POINTL at{0, 100 - fm.lMaxBaselineExt + fm.lMaxDescender};  // top row
  ASSERT_EQ(GpiCharStringAt(hps, &at, 3, "i W"), GPI_OK);
  std::vector<pmtest::DrawCall> log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, "i W");
  EXPECT_EQ(log[0].row, 0);
  EXPECT_EQ(log[0].col, 0);
  EXPECT_EQ(log[0].cells, 3);
  EXPECT_EQ(log[0].fg, CLR_BLUE);
  EXPECT_EQ(log[0].bg, CLR_YELLOW);
  EXPECT_FALSE(log[0].inPaint);
  // The blank middle cell is all background; right of the third cell nothing was touched.
  LONG midX = fm.lAveCharWidth + fm.lAveCharWidth / 2;
  EXPECT_EQ(Pixel(midX, 100 - fm.lMaxBaselineExt / 2), 0xFFFF00u);
  EXPECT_EQ(Pixel(3 * fm.lAveCharWidth + 1, 100 - fm.lMaxBaselineExt / 2), 0xFFFFFFu);
  EXPECT_EQ(Pixel(midX, 100 - fm.lMaxBaselineExt - 1), 0xFFFFFFu);  // the row below
  // Some pel of the third cell has the text colour.
  bool blue = false;
  // Where the strokes of the W fall depends on the font, so the whole cell is searched.
  for (LONG x = 2 * fm.lAveCharWidth; x < 3 * fm.lAveCharWidth; ++x)
    for (LONG y = 100 - fm.lMaxBaselineExt; y < 100; ++y) blue = blue || Pixel(x, y) == 0x0000FFu;
  EXPECT_TRUE(blue);
  // Without overpaint only glyphs are drawn.
  Fill(0, 0, 100, 100, CLR_WHITE);
  GpiSetBackMix(hps, BM_LEAVEALONE);
  GpiCharStringAt(hps, &at, 3, "i W");
  EXPECT_EQ(Pixel(midX, 100 - fm.lMaxBaselineExt / 2), 0xFFFFFFu);
}

TEST_F(Paint, CodePage850BytesAndUtf8TakeOneCellPerCharacter) {
  pmtest::TdStartDrawLog();
  POINTL at{0, 50};
  GpiCharStringAt(hps, &at, 5, "caf\xC3\xA9");   // UTF-8: four characters
  // 0x82 cannot start a UTF-8 character, so the string is read as code page 850, where it is the
  // same letter as the two bytes C3 A9 above. The log holds UTF-8 in both cases.
  GpiCharStringAt(hps, &at, 4, "caf\x82");       // code page 850: four characters
  std::vector<pmtest::DrawCall> log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].cells, 4);
  EXPECT_EQ(log[1].cells, 4);
  EXPECT_EQ(log[1].text, "caf\xC3\xA9");
}

TEST_F(Paint, BoxesAreOutlinedWithRoundedCornersOrFilled) {
  Fill(0, 0, 100, 100, CLR_WHITE);
  GpiSetColor(hps, CLR_RED);
  POINTL from{10, 10}, to{60, 40};
  GpiMove(hps, &from);
  // The box runs from the current position to the given corner, and the last two arguments round
  // its corners. Unlike WinFillRect it includes the far edges, so x 60 and y 40 are drawn.
  ASSERT_EQ(GpiBox(hps, DRO_OUTLINE, &to, 10, 10), GPI_OK);
  EXPECT_EQ(Pixel(35, 10), 0xFF0000u);   // bottom edge
  EXPECT_EQ(Pixel(35, 40), 0xFF0000u);   // top edge (corner inclusive)
  EXPECT_EQ(Pixel(10, 25), 0xFF0000u);   // left edge
  EXPECT_EQ(Pixel(60, 25), 0xFF0000u);   // right edge
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFu);   // the corner is rounded off
  EXPECT_EQ(Pixel(35, 25), 0xFFFFFFu);   // inside stays
  GpiSetColor(hps, CLR_GREEN);
  POINTL a{70, 70}, b{80, 80};
  GpiMove(hps, &a);
  // With no rounding the corners are filled too. From 70 to 80 inclusive is 11 pels, and 81 is the
  // first one outside.
  GpiBox(hps, DRO_FILL, &b, 0, 0);
  EXPECT_EQ(Pixel(70, 70), 0x00FF00u);
  EXPECT_EQ(Pixel(80, 80), 0x00FF00u);
  EXPECT_EQ(Pixel(81, 80), 0xFFFFFFu);
}

TEST_F(Paint, DrawingLogTellsPaintFromOutsidePaint) {
  gOnPaint = [](HWND, HPS ps, const RECTL &) {
    POINTL at{0, 10};
    GpiCharStringAt(ps, &at, 2, "in");
  };
  pmtest::TdStartDrawLog();
  POINTL at{0, 10};
  // This call comes before the window is invalidated, so "out" is logged first; "in" follows when
  // Idle delivers the paint. Text and position do not matter to the flag, only whether a paint is
  // in progress.
  GpiCharStringAt(hps, &at, 3, "out");
  WinInvalidateRect(hwnd, nullptr, FALSE);
  pmt::Idle();
  std::vector<pmtest::DrawCall> log = pmtest::TdTakeDrawLog();
  pmtest::TdStopDrawLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "out");
  EXPECT_FALSE(log[0].inPaint);
  EXPECT_EQ(log[1].text, "in");
  EXPECT_TRUE(log[1].inPaint);
}

TEST_F(Paint, BadHandlesAndParametersFailCleanly) {
  // Bad arguments must come back as each call's own failure value: GPI_ERROR, FALSE or 0.
  EXPECT_EQ(GpiCharStringAt(0x12345, nullptr, 1, "x"), GPI_ERROR);
  POINTL at{0, 0};
  EXPECT_EQ(GpiCharStringAt(hps, &at, -1, "x"), GPI_ERROR);
  EXPECT_EQ(GpiCharStringAt(hps, &at, 3, nullptr), GPI_ERROR);
  EXPECT_FALSE(WinFillRect(hps, nullptr, CLR_RED));
  EXPECT_EQ(WinBeginPaint(0x7FFFFFF0, NULLHANDLE, nullptr), 0u);
  EXPECT_EQ(WinScrollWindow(0x7FFFFFF0, 0, 1, nullptr, nullptr, NULLHANDLE, nullptr, 0), 0);
  // Drawing far outside the window is simply clipped away.
  POINTL far{-100000, 100000};
  // Being wholly clipped counts as success, so callers need not test positions before drawing.
  EXPECT_EQ(GpiCharStringAt(hps, &far, 4, "gone"), GPI_OK);
}

}  // namespace
