// zoom.cpp - zooming the text: the next size of the family, laid out as the font dialog does.
#include "viewer/window/zoom.h"

#include "viewer/window/fonts.h"
#include "viewer/window/globals.h"

namespace {

// The table and size count of a family; AutoSize draws from System Monospaced.
FONTMETRICS *FamilyTable(BYTE Font, USHORT *pCount) {
  switch (Font) {
    case VIO: *pCount = NumofSystemVio; return pfmSystemVio;
    case COURIER: *pCount = NumofCourier; return pfmCourier;
    default: *pCount = NumofMonospaced; return pfmMonospaced;
  }
}

}  // namespace

void ZoomFont(HWND hwnd, WindowData *pWinData, ZoomStep Step) {
  if (!pWinData || !pfmMonospaced)
    return;
  if (Step == ZoomAuto) {
    if (pWinData->Font == AUTO)
      return;
    pWinData->Font = AUTO;
    pWinData->pfm = DefaultMonospacedSize();
  } else {
    USHORT Count = 0;
    FONTMETRICS *pTable = FamilyTable(pWinData->Font, &Count);
    const FONTMETRICS *pfm = pWinData->pfm;
    long Index = (pTable && pfm >= pTable && pfm < pTable + Count) ? pfm - pTable : 0;
    // Larger sizes come first in each table.
    const long Next = Step == ZoomLarger ? Index - 1 : Index + 1;
    if (!pTable || Next < 0 || Next >= Count)
      return;
    if (pWinData->Font == AUTO)
      pWinData->Font = MONO;
    pWinData->pfm = &pTable[Next];
  }
  WinSendMsg(hwnd, UM_SETFONT, 0, 0);
}
