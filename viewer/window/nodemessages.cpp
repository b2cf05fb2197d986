// nodemessages.cpp - what happens when a node, or something a node's tags ask for, reaches a window.
//
// The node builder and the dialogs talk to a window only by messages; this is their receiving
// end. The strings of UM_ACTION, UM_PMSHELL, UM_RETURN and UM_SHELL are the receiver's to free.
#include "viewer/window/nodemessages.h"

#include <cstdlib>
#include <strings.h>

#include "viewer/model/consent.h"
#include "viewer/window/autochain.h"
#include "viewer/window/commands.h"
#include "viewer/window/keyboard.h"
#include "viewer/window/menuids.h"
#include "viewer/window/globals.h"
#include "viewer/window/qvpm.h"
#include "viewer/features/finding.h"

namespace {

HWND FrameOf(HWND hwnd) { return WinQueryWindow(hwnd, QW_PARENT); }

void ShowTitle(HWND hwnd, const NODEOBJECT *pNodeObj) {
  SetWindowText(FrameOf(hwnd), pNodeObj ? pNodeObj->Title : nullptr);
}

// Return to the named node: pop until it is shown or the stack is empty.
void ReturnToNode(HWND hwnd, PSZ pName, WindowData *pWinData) {
  while (ListSize(pWinData->hNodeObjects) > 0 && pWinData->pCurNodeObj &&
         strcasecmp(pName, pWinData->pCurNodeObj->FullNodeName) != 0)
    PopNodeKeepingForward(pWinData);
  HasBeenResized(pWinData, pWinData->pCurNodeObj, hwnd);
  ShowTitle(hwnd, pWinData->pCurNodeObj);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

void TakeIndexTarget(WindowData *pWinData, NODEOBJECT *pNodeObj) {
  if (!pNodeObj->pIndex)
    return;
  if (!pWinData->hIndexes)
    pWinData->hIndexes = CreateList();
  if (AddIndex(pNodeObj->pIndex, pWinData->hIndexes) && pNodeObj->UseCount <= 1) {
    FreeNewFile(pNodeObj->pIndex);
    pNodeObj->pIndex = nullptr;
  }
}

PositionWithinNode *NewPosition(const NODEOBJECT *pNodeObj) {
  auto *pPWN = static_cast<PositionWithinNode *>(calloc(1, sizeof(PositionWithinNode)));
  if (pPWN && pNodeObj->hHotSpots) {
    void *pFirst = nullptr;
    pPWN->hHotSpotsShadow = CreateShadowList(pNodeObj->hHotSpots, &pFirst);
    pPWN->pHS = static_cast<HOTSPOTSTEXT *>(pFirst);
  }
  return pPWN;
}

// TRUE when pNew is the node shown: the same node, or one built again from the same place.
bool IsShownNode(const NODEOBJECT *pShown, const NODEOBJECT *pNew) {
  if (pShown == pNew)
    return true;
  return pShown->DirObj == pNew->DirObj && pShown->FileObj == pNew->FileObj && pShown->FullNodeName &&
         pNew->FullNodeName && strcasecmp(pShown->FullNodeName, pNew->FullNodeName) == 0;
}

void ShowNewNode(HWND hwnd, NODEOBJECT *pNodeObj, WindowData *pWinData) {
  if (!pNodeObj)
    return;
  PositionWithinNode *pPWN = NewPosition(pNodeObj);
  if (!pPWN)
    return;
  if (pWinData->pCurNodeObj && IsShownNode(pWinData->pCurNodeObj, pNodeObj)) {
    ReleaseShownNode(pWinData);  // the node shown again is not stacked on itself
  } else if (pWinData->pCurNodeObj) {
    AddToFront(pWinData->hNodeObjects, pWinData->pCurNodeObj);
    AddToFront(pWinData->hPosInObject, pWinData->pPWN);
  }
  // The window keeps its own copy: the node that named the target may be freed long before.
  if (!pWinData->pTOC && pNodeObj->pToc)
    pWinData->pTOC = CopyNewFile(pNodeObj->pToc);
  pWinData->pCurNodeObj = pNodeObj;
  TakeIndexTarget(pWinData, pNodeObj);
  pWinData->pPWN = pPWN;
  HasBeenResized(pWinData, pNodeObj, hwnd);
  ShowTitle(hwnd, pNodeObj);
  EnableMenuItem(hwnd, IDM_LASTUPDATE, pNodeObj->pLastUpDate != nullptr);
  EnableMenuItem(hwnd, IDM_INDEX, pWinData->hIndexes != 0);
  EnableMenuItem(hwnd, IDM_TOC, pWinData->pTOC != nullptr);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// TRUE when pLink is the text of one of the shown node's links. A link message that waited in
// the queue while its node was left (an action string "e,pv" does that) points into freed
// memory and must not be read.
bool IsLinkOfNode(const NODEOBJECT *pNodeObj, PCSZ pLink) {
  for (auto *pHS = static_cast<HOTSPOTSTEXT *>(Reset(pNodeObj->hHotSpots)); pHS;
       pHS = static_cast<HOTSPOTSTEXT *>(NextElement(pNodeObj->hHotSpots)))
    if (pHS->HotSpot == pLink)
      return true;
  return false;
}

void FollowLink(HWND hwnd, PSZ pLink, WindowData *pWinData) {
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (!pNodeObj || !pLink || !pNodeObj->hHotSpots || !IsLinkOfNode(pNodeObj, pLink))
    return;
  PSZ pFile = pNodeObj->FileObj ? pNodeObj->FileObj->FileName : nullptr;
  PSZ pDir = pNodeObj->DirObj ? pNodeObj->DirObj->DirName : nullptr;
  if (!pFile || !ChainFetch(hwnd, pDir, pFile, pLink) || !GetNode(pFile, pDir, pLink, hmq, hwnd))
    Cursor(hwnd, pWinData, nullptr, pWinData->pPWN ? pWinData->pPWN->pHS : nullptr);
}

// A file-tag hop (or an index target): a step of the running chain, stopped at a circle.
void FollowFileTag(HWND hwnd, NEWFILE *pNF, WindowData *pWinData) {
  if (ChainFetch(hwnd, pNF->pDirName, pNF->pFileName, pNF->pNodeName))
    FileFunc(pNF, pWinData->pCurNodeObj, hmq, hwnd);
  else if (pNF->DeleteReq)
    FreeNewFile(pNF);
}

}  // namespace

void DropNodeMessages(HWND hwnd) {
  QMSG qmsg;
  while (WinPeekMsg(0, &qmsg, hwnd, 0, 0, PM_REMOVE)) {
    switch (qmsg.msg) {
      case UM_ACTION:
      case UM_PMSHELL:
      case UM_RETURN:
      case UM_SHELL:
        free(PVOIDFROMMP(qmsg.mp1));
        break;
      case UM_FILE:
        if (auto *pNF = static_cast<NEWFILE *>(PVOIDFROMMP(qmsg.mp2)); pNF && pNF->DeleteReq)
          FreeNewFile(pNF);
        break;
      case UM_NEWNODE:
        ReleaseNodeObject(static_cast<NODEOBJECT *>(PVOIDFROMMP(qmsg.mp2)));
        break;
      default:
        break;
    }
  }
}

void EnableMenuItem(HWND hwndClient, USHORT usId, BOOL fEnable) {
  HWND hwndMenu = WinWindowFromID(FrameOf(hwndClient), FID_MENU);
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(usId, TRUE),
             MPFROM2SHORT(MIA_DISABLED, fEnable ? 0 : MIA_DISABLED));
}

MRESULT QvWinMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, WindowData *pWinData) {
  switch (msg) {
    case UM_ACTION:
      Action(static_cast<PCSZ>(PVOIDFROMMP(mp1)), hwnd);
      free(PVOIDFROMMP(mp1));
      break;
    case UM_FILE:
      if (PVOIDFROMMP(mp2))
        FollowFileTag(hwnd, static_cast<NEWFILE *>(PVOIDFROMMP(mp2)), pWinData);
      break;
    case UM_PMSHELL:  // the reader is asked first: nothing starts before the answer
      if (PVOIDFROMMP(mp1) && DocumentMayRun(hwnd, static_cast<PCSZ>(PVOIDFROMMP(mp1))))
        PmShellFunc(static_cast<PSZ>(PVOIDFROMMP(mp1)));
      free(PVOIDFROMMP(mp1));
      break;
    case UM_SHELL:
      if (PVOIDFROMMP(mp1) && DocumentMayRun(hwnd, static_cast<PCSZ>(PVOIDFROMMP(mp1))))
        ShellOut(static_cast<PSZ>(PVOIDFROMMP(mp1)));
      free(PVOIDFROMMP(mp1));
      break;
    case UM_RETURN:
      if (PVOIDFROMMP(mp1))
        ReturnToNode(hwnd, static_cast<PSZ>(PVOIDFROMMP(mp1)), pWinData);
      free(PVOIDFROMMP(mp1));
      break;
    case UM_NEWNODE:
      ShowNewNode(hwnd, static_cast<NODEOBJECT *>(PVOIDFROMMP(mp2)), pWinData);
      FindNodeArrived(hwnd, pWinData);
      break;
    case UM_FOLLOWLINK:
      FollowLink(hwnd, static_cast<PSZ>(PVOIDFROMMP(mp1)), pWinData);
      break;
    default:
      break;
  }
  return 0;
}
