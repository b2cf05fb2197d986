// layout.cpp - laying a window out for its font, its size and the node it shows.
#include "platform/pm/pmdesktop.h"
#include "viewer/window/scrolling.h"
#include "viewer/window/fonts.h"
#include "viewer/window/qvpm.h"

namespace {

// Keeps a first shown line or column inside an extent of Total with Visible shown at once.
ULONG Clamp(ULONG Pos, ULONG Visible, ULONG Total) {
  if (Visible >= Total)
    return 0;
  if (Total - Pos < Visible)
    return Total - Visible;
  return Pos;
}

}  // namespace

void HasBeenResized(WindowData *pWinData, NODEOBJECT *pNodeObj, HWND hwnd) {
  if (!pWinData)
    return;
  if (pWinData->Font != AUTO || !pNodeObj)  // AutoSize selects its own size below
    SelectWindowFont(pWinData->hps, pWinData->pfm, &pWinData->Ch);
  pWinData->NumScreenRows = ScreenRows(pWinData->cyClient, pWinData->Ch.yChar);
  pWinData->NumScreenCols = ScreenCols(pWinData->cxClient, pWinData->Ch.xChar);
  if (pWinData->Font == AUTO && pNodeObj)
    AutoSizeFonts(pWinData->hps, pWinData, pNodeObj, hwnd);
  QvSetTextMargin(hwnd, TextMargin(pWinData->Ch.xChar));
  if (!pNodeObj || !pWinData->pPWN)
    return;
  PositionWithinNode *pPWN = pWinData->pPWN;
  SetScrollBar(pWinData->hwndVScroll, pPWN->CurRow, pWinData->NumScreenRows, pNodeObj->MaxLines);
  SetScrollBar(pWinData->hwndHScroll, pPWN->CurCol, pWinData->NumScreenCols, pNodeObj->LongestLine);
  pPWN->CurRow = Clamp(pPWN->CurRow, pWinData->NumScreenRows, pNodeObj->MaxLines);
  pPWN->CurCol = Clamp(pPWN->CurCol, pWinData->NumScreenCols, pNodeObj->LongestLine);
}
