// finding.cpp - what the window procedure calls for finding: node arrival, Alt+N without a
// word, the state lines, and letting go of a window's finding.
#include "viewer/features/finding.h"

#include <cstdlib>
#include <cstring>

#include "viewer/features/findstate.h"
#include "viewer/features/search.h"
#include "viewer/window/commands.h"

void FindNodeArrived(HWND hwnd, WindowData *pWinData) {
  ForwardNodeArrived(hwnd, pWinData);
  FindHitArrived(hwnd, pWinData);
}

void NextWithoutWord(HWND hwnd, WindowData *pWinData) {
  PositionWithinNode *pPWN = pWinData->pPWN;
  if (!pPWN || !pWinData->pCurNodeObj) return;
  const std::string Word = FindStateOf(pWinData).LastWord;
  if (Word.empty() || Word.size() >= SearchWordBuffer) {
    FindDocCommand(hwnd, pWinData);
    return;
  }
  // The node is searched for the window's last word as if it had been typed for it.
  pPWN->SearchWord = strdup(Word.c_str());
  pPWN->SearchWordRow = 0;
  pPWN->SearchWordCol = 0;
  NextCommand(hwnd, pWinData);
}

void FindStateLinesOf(const WindowData *pWinData, std::vector<std::string> &Lines) {
  FindStateLines(pWinData, Lines);
}

void ReleaseFinding(WindowData *pWinData) { ReleaseFindState(pWinData); }

BOOL FindBusy(void) { return FindWorkRunning(); }
