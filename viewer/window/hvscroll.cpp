// hvscroll.cpp - the scroll bars' commands, from the bars themselves, the keys and action codes.
//
// A line scroll shifts the pels already shown and repaints only the uncovered strip at once; a
// page or slider scroll repaints the whole window on the next paint.
#include "viewer/window/hvscroll.h"

#include <cstdint>

#include "viewer/window/keybrd.h"

namespace {

// Guards the unsigned subtraction: a node that fits the window gives 0 rather than wrapping. With
// 25 of 100 lines visible, the first line can move over 0 to 75, so the range is 75.
ULONG RangeOf(ULONG Visible, ULONG Total) { return Total > Visible ? Total - Visible : 0; }

// Largest first line that still fills the window (0 when the node is shorter than the window).
ULONG LastStart(ULONG Visible, ULONG Total) { return Visible > Total ? 0 : Total - Visible; }

// Callers keep Value at or below Total, so the result fits the bar's 16-bit fields. Small extents
// pass through one to one; larger ones shrink in proportion, rounding down, with a 64-bit product
// because a ULONG could overflow.
USHORT Scaled(ULONG Value, ULONG Total) {
  if (Total <= SliderMax)
    return static_cast<USHORT>(Value);
  return static_cast<USHORT>(static_cast<std::uint64_t>(Value) * SliderMax / Total);
}

}  // namespace

// Clamping first means a position past the end puts the slider exactly at its maximum.
USHORT SliderFromPos(ULONG Pos, ULONG Range) {
  if (Pos > Range)
    Pos = Range;
  return Scaled(Pos, Range);
}

// The inverse of SliderFromPos, rounded to the nearest position by adding half the divisor. With a
// Range of twice SliderMax, slider 3 gives position 6, and position 6 gives slider 3 again;
// position 7 also gives slider 3, so on long nodes the slider can't reach every line. The slider's
// maximum gives exactly Range.
ULONG PosFromSlider(USHORT Slider, ULONG Range) {
  if (Range <= SliderMax)
    return Slider < Range ? Slider : Range;
  std::uint64_t Pos = (static_cast<std::uint64_t>(Slider) * Range + SliderMax / 2) / SliderMax;
  return Pos < Range ? static_cast<ULONG>(Pos) : Range;
}

// The thumb size is the visible part against the whole, both scaled by the larger of the two so
// that neither exceeds the limit when the window is bigger than the node. In that case the range
// is 0 and the slider stays at 0.
void SetScrollBar(HWND hwndBar, ULONG Pos, ULONG Visible, ULONG Total) {
  if (!hwndBar)
    return;
  ULONG Range = RangeOf(Visible, Total);
  ULONG Big = Visible > Total ? Visible : Total;
  WinSendMsg(hwndBar, SBM_SETTHUMBSIZE, MPFROM2SHORT(Scaled(Visible, Big), Scaled(Total, Big)), 0);
  WinSendMsg(hwndBar, SBM_SETSCROLLBAR, MPFROMSHORT(SliderFromPos(Pos, Range)),
             MPFROM2SHORT(0, SliderFromPos(Range, Range)));
}

// Posted, not sent, so the caller goes on before the bar has moved.
void SetSliderPos(HWND hwndBar, ULONG Pos, ULONG Visible, ULONG Total) {
  if (hwndBar)
    WinPostMsg(hwndBar, SBM_SETPOS, MPFROMSHORT(SliderFromPos(Pos, RangeOf(Visible, Total))), 0);
}

// The high half of mp2 is the command and the low half the slider position; mp1 is not used.
// CurRow counts the lines above the window, so 0 shows the node's first line.
void VScroll(MPARAM mp1, MPARAM mp2, WindowData *pWinData, NODEOBJECT *pNodeObj, HWND hwnd) {
  if (!pWinData || !pNodeObj || !pWinData->pPWN)
    return;
  PositionWithinNode *pPWN = pWinData->pPWN;
  const ULONG Rows = pWinData->NumScreenRows;
  const ULONG Max = pNodeObj->MaxLines;
  const ULONG Old = pPWN->CurRow;
  const LONG yChar = pWinData->Ch.yChar;
  switch (SHORT2FROMMP(mp2)) {
    case SB_LINEUP:
      pPWN->CurRow = Old > 0 ? Old - 1 : 0;
      // At the top nothing has moved, so no pels are shifted. Window coordinates grow upwards, so
      // a negative distance moves the text down and uncovers a strip at the top, which
      // WinUpdateWindow then paints at once.
      if (pPWN->CurRow != Old)
        WinScrollWindow(hwnd, 0, -yChar, nullptr, nullptr, 0, nullptr, SW_INVALIDATERGN);
      SetSliderPos(pWinData->hwndVScroll, pPWN->CurRow, Rows, Max);
      WinUpdateWindow(hwnd);
      break;
    case SB_LINEDOWN:
      // With 25 rows and 100 lines, row 74 goes to 75, and row 75 stays there because 75 is the
      // last start.
      pPWN->CurRow = Old + Rows < Max ? Old + 1 : LastStart(Rows, Max);
      if (pPWN->CurRow == Old + 1)
        WinScrollWindow(hwnd, 0, yChar, nullptr, nullptr, 0, nullptr, SW_INVALIDATERGN);
      SetSliderPos(pWinData->hwndVScroll, pPWN->CurRow, Rows, Max);
      WinUpdateWindow(hwnd);
      break;
    case SB_PAGEUP:
      // The comparison comes before the subtraction because the rows are unsigned: less than a
      // page from the top goes to 0.
      pPWN->CurRow = Rows < Old ? Old - Rows : 0;
      if (pPWN->CurRow != Old) {
        SetSliderPos(pWinData->hwndVScroll, pPWN->CurRow, Rows, Max);
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      break;
    case SB_PAGEDOWN: {
      ULONG New = Old + Rows;
      // Stops with the last line at the bottom of the window: with 25 rows and 100 lines, a page
      // from row 60 would reach 85 but is held at 75, while one from row 40 goes to 65.
      if (New + Rows >= Max)
        New = LastStart(Rows, Max);
      pPWN->CurRow = New;
      if (New != Old) {
        SetSliderPos(pWinData->hwndVScroll, New, Rows, Max);
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      break;
    }
    case SB_SLIDERPOSITION:
      pPWN->CurRow = PosFromSlider(SHORT1FROMMP(mp2), RangeOf(Rows, Max));
      // Several rows may share one slider step, so the bar is set again from the row actually
      // chosen.
      SetSliderPos(pWinData->hwndVScroll, pPWN->CurRow, Rows, Max);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      break;
    default:
      break;
  }
  // Must follow the change of CurRow, since whether a link is on screen is judged from it.
  CheckCursor(hwnd, pWinData);
}

// Works as VScroll does, on columns and the longest line. There is no cursor check, because
// IsOnScreen looks at rows alone.
void HScroll(MPARAM mp1, MPARAM mp2, WindowData *pWinData, NODEOBJECT *pNodeObj, HWND hwnd) {
  if (!pWinData || !pNodeObj || !pWinData->pPWN)
    return;
  PositionWithinNode *pPWN = pWinData->pPWN;
  const ULONG Cols = pWinData->NumScreenCols;
  const ULONG Max = pNodeObj->LongestLine;
  const ULONG Old = pPWN->CurCol;
  const LONG xChar = pWinData->Ch.xChar;
  switch (SHORT2FROMMP(mp2)) {
    case SB_LINELEFT:
      pPWN->CurCol = Old > 0 ? Old - 1 : 0;
      // Here a positive distance moves the text right, uncovering a strip at the left edge.
      if (pPWN->CurCol != Old)
        WinScrollWindow(hwnd, xChar, 0, nullptr, nullptr, 0, nullptr, SW_INVALIDATERGN);
      SetSliderPos(pWinData->hwndHScroll, pPWN->CurCol, Cols, Max);
      WinUpdateWindow(hwnd);
      break;
    case SB_LINERIGHT:
      pPWN->CurCol = Old + Cols < Max ? Old + 1 : LastStart(Cols, Max);
      if (pPWN->CurCol == Old + 1)
        WinScrollWindow(hwnd, -xChar, 0, nullptr, nullptr, 0, nullptr, SW_INVALIDATERGN);
      SetSliderPos(pWinData->hwndHScroll, pPWN->CurCol, Cols, Max);
      WinUpdateWindow(hwnd);
      break;
    case SB_PAGELEFT:
      pPWN->CurCol = Cols < Old ? Old - Cols : 0;
      SetSliderPos(pWinData->hwndHScroll, pPWN->CurCol, Cols, Max);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      break;
    case SB_PAGERIGHT: {
      ULONG New = Old + Cols;
      if (New + Cols >= Max)
        New = LastStart(Cols, Max);
      pPWN->CurCol = New;
      SetSliderPos(pWinData->hwndHScroll, New, Cols, Max);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      break;
    }
    case SB_SLIDERPOSITION:
      pPWN->CurCol = PosFromSlider(SHORT1FROMMP(mp2), RangeOf(Cols, Max));
      SetSliderPos(pWinData->hwndHScroll, pPWN->CurCol, Cols, Max);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      break;
    default:
      break;
  }
}
