// forward.cpp - the way forward: every step back (Back, Previous, First, Return, the node
// list's Return to) keeps the node it leaves, with its position; Forward shows them again in
// the order they were left, and any other new node clears them, as browsers do.
#include "viewer/features/finding.h"
#include "viewer/features/findstate.h"
#include "viewer/window/qvpm.h"

namespace {

void ClearForward(WindowFind &F) {
  for (ForwardStep &Step : F.Forward) {
    ReleaseNodeObject(Step.pNodeObj);
    FreePosition(Step.pPWN);
  }
  F.Forward.clear();
}

}  // namespace

void PopNodeKeepingForward(WindowData *pWinData) {
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (pNodeObj && pWinData->pPWN && UseNodeObject(pNodeObj)) {
    FindStateOf(pWinData).Forward.push_back(ForwardStep{pNodeObj, pWinData->pPWN});
    pWinData->pPWN = nullptr;  // kept with the node: not freed by the pop
  }
  PopNode(pWinData);
}

void ForwardCommand(HWND hwnd, WindowData *pWinData) {
  WindowFind &F = FindStateOf(pWinData);
  if (F.Forward.empty() || F.pForwardArriving) return;
  ForwardStep Step = F.Forward.back();
  F.Forward.pop_back();
  // The hold on the node passes to the window with the message.
  if (!WinPostMsg(hwnd, UM_NEWNODE, 0, MPFROMP(Step.pNodeObj))) {
    ReleaseNodeObject(Step.pNodeObj);
    FreePosition(Step.pPWN);
    return;
  }
  F.pForwardArriving = Step.pNodeObj;
  F.pForwardPos = Step.pPWN;
}

// A node has arrived: the one Forward posted takes back its position; any other clears the way
// forward.
void ForwardNodeArrived(HWND hwnd, WindowData *pWinData) {
  WindowFind &F = FindStateOf(pWinData);
  if (!F.pForwardArriving) {
    ClearForward(F);
    return;
  }
  PositionWithinNode *pSaved = F.pForwardPos;
  const bool Ours = pWinData->pCurNodeObj == F.pForwardArriving;
  F.pForwardArriving = nullptr;
  F.pForwardPos = nullptr;
  if (!Ours) {
    FreePosition(pSaved);
    ClearForward(F);
    return;
  }
  FreePosition(pWinData->pPWN);
  pWinData->pPWN = pSaved;
  HasBeenResized(pWinData, pWinData->pCurNodeObj, hwnd);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}
