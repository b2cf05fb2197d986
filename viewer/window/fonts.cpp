// fonts.cpp - font tables, the font of a window and AutoSize.
//
// A window's text font is always logical font 1 of its presentation space. AutoSize takes the
// largest System Monospaced size at which the whole node fits the window, never one below the
// default size: on today's screens a long node scrolls rather than shrinking to tiny glyphs.
#include "viewer/window/fonts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "viewer/window/globals.h"

// Lists the non-outline sizes of three font families, picks one size for a window and makes it
// that window's font. BuildFontTables has to run before a size can be chosen, because the choosing
// functions hand out pointers into its arrays; these must stay allocated and in place while a
// window's pfm refers to them. SelectWindowFont then measures the character cell, and the row and
// column counts are worked out from that cell.
FONTMETRICS *pfmMonospaced = nullptr;
USHORT NumofMonospaced = 0;
FONTMETRICS *pfmSystemVio = nullptr;
USHORT NumofSystemVio = 0;
FONTMETRICS *pfmCourier = nullptr;
USHORT NumofCourier = 0;

namespace {

constexpr LONG WindowFontId = 1;  // logical font of every window's text

bool IsWanted(const FONTMETRICS &fm, PCSZ pFacename) {
  return (fm.fsDefn & FM_DEFN_OUTLINE) == 0 && strcasecmp(fm.szFacename, pFacename) == 0;
}

}  // namespace

FONTMETRICS *GetSpecificFont(HPS hps, USHORT *pNumOf, PCSZ pFacename) {
  *pNumOf = 0;
  LONG lNone = 0;
  // Asked for zero fonts, the call copies nothing and returns how many it left out, which is the
  // total.
  LONG lTotal = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &lNone, sizeof(FONTMETRICS), nullptr);
  if (lTotal <= 0)
    return nullptr;
  std::vector<FONTMETRICS> all(static_cast<size_t>(lTotal));
  LONG lGot = lTotal;
  GpiQueryFonts(hps, QF_PUBLIC, nullptr, &lGot, sizeof(FONTMETRICS), all.data());
  // The call stores the number it copied in lGot; the clamp keeps the loop below inside the array.
  if (lGot < 0 || lGot > lTotal)
    lGot = lTotal;
  std::vector<FONTMETRICS> wanted;
  for (LONG i = 0; i < lGot; i++)
    if (IsWanted(all[i], pFacename))
      wanted.push_back(all[i]);
  // The count goes out as a USHORT, so a longer list gives null and count 0 instead of a cut-off
  // number.
  if (wanted.empty() || wanted.size() > 0xFFFF)
    return nullptr;
  auto *pTable = static_cast<FONTMETRICS *>(malloc(wanted.size() * sizeof(FONTMETRICS)));
  if (!pTable)
    return nullptr;
  memcpy(pTable, wanted.data(), wanted.size() * sizeof(FONTMETRICS));
  *pNumOf = static_cast<USHORT>(wanted.size());
  return pTable;
}

ERRORID CreateFont(const FONTMETRICS *pfm, HPS hps, SHORT Attributes, LONG lcid) {
  FATTRS fat = {};
  fat.usRecordLength = sizeof(FATTRS);
  fat.fsSelection = static_cast<USHORT>(Attributes);
  // The match number from the font query picks this very size, so the width and height fields can
  // stay zero.
  fat.lMatch = pfm->lMatch;
  snprintf(fat.szFacename, sizeof(fat.szFacename), "%s", pfm->szFacename);
  fat.idRegistry = pfm->idRegistry;
  fat.usCodePage = pfm->usCodePage;
  GpiCreateLogFont(hps, nullptr, lcid, &fat);
  return WinGetLastError(hab);
}

void CharSize(HPS hps, CharDim *pCh) {
  FONTMETRICS fm = {};
  GpiQueryFontMetrics(hps, sizeof(FONTMETRICS), &fm);
  pCh->xChar = static_cast<USHORT>(fm.lAveCharWidth);
  pCh->yChar = static_cast<USHORT>(fm.lMaxBaselineExt);
  pCh->lMaxDesc = fm.lMaxDescender;
}

void SelectWindowFont(HPS hps, const FONTMETRICS *pfm, CharDim *pCh) {
  if (!pfm)
    return;
  // CharSize measures whichever font is selected, so the new one has to be made and set first.
  CreateFont(pfm, hps, 0, WindowFontId);
  GpiSetCharSet(hps, WindowFontId);
  CharSize(hps, pCh);
}

USHORT ScreenRows(SHORT cyClient, USHORT yChar) {
  if (yChar == 0 || cyClient < 0)
    return 1;
  // 100 pels at 18 a line give 5 + 1 = 6 rows; an exact fit of 90 pels also gives 6.
  return static_cast<USHORT>(cyClient / yChar + 1);
}

USHORT WholeScreenRows(SHORT cyClient, USHORT yChar) {
  const int Whole = yChar == 0 || cyClient < 0 ? 0 : cyClient / yChar;
  return static_cast<USHORT>(Whole > 0 ? Whole : 1);
}

USHORT ScreenCols(SHORT cxClient, USHORT xChar) {
  // Worked out signed, so a client narrower than the margin gives 0 columns and not a huge count.
  // With 8-pel cells the margin is 8, and 648 pels hold 640 / 8 = 80 columns.
  const LONG Width = static_cast<LONG>(cxClient) - TextMargin(xChar);
  if (xChar == 0 || Width < 0)
    return 0;
  return static_cast<USHORT>(Width / xChar);
}

void AutoSizeFonts(HPS hps, WindowData *pWinData, const NODEOBJECT *pNodeObj, HWND hwnd) {
  if (NumofMonospaced == 0 || !pfmMonospaced)
    return;
  // The sizes are walked on their listed metrics, which are the measured ones, largest first;
  // only the size chosen is made and selected. Whole rows count: the node's last line shows.
  const FONTMETRICS *pDefault = DefaultMonospacedSize();
  // The check above rules out a null default. Its index ends the walk: only entries listed before
  // it are tried, the first that fits wins, and the default stays when none does.
  int FontIndex = static_cast<int>(pDefault - pfmMonospaced);
  for (int i = 0; i < FontIndex; i++) {
    const LONG yChar = pfmMonospaced[i].lMaxBaselineExt, xChar = pfmMonospaced[i].lAveCharWidth;
    // With 400 pels and 20-pel lines, a node of 20 lines fits and one of 21 does not.
    const bool FitsHeight = yChar > 0 && pWinData->cyClient / yChar >= static_cast<LONG>(pNodeObj->MaxLines);
    const bool FitsWidth =
        xChar > 0 && ScreenCols(pWinData->cxClient, static_cast<USHORT>(xChar)) >= static_cast<LONG>(pNodeObj->LongestLine);
    if (FitsHeight && FitsWidth) {
      FontIndex = i;
      break;
    }
  }
  pWinData->pfm = &pfmMonospaced[FontIndex];
  SelectWindowFont(hps, pWinData->pfm, &pWinData->Ch);
  pWinData->NumScreenRows = ScreenRows(pWinData->cyClient, pWinData->Ch.yChar);
  pWinData->NumScreenCols = ScreenCols(pWinData->cxClient, pWinData->Ch.xChar);
}

FONTMETRICS *DefaultMonospacedSize(void) {
  if (!pfmMonospaced || NumofMonospaced == 0)
    return nullptr;
  USHORT Best = 0;
  // The strict comparison keeps the earlier of two equally near sizes: with 20 listed before 16,
  // both 2 away from 18, 20 stays.
  for (USHORT i = 1; i < NumofMonospaced; i++)
    if (labs(pfmMonospaced[i].lMaxBaselineExt - ComfortableLine) <
        labs(pfmMonospaced[Best].lMaxBaselineExt - ComfortableLine))
      Best = i;
  return &pfmMonospaced[Best];
}

BOOL BuildFontTables(HPS hps) {
  // A filled first table marks the work as done, so later calls leave the arrays alone and
  // pointers into them stay good.
  if (!pfmMonospaced) {
    pfmMonospaced = GetSpecificFont(hps, &NumofMonospaced, FontMonospacedName);
    pfmSystemVio = GetSpecificFont(hps, &NumofSystemVio, FontSystemVioName);
    pfmCourier = GetSpecificFont(hps, &NumofCourier, FontCourierName);
  }
  return pfmMonospaced != nullptr && NumofMonospaced > 0;
}

FONTMETRICS *ChooseStartFont(BYTE SavedFont, LONG lAveCharWidth, LONG lMaxBaselineExt, BYTE *pFont) {
  FONTMETRICS *pTable = nullptr;
  USHORT Count = 0;
  switch (SavedFont) {
    case MONO: pTable = pfmMonospaced; Count = NumofMonospaced; break;
    case VIO: pTable = pfmSystemVio; Count = NumofSystemVio; break;
    case COURIER: pTable = pfmCourier; Count = NumofCourier; break;
    default: break;
  }
  // A family value without a case leaves pTable null, which skips the loop and leads to the
  // default size.
  for (USHORT i = 0; pTable && i < Count; i++) {
    if (pTable[i].lAveCharWidth == lAveCharWidth && pTable[i].lMaxBaselineExt == lMaxBaselineExt) {
      *pFont = SavedFont;
      return &pTable[i];
    }
  }
  *pFont = AUTO;
  return DefaultMonospacedSize();
}
