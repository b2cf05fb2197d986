// search.cpp - the Search... and Next commands, their dialog and the search itself.
//
// Lines that are not UTF-8 are code page 850; they are matched in their UTF-8 form, which the
// typed word also has, so that an accented letter matches itself whatever the line's encoding.
// Byte offsets of hits are turned into character columns before they are stored.
#include "viewer/features/search.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/strtable.h"
#include "platform/os/chartext.h"
#include "viewer/features/wordmatch.h"
#include "viewer/features/featids.h"
#include "viewer/features/finding.h"
#include "viewer/features/findstate.h"
#include "viewer/window/commands.h"
#include "viewer/window/hitbox.h"
#include "viewer/window/scrolling.h"
#include "viewer/window/statusline.h"
#include "viewer/window/keyboard.h"

namespace {

PSZ *ppSearchWord = nullptr;  // the SearchWord field the open dialog edits

struct FreeDeleter {
  void operator()(char *p) const { free(p); }
};

// A line as it is matched: UTF-8 bytes (the line itself, or a converted copy).
struct MatchText {
  const char *pText = nullptr;
  size_t Len = 0;
  std::unique_ptr<char, FreeDeleter> Copy;
};

bool MatchTextOf(PCSZ pLine, MatchText &T) {
  const size_t n = strlen(pLine);
  if (QvTextIsUtf8(pLine, n)) {
    T.pText = pLine;
    T.Len = n;
    return true;
  }
  T.Copy.reset(QvTextToUtf8(pLine, n, &T.Len));
  T.pText = T.Copy.get();
  return T.pText != nullptr;
}

// Looks for pWord in line pLine from character column FromCol on; stores the hit's character
// column in *pCol.
bool FindInLine(PCSZ pWord, PCSZ pLine, ULONG FromCol, ULONG *pCol) {
  MatchText T;
  if (!pLine || !MatchTextOf(pLine, T))
    return false;
  const ULONG From = QvTextByteOffset(T.pText, T.Len, FromCol);
  ULONG Index = 0;
  if (!BM(pWord, T.pText + From, static_cast<ULONG>(T.Len - From), &Index))
    return false;
  *pCol = QvTextCharIndex(T.pText, T.Len, From + Index);
  return true;
}

// The first hit at or after line Row, column Col (later lines from their first column).
bool FindFrom(PCSZ pWord, const NODEOBJECT *pNodeObj, ULONG Row, ULONG Col, ULONG *pRow, ULONG *pCol) {
  for (ULONG i = Row; i < pNodeObj->MaxLines; i++, Col = 0) {
    if (FindInLine(pWord, pNodeObj->pLinePtrs[i], Col, pCol)) {
      *pRow = i;
      return true;
    }
  }
  return false;
}

void MoveBox(HWND hwnd, WindowData *pWinData, ULONG PrevRow, ULONG PrevCol, ULONG Row, ULONG Col) {
  PositionWithinNode *pPWN = pWinData->pPWN;
  const USHORT Len = SearchWordChars(pPWN->SearchWord);
  FixPrevHit(hwnd, pWinData, PrevRow + 1, PrevCol, Len);
  ShowSearchHit(hwnd, pWinData, Col, Row + 1, Len);
  const HOTSPOTSTEXT *pHS = pPWN->pHS;
  if (pWinData->pCurNodeObj->hHotSpots && pHS && (pHS->Row == PrevRow + 1 || pHS->Row == Row + 1))
    Cursor(hwnd, pWinData, pHS, pHS);
}

// Shows the hit's line at the top of the page, or the last full page near the node's end.
void ScrollToHit(HWND hwnd, WindowData *pWinData, ULONG Row) {
  const NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  const ULONG Rows = pWinData->NumScreenRows;
  ULONG Top = Row;
  if (static_cast<unsigned long long>(Top) + Rows > pNodeObj->MaxLines)
    Top = Rows > pNodeObj->MaxLines ? 0 : pNodeObj->MaxLines - Rows;
  pWinData->pPWN->CurRow = Top;
  SetSliderPos(pWinData->hwndVScroll, Top, Rows, pNodeObj->MaxLines);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

void ShowNotFound(HWND hwnd, PCSZ pWord) {
  char Msg[NotFoundBuffer];
  NotFoundMessage(pWord, Msg);
  std::string Status = Msg;  // one line: the message's line end becomes ": "
  const size_t End = Status.find('\n');
  if (End != std::string::npos)
    Status.replace(End, 1, ": ");
  ShowStatusMessage(hwnd, Status.c_str());
  DisplayError(Msg, hwnd, NotFound);
}

void StoreTypedWord(HWND hwndDlg) {
  char Typed[SearchWordBuffer] = "";
  WinQueryDlgItemText(hwndDlg, IDE_SEARCHWORD, sizeof(Typed), Typed);
  free(*ppSearchWord);
  *ppSearchWord = Typed[0] ? strdup(Typed) : nullptr;
}

// Ok stores the typed word; Ok and Cancel end the dialog; other commands do nothing.
void OnCommand(HWND hwndDlg, USHORT id) {
  if (id == DID_OK && ppSearchWord)
    StoreTypedWord(hwndDlg);
  if (id == DID_OK || id == DID_CANCEL)
    WinDismissDlg(hwndDlg, id);
}

}  // namespace

void NotFoundMessage(PCSZ pWord, char *pBuf) {
  const size_t Head = strlen(SearchArgNotFound);
  memcpy(pBuf, SearchArgNotFound, Head);
  size_t n = pWord ? strlen(pWord) : 0;
  if (n > NotFoundBuffer - 1 - Head) {
    n = NotFoundBuffer - 1 - Head;
    // A UTF-8 word is cut before a character, never inside one.
    if (QvTextIsUtf8(pWord, strlen(pWord)))
      while (n > 0 && (static_cast<unsigned char>(pWord[n]) & 0xC0) == 0x80)
        n--;
  }
  if (n)
    memcpy(pBuf + Head, pWord, n);
  pBuf[Head + n] = '\0';
}

MRESULT EXPENTRY SearchDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      ppSearchWord = static_cast<PSZ *>(PVOIDFROMMP(mp2));
      if (ppSearchWord && *ppSearchWord)
        WinSetDlgItemText(hwndDlg, IDE_SEARCHWORD, *ppSearchWord);
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDE_SEARCHWORD));
      return MRFROMSHORT(TRUE);
    case WM_COMMAND:
      OnCommand(hwndDlg, SHORT1FROMMP(mp1));
      return 0;
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}

USHORT Search(HWND hwnd, WindowData *pWinData) {
  PositionWithinNode *pPWN = pWinData->pPWN;
  const NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (!pPWN || !pPWN->SearchWord || !pNodeObj || !pNodeObj->pLinePtrs)
    return 0;
  const ULONG PrevRow = pPWN->SearchWordRow;
  const ULONG PrevCol = pPWN->SearchWordCol;
  const unsigned long long PageEnd = static_cast<unsigned long long>(pPWN->CurRow) + pWinData->NumScreenRows;
  const bool HitShown = pPWN->CurRow <= PrevRow && PrevRow < PageEnd;
  ULONG Row = 0, Col = 0;
  bool Found = HitShown ? FindFrom(pPWN->SearchWord, pNodeObj, PrevRow, PrevCol + 1UL, &Row, &Col)
                        : FindFrom(pPWN->SearchWord, pNodeObj, pPWN->CurRow, 0, &Row, &Col);
  if (!Found)
    return 0;
  pPWN->SearchWordRow = Row;
  pPWN->SearchWordCol = Col;
  if (Row < PageEnd)
    MoveBox(hwnd, pWinData, PrevRow, PrevCol, Row, Col);
  else
    ScrollToHit(hwnd, pWinData, Row);
  return 1;
}

void SearchCommand(HWND hwnd, WindowData *pWinData) {
  PositionWithinNode *pPWN = pWinData->pPWN;
  if (!pPWN || !pWinData->pCurNodeObj)
    return;
  if (pPWN->SearchWord)
    FixPrevHit(hwnd, pWinData, pPWN->SearchWordRow + 1, pPWN->SearchWordCol, SearchWordChars(pPWN->SearchWord));
  pPWN->SearchWordCol = 0;
  pPWN->SearchWordRow = 0;
  // The dialog edits a copy: messages handled by its loop may take the position away meanwhile,
  // and the word then goes to the position the window has when the dialog ends.
  PSZ Word = pPWN->SearchWord ? strdup(pPWN->SearchWord) : nullptr;
  const ULONG Result = WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), SearchDlg, 0, IDD_SEARCH, &Word);
  pPWN = pWinData->pPWN;
  if (Result != DID_OK || !pPWN) {
    free(Word);
    return;
  }
  free(pPWN->SearchWord);
  pPWN->SearchWord = Word;
  RememberWindowWord(pWinData, Word);
  if (pPWN->SearchWord && !Search(hwnd, pWinData))
    ShowNotFound(hwnd, pPWN->SearchWord);
}

void NextCommand(HWND hwnd, WindowData *pWinData) {
  PositionWithinNode *pPWN = pWinData->pPWN;
  if (pPWN && !pPWN->SearchWord) {
    NextWithoutWord(hwnd, pWinData);
    return;
  }
  if (pPWN && pPWN->SearchWord && !Search(hwnd, pWinData) && pPWN->SearchWord)
    ShowNotFound(hwnd, pPWN->SearchWord);
}
