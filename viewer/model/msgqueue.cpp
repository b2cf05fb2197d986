// msgqueue.cpp - the builder's queue of window messages, posted in one go once a node is done.
#include <cstdlib>
#include <cstring>

#include "common/general.h"
#include "common/linktarg.h"
#include "listhndl/listhndl.h"
#include "viewer/model/bldnode.h"
#include "viewer/model/nodeuse.h"
#include "viewer/model/qvmsgs.h"

namespace {

// Frees what a message carries: its string, and the object of UM_FILE or UM_NEWNODE.
void FreeCarried(QueueMsg *pMsg) {
  free(pMsg->pData1);
  if (pMsg->WindowMsg == UM_FILE) FreeNewFile(static_cast<NewFile *>(pMsg->pData2));
  if (pMsg->WindowMsg == UM_NEWNODE) DiscardNodeObject(static_cast<NODEOBJECT *>(pMsg->pData2));
}

}  // namespace

void QueueUp(ULONG Queue, PCSZ pData1, PVOID pData2, USHORT WindowMsg) {
  auto *pMsg = static_cast<QueueMsg *>(calloc(1, sizeof(QueueMsg)));
  if (pMsg) {
    pMsg->WindowMsg = WindowMsg;
    pMsg->pData2 = pData2;
    if (pData1) pMsg->pData1 = strdup(pSkipBlankCharNStr(pData1));
  }
  ULONG Before = ListSize(Queue);
  if (pMsg && (!pData1 || pMsg->pData1)) AddToEnd(Queue, pMsg);
  if (pMsg && ListSize(Queue) != Before) return;
  if (pMsg) {  // no memory for the copy or the element: the message is dropped
    FreeCarried(pMsg);
    free(pMsg);
  } else {
    QueueMsg Lost{WindowMsg, nullptr, pData2};
    FreeCarried(&Lost);
  }
}

BOOL PostQueue(ULONG Queue, HMQ, HWND hwnd) {
  BOOL bNodePosted = TRUE;
  while (auto *pMsg = static_cast<QueueMsg *>(RemoveFirstObj(Queue))) {
    BOOL bPosted = WinPostMsg(hwnd, pMsg->WindowMsg, MPFROMP(pMsg->pData1), MPFROMP(pMsg->pData2));
    WinGetLastError(NULLHANDLE);  // a failed post is not reported
    if (!bPosted) {
      if (pMsg->WindowMsg == UM_NEWNODE) bNodePosted = FALSE;
      FreeCarried(pMsg);
    }
    free(pMsg);
  }
  return bNodePosted;
}

void DiscardQueue(ULONG Queue) {
  while (auto *pMsg = static_cast<QueueMsg *>(RemoveFirstObj(Queue))) {
    FreeCarried(pMsg);
    free(pMsg);
  }
}
