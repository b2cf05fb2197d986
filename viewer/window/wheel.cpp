// wheel.cpp - the wheel scrolls as the scroll bar does: the text and the slider move together.
#include "viewer/window/wheel.h"

#include "platform/pm/pmdesktop.h"
#include "viewer/window/keyboard.h"
#include "viewer/window/scrolling.h"
#include "viewer/window/zoom.h"

// One routine serves both axes: it picks the position, visible count and total for the axis, then
// clamps, stores, moves the slider and repaints. Without a node, a position record or a Delta it
// does nothing.
void ScrollLines(HWND hwnd, WindowData *pWinData, LONG Delta, bool Vertical) {
  const NODEOBJECT *pNodeObj = pWinData ? pWinData->pCurNodeObj : nullptr;
  if (!pNodeObj || !pWinData->pPWN || Delta == 0)
    return;
  ULONG *pPos = Vertical ? &pWinData->pPWN->CurRow : &pWinData->pPWN->CurCol;
  const ULONG Visible = Vertical ? pWinData->NumScreenRows : pWinData->NumScreenCols;
  const ULONG Total = Vertical ? pNodeObj->MaxLines : pNodeObj->LongestLine;
  const long long Last = Total > Visible ? static_cast<long long>(Total - Visible) : 0;
  // Signed 64-bit arithmetic keeps a step above the top negative instead of wrapping. With 100
  // lines and 30 visible, Last is 70, so 68 + 3 stops at 70.
  long long New = static_cast<long long>(*pPos) + Delta;
  New = New < 0 ? 0 : (New > Last ? Last : New);
  // Already at the limit, so slider and window are left alone.
  if (static_cast<ULONG>(New) == *pPos)
    return;
  *pPos = static_cast<ULONG>(New);
  SetSliderPos(Vertical ? pWinData->hwndVScroll : pWinData->hwndHScroll, *pPos, Visible, Total);
  WinInvalidateRect(hwnd, nullptr, FALSE);
  if (Vertical)
    CheckCursor(hwnd, pWinData);
}

void MouseWheel(HWND hwnd, WindowData *pWinData, MPARAM mp2) {
  // The cast restores the sign: 0xFFFD means -3, not 65533.
  const LONG Steps = static_cast<SHORT>(SHORT1FROMMP(mp2));
  const USHORT Mods = SHORT2FROMMP(mp2);
  // Tested before Shift, so Ctrl+Shift zooms too.
  if (Mods & KC_CTRL) {
    // Turned away from the reader the text grows, toward the reader it shrinks.
    for (LONG i = 0; i < (Steps < 0 ? -Steps : Steps); i++)
      ZoomFont(hwnd, pWinData, Steps < 0 ? ZoomLarger : ZoomSmaller);
    return;
  }
  ScrollLines(hwnd, pWinData, Steps, (Mods & KC_SHIFT) == 0);
}
