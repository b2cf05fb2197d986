// scrolling.cpp - the scroll bars' commands, from the bars themselves, the keys and action codes.
//
// A line scroll shifts the pels already shown and repaints only the uncovered strip at once; a
// page or slider scroll repaints the whole window on the next paint.
#include "viewer/window/scrolling.h"

#include <cstdint>

#include "viewer/window/fonts.h"
#include "viewer/window/keyboard.h"

namespace {

ULONG RangeOf(ULONG Visible, ULONG Total) { return Total > Visible ? Total - Visible : 0; }

// Largest first line that still fills the window (0 when the node is shorter than the window).
ULONG LastStart(ULONG Visible, ULONG Total) { return Visible > Total ? 0 : Total - Visible; }

USHORT Scaled(ULONG Value, ULONG Total) {
  if (Total <= SliderMax)
    return static_cast<USHORT>(Value);
  return static_cast<USHORT>(static_cast<std::uint64_t>(Value) * SliderMax / Total);
}

}  // namespace

USHORT SliderFromPos(ULONG Pos, ULONG Range) {
  if (Pos > Range)
    Pos = Range;
  return Scaled(Pos, Range);
}

ULONG PosFromSlider(USHORT Slider, ULONG Range) {
  if (Range <= SliderMax)
    return Slider < Range ? Slider : Range;
  std::uint64_t Pos = (static_cast<std::uint64_t>(Slider) * Range + SliderMax / 2) / SliderMax;
  return Pos < Range ? static_cast<ULONG>(Pos) : Range;
}

void SetScrollBar(HWND hwndBar, ULONG Pos, ULONG Visible, ULONG Total) {
  if (!hwndBar)
    return;
  ULONG Range = RangeOf(Visible, Total);
  ULONG Big = Visible > Total ? Visible : Total;
  WinSendMsg(hwndBar, SBM_SETTHUMBSIZE, MPFROM2SHORT(Scaled(Visible, Big), Scaled(Total, Big)), 0);
  WinSendMsg(hwndBar, SBM_SETSCROLLBAR, MPFROMSHORT(SliderFromPos(Pos, Range)),
             MPFROM2SHORT(0, SliderFromPos(Range, Range)));
}

void SetSliderPos(HWND hwndBar, ULONG Pos, ULONG Visible, ULONG Total) {
  if (hwndBar)
    WinPostMsg(hwndBar, SBM_SETPOS, MPFROMSHORT(SliderFromPos(Pos, RangeOf(Visible, Total))), 0);
}

namespace {

// One direction of scrolling: the first shown line (or column), the lines shown and the lines
// there are, the cell size in that direction and the bar that shows it.
struct Axis {
  ULONG *pPos;
  ULONG Visible;
  ULONG Total;
  LONG Cell;
  HWND hwndBar;
  bool Vertical;  // pages repaint only when they moved; the horizontal ones always do
  LONG Margin;    // pels before the first cell, which stay where they are (the text margin)
};

// Shifts the shown pels by one cell: Back moves the contents down (or right).
void ShiftImage(HWND hwnd, const Axis &A, bool Back) {
  const LONG d = Back ? -A.Cell : A.Cell;
  if (A.Vertical) {
    WinScrollWindow(hwnd, 0, d, nullptr, nullptr, 0, nullptr, SW_INVALIDATERGN);
    return;
  }
  RECTL Cells = {};
  WinQueryWindowRect(hwnd, &Cells);
  Cells.xLeft += A.Margin;
  WinScrollWindow(hwnd, -d, 0, &Cells, nullptr, 0, nullptr, SW_INVALIDATERGN);
}

void LineScroll(HWND hwnd, const Axis &A, ULONG New, bool Shifted, bool Back) {
  *A.pPos = New;
  if (Shifted)
    ShiftImage(hwnd, A, Back);
  SetSliderPos(A.hwndBar, New, A.Visible, A.Total);
  WinUpdateWindow(hwnd);
}

void PageScroll(HWND hwnd, const Axis &A, ULONG New) {
  const bool Moved = New != *A.pPos;
  *A.pPos = New;
  if (Moved || !A.Vertical) {
    SetSliderPos(A.hwndBar, New, A.Visible, A.Total);
    WinInvalidateRect(hwnd, nullptr, FALSE);
  }
}

void ScrollAxis(HWND hwnd, const Axis &A, USHORT usCmd, USHORT usSlider) {
  const ULONG Old = *A.pPos;
  switch (usCmd) {
    case SB_LINEUP:  // also SB_LINELEFT
      LineScroll(hwnd, A, Old > 0 ? Old - 1 : 0, Old > 0, true);
      break;
    case SB_LINEDOWN: {  // also SB_LINERIGHT
      const ULONG New = Old + A.Visible < A.Total ? Old + 1 : LastStart(A.Visible, A.Total);
      LineScroll(hwnd, A, New, New == Old + 1, false);
      break;
    }
    case SB_PAGEUP:  // also SB_PAGELEFT
      PageScroll(hwnd, A, A.Visible < Old ? Old - A.Visible : 0);
      break;
    case SB_PAGEDOWN: {  // also SB_PAGERIGHT
      ULONG New = Old + A.Visible;
      if (New + A.Visible >= A.Total)
        New = LastStart(A.Visible, A.Total);
      PageScroll(hwnd, A, New);
      break;
    }
    case SB_SLIDERPOSITION:
      *A.pPos = PosFromSlider(usSlider, RangeOf(A.Visible, A.Total));
      SetSliderPos(A.hwndBar, *A.pPos, A.Visible, A.Total);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      break;
    default:
      break;
  }
}

}  // namespace

void VScroll(MPARAM mp1, MPARAM mp2, WindowData *pWinData, NODEOBJECT *pNodeObj, HWND hwnd) {
  if (!pWinData || !pNodeObj || !pWinData->pPWN)
    return;
  const Axis A = {&pWinData->pPWN->CurRow, pWinData->NumScreenRows, pNodeObj->MaxLines, pWinData->Ch.yChar,
                  pWinData->hwndVScroll, true, 0};
  ScrollAxis(hwnd, A, SHORT2FROMMP(mp2), SHORT1FROMMP(mp2));
  CheckCursor(hwnd, pWinData);
}

void HScroll(MPARAM mp1, MPARAM mp2, WindowData *pWinData, NODEOBJECT *pNodeObj, HWND hwnd) {
  if (!pWinData || !pNodeObj || !pWinData->pPWN)
    return;
  const Axis A = {&pWinData->pPWN->CurCol, pWinData->NumScreenCols, pNodeObj->LongestLine, pWinData->Ch.xChar,
                  pWinData->hwndHScroll, false, TextMargin(pWinData->Ch.xChar)};
  ScrollAxis(hwnd, A, SHORT2FROMMP(mp2), SHORT1FROMMP(mp2));
}
