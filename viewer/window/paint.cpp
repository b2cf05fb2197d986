// paint.cpp - painting a node: only the rows a rectangle touches are drawn.
//
// Row numbers are kept in 32 bits throughout, so nodes far longer than 32767 lines paint
// correctly. Links and highlights are found by one forward walk of each list that stops
// after the last touched row.
#include "viewer/window/paint.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/os/chartext.h"
#include "viewer/window/fonts.h"

namespace {

using Wide = std::int64_t;
constexpr ULONG AllChars = 0xFFFFFFFFu;  // draw a line to its end

// Relies on hList being sorted by Row: the walk skips marks above Topline, draws until one lies
// past Bottomline, and never looks back. Both limits count from 0 while a mark's Row counts from
// 1.
void DrawMarks(HPS hps, const WindowData *pWinData, LONG yTop, LONG xLeft, ULONG hList,
               ULONG Topline, ULONG Bottomline, LONG Fg, LONG Bg) {
  if (!hList)
    return;
  auto *pHS = static_cast<HOTSPOTSTEXT *>(Reset(hList));
  // Row 0 needs its own test: Row - 1 would wrap to the largest ULONG, look like a row past
  // Bottomline and end the walk before later marks.
  while (pHS && (pHS->Row == 0 || pHS->Row - 1 < Topline))
    pHS = static_cast<HOTSPOTSTEXT *>(NextElement(hList));
  if (!pHS || pHS->Row - 1 > Bottomline)
    return;
  GpiSetColor(hps, Fg);
  GpiSetBackColor(hps, Bg);
  ULONG From = 0, Len = 0;
  // A mark at Col 5 with Len 10 and CurCol 8 starts at column 8, skips 3 characters of HotSpot and
  // draws 7.
  for (; pHS && pHS->Row - 1 <= Bottomline; pHS = static_cast<HOTSPOTSTEXT *>(NextElement(hList)))
    if (ShownPart(pWinData, pHS->Col, pHS->Len, &From, &Len))
      DrawChars(hps, ColumnLeft(pWinData, xLeft, From), RowBaseline(pWinData, yTop, pHS->Row), pHS->HotSpot,
                From - pHS->Col, Len);
}

// Columns that touch the client area, a partly shown last one included.
ULONG ShownColumns(const WindowData *pWinData, const RECTL &Client) {
  const Wide xChar = pWinData->Ch.xChar ? pWinData->Ch.xChar : 1;
  const Wide Width = static_cast<Wide>(Client.xRight) - Client.xLeft - TextMargin(pWinData->Ch.xChar);
  // Rounded up, plus one spare column: 100 pels at 8 per cell give 13 + 1 = 14.
  return Width <= 0 ? 1 : static_cast<ULONG>((Width + xChar - 1) / xChar + 1);
}

}  // namespace

LONG RowBaseline(const WindowData *pWinData, LONG yTop, ULONG Row) {
  const Wide yChar = pWinData->Ch.yChar;
  const Wide Screen = static_cast<Wide>(Row) - pWinData->pPWN->CurRow - 1;
  // y grows upward, so lower rows subtract: with yTop 400, yChar 16, lMaxDesc 4 and CurRow 10, row
  // 13 has Screen 2 and y = 356.
  Wide y = yTop - yChar + pWinData->Ch.lMaxDesc - yChar * Screen;
  // Clamped so that a row far off screen cannot wrap round to a visible coordinate.
  return static_cast<LONG>(y < INT_MIN / 2 ? INT_MIN / 2 : (y > INT_MAX / 2 ? INT_MAX / 2 : y));
}

LONG ColumnLeft(const WindowData *pWinData, LONG xLeft, ULONG Col) {
  Wide x = xLeft + TextMargin(pWinData->Ch.xChar) +
           static_cast<Wide>(pWinData->Ch.xChar) * (static_cast<Wide>(Col) - pWinData->pPWN->CurCol);
  return static_cast<LONG>(x < INT_MIN / 2 ? INT_MIN / 2 : (x > INT_MAX / 2 ? INT_MAX / 2 : x));
}

BOOL ShownPart(const WindowData *pWinData, ULONG Col, ULONG Len, ULONG *pFrom, ULONG *pLen) {
  // End is exclusive and 64 bits wide, so Col + Len cannot wrap.
  const Wide First = pWinData->pPWN->CurCol, End = static_cast<Wide>(Col) + Len;
  const Wide From = Col > First ? Col : First;
  if (End <= From)
    return FALSE;
  *pFrom = static_cast<ULONG>(From);
  *pLen = static_cast<ULONG>(End - From);
  return TRUE;
}

void DrawChars(HPS hps, LONG x, LONG y, PCSZ pText, ULONG CharFrom, ULONG CharCount) {
  if (!pText)
    return;
  size_t Len = strlen(pText);
  // Callers count characters, but the string call takes bytes, so both ends are converted to byte
  // offsets.
  size_t From = QvTextByteOffset(pText, Len, CharFrom);
  if (From >= Len)
    return;
  // The sum saturates: CharFrom 10 with AllChars stays AllChars instead of wrapping to 9.
  const ULONG CharTo = CharCount > AllChars - CharFrom ? AllChars : CharFrom + CharCount;
  size_t To = CharTo == AllChars ? Len : QvTextByteOffset(pText, Len, CharTo);
  if (To <= From)
    return;
  POINTL ptl = {x, y};
  GpiCharStringAt(hps, &ptl, static_cast<LONG>(To - From), pText + From);
}

void DisplayText(HPS hps, HWND hwnd, RECTL rc, WindowData *pWinData, NODEOBJECT *pNodeObj) {
  if (!pWinData || !pNodeObj || !pWinData->pPWN)
    return;
  const NODEOBJECTATTR &NOA = pNodeObj->NOA;
  // Filled before the empty-node return, so a node without lines still erases what was there.
  WinFillRect(hps, &rc, NOA.RegBgClr);
  GpiSetColor(hps, NOA.RegFgClr);
  GpiSetBackColor(hps, NOA.RegBgClr);
  GpiSetBackMix(hps, BM_OVERPAINT);
  if (pNodeObj->MaxLines == 0 || !pNodeObj->pLinePtrs)
    return;
  RECTL Client = {};
  WinQueryWindowRect(hwnd, &Client);
  const Wide yChar = pWinData->Ch.yChar ? pWinData->Ch.yChar : 1;
  // Whole rows between the window's top and the rectangle's: yTop 400 against 350 at 16 pels skips
  // 3 rows.
  Wide Above = (static_cast<Wide>(Client.yTop) - rc.yTop) / yChar;
  Wide Top = static_cast<Wide>(pWinData->pPWN->CurRow) + (Above > 0 ? Above : 0);
  Wide Bottom = Top + (static_cast<Wide>(rc.yTop) - rc.yBottom) / yChar;
  const Wide Last = static_cast<Wide>(pNodeObj->MaxLines) - 1;
  if (Bottom >= Last)
    Bottom = Last;
  if (Top > Bottom)
    return;
  const ULONG Topline = static_cast<ULONG>(Top);
  const ULONG Bottomline = static_cast<ULONG>(Bottom);
  // Characters right of the window would be clipped away: only the cells shown are drawn.
  const ULONG Shown = ShownColumns(pWinData, Client);
  for (ULONG i = Topline; i <= Bottomline; i++)
    DrawChars(hps, ColumnLeft(pWinData, Client.xLeft, pWinData->pPWN->CurCol), RowBaseline(pWinData, Client.yTop, i + 1),
              pNodeObj->pLinePtrs[i], pWinData->pPWN->CurCol, Shown);
  // Marks overpaint the plain text already drawn, and highlights come last so that they win over a
  // link in the same cells.
  DrawMarks(hps, pWinData, Client.yTop, Client.xLeft, pNodeObj->hHotSpots, Topline, Bottomline,
            NOA.LinkFgClr, NOA.LinkBgClr);
  DrawMarks(hps, pWinData, Client.yTop, Client.xLeft, pNodeObj->hHighLights, Topline, Bottomline,
            NOA.HighFgClr, NOA.RegBgClr);
}
