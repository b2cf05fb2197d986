// selection.cpp - the drag selection of a window and the copy of text as UTF-8.
#include "viewer/window/selection.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/os/chartext.h"
#include "platform/pm/pmdesktop.h"
#include "viewer/window/fonts.h"
#include "viewer/window/paint.h"
#include "viewer/window/statusline.h"

namespace {

struct Cell {
  ULONG Row = 0;  // node line from 0
  ULONG Col = 0;  // character column from 0
};

struct Selection {
  Cell Anchor;            // where the button went down
  Cell End;               // the cell under the pointer now
  bool Dragging = false;  // the button is held
  bool Shown = false;     // a selection exists (the pointer left the anchor cell)
};

std::map<HWND, Selection> Selections;  // main thread only

bool Before(const Cell &a, const Cell &b) { return a.Row < b.Row || (a.Row == b.Row && a.Col < b.Col); }

// The selection in text order: *pFrom before *pTo; false when there is none.
bool Ordered(HWND hwnd, Cell *pFrom, Cell *pTo) {
  auto it = Selections.find(hwnd);
  if (it == Selections.end() || !it->second.Shown)
    return false;
  const Selection &S = it->second;
  *pFrom = Before(S.End, S.Anchor) ? S.End : S.Anchor;
  *pTo = Before(S.End, S.Anchor) ? S.Anchor : S.End;
  return true;
}

// The UTF-8 text of a line from character From up to (not including) To.
std::string LinePart(PCSZ pLine, ULONG From, ULONG To) {
  if (!pLine || To <= From)
    return std::string();
  const size_t Len = strlen(pLine);
  const size_t a = QvTextByteOffset(pLine, Len, From), b = QvTextByteOffset(pLine, Len, To);
  if (a >= b)
    return std::string();
  if (QvTextIsUtf8(pLine, Len))
    return std::string(pLine + a, b - a);
  size_t n = 0;
  PSZ pUtf8 = QvTextToUtf8(pLine + a, b - a, &n);
  std::string Out = pUtf8 ? std::string(pUtf8, n) : std::string();
  free(pUtf8);
  return Out;
}

ULONG LineChars(PCSZ pLine) { return pLine ? QvTextCharCount(pLine, strlen(pLine)) : 0; }

}  // namespace

BOOL MouseCell(const WindowData *pWinData, MPARAM mp1, ULONG *pRow, ULONG *pCol) {
  if (!pWinData || !pWinData->pPWN)
    return FALSE;
  const long long x = static_cast<SHORT>(SHORT1FROMMP(mp1));
  const long long y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  const long long yChar = pWinData->Ch.yChar ? pWinData->Ch.yChar : 1;
  const long long xChar = pWinData->Ch.xChar ? pWinData->Ch.xChar : 1;
  const long long Row = (pWinData->cyClient - 1 - y) / yChar + static_cast<long long>(pWinData->pPWN->CurRow);
  const long long Text = x - TextMargin(pWinData->Ch.xChar);  // the margin counts as the first column
  const long long Col = (Text < 0 ? 0 : Text) / xChar + static_cast<long long>(pWinData->pPWN->CurCol);
  if (Row < 0 || Row > 0xFFFFFFFFLL || Col > 0xFFFFFFFFLL)
    return FALSE;
  *pRow = static_cast<ULONG>(Row);
  *pCol = static_cast<ULONG>(Col);
  return TRUE;
}

void SelectionPress(HWND hwnd, const WindowData *pWinData, MPARAM mp1) {
  Cell At;
  const bool Had = Selections.count(hwnd) && Selections[hwnd].Shown;
  Selection &S = Selections[hwnd];
  S = Selection();
  if (MouseCell(pWinData, mp1, &At.Row, &At.Col)) {
    S.Anchor = S.End = At;
    S.Dragging = true;
  }
  if (Had)
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void SelectionMove(HWND hwnd, const WindowData *pWinData, MPARAM mp1) {
  auto it = Selections.find(hwnd);
  Cell At;
  if (it == Selections.end() || !it->second.Dragging || !MouseCell(pWinData, mp1, &At.Row, &At.Col))
    return;
  Selection &S = it->second;
  if (At.Row == S.End.Row && At.Col == S.End.Col && S.Shown)
    return;
  S.End = At;
  S.Shown = S.Shown || At.Row != S.Anchor.Row || At.Col != S.Anchor.Col;
  if (S.Shown)
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void SelectionRelease(HWND hwnd) {
  auto it = Selections.find(hwnd);
  if (it != Selections.end())
    it->second.Dragging = false;
}

void ClearSelection(HWND hwnd) { Selections.erase(hwnd); }

void ForgetSelection(HWND hwnd) { Selections.erase(hwnd); }

void DrawSelection(HWND hwnd, WindowData *pWinData) {
  Cell From, To;
  const NODEOBJECT *pNodeObj = pWinData ? pWinData->pCurNodeObj : nullptr;
  if (!pNodeObj || !pNodeObj->pLinePtrs || !pWinData->pPWN || !Ordered(hwnd, &From, &To))
    return;
  RECTL Client = {};
  WinQueryWindowRect(hwnd, &Client);
  const ULONG Top = pWinData->pPWN->CurRow;
  const ULONG Bottom = Top + pWinData->NumScreenRows;
  const HPS hps = pWinData->hps;
  // Inverted: the text's own colours swapped.
  GpiSetColor(hps, pNodeObj->NOA.RegBgClr);
  GpiSetBackColor(hps, pNodeObj->NOA.RegFgClr);
  GpiSetBackMix(hps, BM_OVERPAINT);
  for (ULONG Row = From.Row > Top ? From.Row : Top; Row <= To.Row && Row < Bottom && Row < pNodeObj->MaxLines; Row++) {
    PCSZ pLine = pNodeObj->pLinePtrs[Row];
    const ULONG Left = pWinData->pPWN->CurCol;  // cells scrolled off to the left are not drawn
    const ULONG First = Row == From.Row && From.Col > Left ? From.Col : Left;
    const ULONG End = Row == To.Row ? To.Col + 1 : LineChars(pLine) + 1;  // a whole row takes its line end
    const LONG y = RowBaseline(pWinData, Client.yTop, Row + 1);
    const ULONG Chars = LineChars(pLine);
    const ULONG TextEnd = End < Chars ? End : Chars;
    if (First < TextEnd)
      DrawChars(hps, ColumnLeft(pWinData, Client.xLeft, First), y, pLine, First, TextEnd - First);
    for (ULONG c = First > TextEnd ? First : TextEnd; c < End; c++)  // cells past the line's end
      DrawChars(hps, ColumnLeft(pWinData, Client.xLeft, c), y, " ", 0, 1);
  }
  GpiSetColor(hps, pNodeObj->NOA.RegFgClr);
  GpiSetBackColor(hps, pNodeObj->NOA.RegBgClr);
}

std::string SelectionText(HWND hwnd, const WindowData *pWinData) {
  Cell From, To;
  const NODEOBJECT *pNodeObj = pWinData ? pWinData->pCurNodeObj : nullptr;
  if (!pNodeObj || !pNodeObj->pLinePtrs || !Ordered(hwnd, &From, &To))
    return std::string();
  std::string Text;
  for (ULONG Row = From.Row; Row <= To.Row && Row < pNodeObj->MaxLines; Row++) {
    PCSZ pLine = pNodeObj->pLinePtrs[Row];
    const ULONG First = Row == From.Row ? From.Col : 0;
    const ULONG End = Row == To.Row ? To.Col + 1 : LineChars(pLine);
    if (Row != From.Row)
      Text += "\n";
    Text += LinePart(pLine, First, End);
  }
  return Text;
}

void CopyToClipboard(HWND hwnd, const WindowData *pWinData) {
  const NODEOBJECT *pNodeObj = pWinData ? pWinData->pCurNodeObj : nullptr;
  if (!pNodeObj)
    return;
  std::string Text = SelectionText(hwnd, pWinData);
  const bool Whole = Text.empty();
  for (ULONG Row = 0; Whole && pNodeObj->pLinePtrs && Row < pNodeObj->MaxLines; Row++)
    Text += LinePart(pNodeObj->pLinePtrs[Row], 0, LineChars(pNodeObj->pLinePtrs[Row])) + "\n";
  // The node's empty last lines are left out: its text ends with one line end.
  while (Whole && Text.size() >= 2 && Text[Text.size() - 1] == '\n' && Text[Text.size() - 2] == '\n')
    Text.pop_back();
  if (QvSetClipboardText(Text.c_str()))
    ShowStatusMessage(hwnd, Whole ? "Copied the whole node" : "Copied the selection");
}
