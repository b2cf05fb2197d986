// clone.cpp - Clone: a second window that starts where the first stands and goes its own way.
//
// The node object is shared and counted (UseCount); everything a window changes as it moves on
// (stacks, position, targets) is the clone's own, so the two windows never disturb each other
// and may be closed in any order.
#include "viewer/features/clone.h"

#include <cstdlib>

#include "viewer/window/commands.h"
#include "viewer/window/geometry.h"
#include "viewer/window/menuids.h"
#include "viewer/window/globals.h"
#include "viewer/window/qvpm.h"
#include "viewer/window/startup.h"
#include "viewer/window/nodemessages.h"

namespace {

// A new position at the source's scroll position, with a shadow of the node's links standing on
// the source's cursor link; no search word.
PositionWithinNode *ClonePosition(const PositionWithinNode *pSource) {
  auto *pPWN = static_cast<PositionWithinNode *>(calloc(1, sizeof(PositionWithinNode)));
  if (!pPWN)
    return nullptr;
  pPWN->CurRow = pSource->CurRow;
  pPWN->CurCol = pSource->CurCol;
  if (pSource->hHotSpotsShadow) {
    pPWN->hHotSpotsShadow = CreateShadowList(pSource->hHotSpotsShadow, nullptr);
    const ULONG At = ElementNumber(pSource->hHotSpotsShadow);
    void *pAt = At ? ResetToPos(pPWN->hHotSpotsShadow, At) : nullptr;
    pPWN->pHS = pSource->pHS ? static_cast<HOTSPOTSTEXT *>(pAt) : nullptr;
  }
  return pPWN;
}

// A new index list with a copy of every record of hSource, in its order; 0 for none.
ULONG CloneIndexes(ULONG hSource) {
  if (!hSource)
    return 0;
  ULONG hCopy = CreateList();
  void *pWalk = nullptr;
  for (auto *p = static_cast<NEWFILE *>(WalkList(hSource, &pWalk)); p && hCopy;
       p = static_cast<NEWFILE *>(WalkList(hSource, &pWalk)))
    if (NEWFILE *pNew = CopyNewFile(p))
      AddToEnd(hCopy, pNew);
  return hCopy;
}

}  // namespace

WindowData *CloneWindowData(const WindowData *pSource) {
  if (!pSource || !pSource->pCurNodeObj || !pSource->pPWN)
    return nullptr;
  WindowData *pNew = NewWindowData();
  if (!pNew)
    return nullptr;
  if (!UseNodeObject(pSource->pCurNodeObj)) {
    ReleaseWindowData(pNew);
    return nullptr;
  }
  pNew->pCurNodeObj = pSource->pCurNodeObj;
  pNew->pDoc = pSource->pDoc;  // the same document: its profile, lookup table and reader's level
  HoldDocument(pNew->pDoc);
  pNew->Font = pSource->Font;
  pNew->pfm = pSource->pfm;
  pNew->Ch = pSource->Ch;
  pNew->pTOC = CopyNewFile(pSource->pTOC);
  pNew->pPWN = ClonePosition(pSource->pPWN);
  pNew->hIndexes = CloneIndexes(pSource->hIndexes);
  if (!pNew->pPWN) {
    ReleaseWindowData(pNew);  // lets the node go again
    return nullptr;
  }
  return pNew;
}

void CloneWindow(WindowData *pWinData) {
  WindowData *pNew = CloneWindowData(pWinData);
  if (!pNew)
    return;
  HWND hwndClient = 0;
  HWND hwndFrame = CreateWindow(hab, HWND_DESKTOP, ViewerClass, pNew->pCurNodeObj->Title, &hwndClient, ID_QVPM, pNew);
  if (!hwndFrame || !hwndClient) {
    if (hwndFrame)
      WinDestroyWindow(hwndFrame);
    ReleaseWindowData(pNew);
    return;
  }
  PlaceClone(hwndFrame, WinQueryWindow(pWinData->hwndOwningClient, QW_PARENT));
  EnableMenuItem(hwndClient, IDM_LASTUPDATE, pNew->pCurNodeObj->pLastUpDate != nullptr);
  EnableMenuItem(hwndClient, IDM_INDEX, pNew->hIndexes != 0);
  EnableMenuItem(hwndClient, IDM_TOC, pNew->pTOC != nullptr);
  QVPMCount += 1;
}
