// hitbox.cpp - outlining a search hit and wiping a box off a row again.
#include "viewer/window/hitbox.h"

#include <cstring>

#include "platform/os/chartext.h"
#include "viewer/model/colours.h"
#include "viewer/window/paint.h"

void FixPrevHit(HWND hwnd, WindowData *pWinData, ULONG Row, ULONG Col, USHORT Len) {
  NODEOBJECT *pNodeObj = pWinData ? pWinData->pCurNodeObj : nullptr;
  if (!pNodeObj || !pWinData->pPWN)
    return;
  RECTL Client = {};
  WinQueryWindowRect(hwnd, &Client);
  const LONG y = RowBaseline(pWinData, Client.yTop, Row);
  const LONG x = ColumnLeft(pWinData, Client.xLeft, Col);
  RECTL rc = {x, y - pWinData->Ch.lMaxDesc, x + pWinData->Ch.xChar * (Len + 1),
              y + pWinData->Ch.yChar - pWinData->Ch.lMaxDesc};
  WinFillRect(pWinData->hps, &rc, pNodeObj->NOA.RegBgClr);
  rc.yBottom = rc.yBottom + 1;
  rc.yTop = rc.yBottom;
  DisplayText(pWinData->hps, hwnd, rc, pWinData, pNodeObj);
}

void ShowSearchHit(HWND hwnd, WindowData *pWinData, ULONG Col, ULONG Row, USHORT Len) {
  if (!pWinData || !pWinData->pCurNodeObj || !pWinData->pPWN)
    return;
  RECTL Client = {};
  WinQueryWindowRect(hwnd, &Client);
  ULONG First = Col, Cells = Len;  // the cells right of the text margin (a box with no word keeps its place)
  if (Len > 0 && !ShownPart(pWinData, Col, Len, &First, &Cells))
    return;
  const LONG y = RowBaseline(pWinData, Client.yTop, Row);
  const LONG x = ColumnLeft(pWinData, Client.xLeft, First);
  POINTL From = {x, y - pWinData->Ch.lMaxDesc};
  POINTL To = {x + static_cast<LONG>(pWinData->Ch.xChar * Cells), y - 2 * pWinData->Ch.lMaxDesc + pWinData->Ch.yChar};
  GpiMove(pWinData->hps, &From);
  // The outline is black or white, whichever the text's background shows better.
  GpiSetColor(pWinData->hps, ContrastingColour(pWinData->pCurNodeObj->NOA.RegBgClr));
  GpiBox(pWinData->hps, DRO_OUTLINE, &To, 10, 10);
}

USHORT SearchWordChars(PCSZ pWord) {
  const ULONG n = pWord ? QvTextCharCount(pWord, strlen(pWord)) : 0;
  return static_cast<USHORT>(n > 0xFFFF ? 0xFFFF : n);
}
