// cursor.cpp - the hotspot cursor: where it goes next, and drawing it.
//
// The cursor only ever sits on a link whose row is shown; the scans below pick the next one
// by row, wrapping to the first or last link on screen instead of scrolling.
#include <cstring>

#include "viewer/window/paint.h"
#include "viewer/window/hitbox.h"
#include "viewer/window/keyboard.h"

namespace {

HOTSPOTSTEXT *Hs(void *p) { return static_cast<HOTSPOTSTEXT *>(p); }

bool HasLinks(const WindowData *pWinData) {
  return pWinData && pWinData->pCurNodeObj && pWinData->pCurNodeObj->hHotSpots && pWinData->pPWN &&
         pWinData->pPWN->hHotSpotsShadow;
}

bool BelowScreen(const WindowData *pWinData, const HOTSPOTSTEXT *pHS) {
  return pHS->Row > static_cast<unsigned long long>(pWinData->pPWN->CurRow) + pWinData->NumScreenRows;
}

void RedrawSearchHitOnRow(HWND hwnd, WindowData *pWinData, ULONG Row) {
  const PositionWithinNode *pPWN = pWinData->pPWN;
  if (pPWN->SearchWord && pPWN->SearchWordRow + 1 == Row)
    ShowSearchHit(hwnd, pWinData, pPWN->SearchWordCol, pPWN->SearchWordRow + 1,
                  SearchWordChars(pPWN->SearchWord));
}

}  // namespace

BOOL IsOnScreen(const WindowData *pWinData, const HOTSPOTSTEXT *pHS) {
  return pHS && pHS->Row > pWinData->pPWN->CurRow && !BelowScreen(pWinData, pHS);
}

// The first link on screen walking from the first link (or the last, backwards); pHS becomes
// it, or null when no link is on screen. A node without links leaves pHS alone.
static HOTSPOTSTEXT *ScanFromEdge(WindowData *pWinData, bool FromEnd) {
  if (!HasLinks(pWinData))
    return nullptr;
  const ULONG hShadow = pWinData->pPWN->hHotSpotsShadow;
  HOTSPOTSTEXT *pHS = Hs(FromEnd ? ResetToPos(hShadow, ListSize(hShadow)) : Reset(hShadow));
  while (pHS && !IsOnScreen(pWinData, pHS))
    pHS = Hs(FromEnd ? PrevElement(hShadow) : NextElement(hShadow));
  pWinData->pPWN->pHS = pHS;
  return pHS;
}

HOTSPOTSTEXT *ScanForHotSpotFromBeginning(WindowData *pWinData) { return ScanFromEdge(pWinData, false); }

HOTSPOTSTEXT *ScanForHotSpotFromEnd(WindowData *pWinData) { return ScanFromEdge(pWinData, true); }

// The first link of the next row with links; the first link on screen when that row is off
// screen or there is none.
HOTSPOTSTEXT *ScanForNextRow(WindowData *pWinData) {
  if (!HasLinks(pWinData) || !pWinData->pPWN->pHS)
    return nullptr;
  const ULONG hShadow = pWinData->pPWN->hHotSpotsShadow;
  const ULONG Row = pWinData->pPWN->pHS->Row;
  HOTSPOTSTEXT *pHS = pWinData->pPWN->pHS;
  while (pHS && pHS->Row == Row && !BelowScreen(pWinData, pHS))
    pHS = Hs(NextElement(hShadow));
  if (!pHS || BelowScreen(pWinData, pHS))
    pHS = ScanForHotSpotFromBeginning(pWinData);
  pWinData->pPWN->pHS = pHS;
  return pHS;
}

// The first link of the previous row with links; the first link of the last shown row with
// links when that row is off screen or there is none.
HOTSPOTSTEXT *ScanForPrevRow(WindowData *pWinData) {
  if (!HasLinks(pWinData) || !pWinData->pPWN->pHS)
    return nullptr;
  const ULONG hShadow = pWinData->pPWN->hHotSpotsShadow;
  const ULONG CurRow = pWinData->pPWN->CurRow;
  const ULONG Row = pWinData->pPWN->pHS->Row;
  HOTSPOTSTEXT *pHS = pWinData->pPWN->pHS;
  while (pHS && pHS->Row == Row && pHS->Row > CurRow)
    pHS = Hs(PrevElement(hShadow));
  if (!pHS || pHS->Row <= CurRow) {
    pHS = ScanForHotSpotFromEnd(pWinData);
    if (!pHS) {
      pWinData->pPWN->pHS = nullptr;
      return nullptr;
    }
  }
  const ULONG Reached = pHS->Row;
  for (;;) {
    HOTSPOTSTEXT *pPrev = Hs(PrevElement(hShadow));
    if (!pPrev) {
      pHS = Hs(Reset(hShadow));
      break;
    }
    if (pPrev->Row != Reached) {
      pHS = Hs(NextElement(hShadow));
      break;
    }
    pHS = pPrev;
  }
  pWinData->pPWN->pHS = pHS;
  return pHS;
}

void CheckCursor(HWND hwnd, WindowData *pWinData) {
  if (!HasLinks(pWinData))
    return;
  HOTSPOTSTEXT *pOld = pWinData->pPWN->pHS;
  if (!pOld || !IsOnScreen(pWinData, pOld))
    ScanForHotSpotFromBeginning(pWinData);
  Cursor(hwnd, pWinData, pOld, pWinData->pPWN->pHS);
}

void Cursor(HWND hwnd, WindowData *pWinData, const HOTSPOTSTEXT *pHSOld, const HOTSPOTSTEXT *pHSNew) {
  if (!pWinData || !pWinData->pCurNodeObj || !pWinData->pPWN)
    return;
  if (pHSOld) {
    FixPrevHit(hwnd, pWinData, pHSOld->Row, pHSOld->Col, pHSOld->Len);
    RedrawSearchHitOnRow(hwnd, pWinData, pHSOld->Row);
  }
  if (!pHSNew)
    return;
  const NODEOBJECTATTR &NOA = pWinData->pCurNodeObj->NOA;
  const HPS hps = pWinData->hps;
  RECTL Client = {};
  WinQueryWindowRect(hwnd, &Client);
  ULONG First = 0, Len = 0;  // the link's cells right of the text margin
  if (ShownPart(pWinData, pHSNew->Col, pHSNew->Len, &First, &Len)) {
    const LONG y = RowBaseline(pWinData, Client.yTop, pHSNew->Row);
    const LONG x = ColumnLeft(pWinData, Client.xLeft, First);
    GpiSetColor(hps, NOA.CursorFgClr);
    GpiSetBackColor(hps, NOA.CursorBgClr);
    GpiSetBackMix(hps, BM_OVERPAINT);
    DrawChars(hps, x, y, pHSNew->HotSpot, First - pHSNew->Col, Len);
    POINTL From = {x, y - pWinData->Ch.lMaxDesc};
    POINTL To = {x + static_cast<LONG>(pWinData->Ch.xChar * Len), y - 2 * pWinData->Ch.lMaxDesc + pWinData->Ch.yChar};
    GpiMove(hps, &From);
    GpiBox(hps, DRO_OUTLINE, &To, 0, 0);
  }
  RedrawSearchHitOnRow(hwnd, pWinData, pHSNew->Row);
}
