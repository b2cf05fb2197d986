// goback.cpp - the way back: releasing the shown node and taking the previous one off the stack.
//
// A node may be held by several windows, or twice by one (shown and stacked); UseCount counts the
// holders and the last one frees it. The window's index list holds a node's own index target
// while the node is held by this window, so the target leaves the list when the window lets go
// of the node for the last time: no list keeps a target after its node has freed it, even when
// another window (a clone) frees the node later.
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "viewer/window/qvpm.h"
#include "viewer/features/finding.h"

namespace {

void ReleasePosition(PositionWithinNode *pPWN) {
  if (!pPWN)
    return;
  free(pPWN->SearchWord);
  if (pPWN->hHotSpotsShadow)
    DeleteListControlOnly(pPWN->hHotSpotsShadow);
  free(pPWN);
}

// TRUE when the window's back stack holds the node too (shown again from the node list).
bool HeldByStack(const WindowData *pWinData, const NODEOBJECT *pNodeObj) {
  const ULONG Count = ListSize(pWinData->hNodeObjects);
  for (ULONG i = 1; i <= Count; i++)
    if (GetElement(pWinData->hNodeObjects, i) == pNodeObj)
      return true;
  return false;
}

void ReleaseNode(WindowData *pWinData, NODEOBJECT *pNodeObj) {
  if (!pNodeObj)
    return;
  if (pNodeObj->pIndex && pWinData->hIndexes && !HeldByStack(pWinData, pNodeObj))
    RemoveObj2(pWinData->hIndexes, pNodeObj->pIndex);
  ReleaseNodeObject(pNodeObj);
}

bool SameName(PCSZ a, PCSZ b) { return !a || !b || strcasecmp(a, b) == 0; }


}  // namespace

void ReleaseShownNode(WindowData *pWinData) {
  ReleasePosition(pWinData->pPWN);
  pWinData->pPWN = nullptr;
  ReleaseNode(pWinData, pWinData->pCurNodeObj);
  pWinData->pCurNodeObj = nullptr;
}

void PopNode(WindowData *pWinData) {
  ReleaseShownNode(pWinData);
  pWinData->pPWN = static_cast<PositionWithinNode *>(RemoveFirstObj(pWinData->hPosInObject));
  pWinData->pCurNodeObj = static_cast<NODEOBJECT *>(RemoveFirstObj(pWinData->hNodeObjects));
}

USHORT AddIndex(NEWFILE *pNewFile, ULONG hIndex) {
  for (auto *p = static_cast<NEWFILE *>(Reset(hIndex)); p; p = static_cast<NEWFILE *>(NextElement(hIndex))) {
    if (SameName(p->pDirName, pNewFile->pDirName) && SameName(p->pFileName, pNewFile->pFileName) &&
        SameName(p->pNodeName, pNewFile->pNodeName))
      return TRUE;
  }
  AddToFront(hIndex, pNewFile);
  return FALSE;
}

NEWFILE *CopyNewFile(const NEWFILE *pNewFile) {
  if (!pNewFile)
    return nullptr;
  return NewFileRecord(pNewFile->pDirName, pNewFile->pFileName, pNewFile->pNodeName, pNewFile->DeleteReq);
}

void ReleaseWindowData(WindowData *pWinData) {
  if (!pWinData)
    return;
  ReleaseFinding(pWinData);
  while (pWinData->pCurNodeObj || pWinData->pPWN)
    PopNode(pWinData);
  DeleteCompleteList(pWinData->hNodeObjects);
  DeleteCompleteList(pWinData->hPosInObject);
  // Every node has taken its own target out again; what is left are the window's own copies
  // (a clone's), each with its three names.
  while (NEWFILE *pLeft = static_cast<NEWFILE *>(RemoveFirstObj(pWinData->hIndexes)))
    FreeNewFile(pLeft);
  if (pWinData->hIndexes)
    DeleteCompleteList(pWinData->hIndexes);
  FreeNewFile(pWinData->pTOC);
  ReleaseDocument(pWinData->pDoc);
  free(pWinData);
}
