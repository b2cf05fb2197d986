// printall.cpp - the Print All command, its progress dialog and the walk's thread.
//
// The walk posts its count only when the dialog has shown the last one and a while has passed,
// so however fast it runs the window thread's queue holds at most one count, the reader's
// Cancel and every other window are answered at once, and the window thread spends next to
// nothing on the counts. The command returns only
// after the walk's thread has ended: its last steps take down its message queue, which must
// not race with the program's own end.
#include "viewer/print/printall.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "linkwalk/linkrecord.h"
#include "platform/os/os.h"
#include "viewer/print/printids.h"
#include "viewer/print/printwalk.h"
#include "viewer/window/commands.h"
#include "viewer/window/globals.h"
#include "viewer/window/statusline.h"

std::atomic<USHORT> QuitPrint{FALSE};

namespace {

constexpr PCSZ PrintAllTitle = "Print All";  // caption word of its error box

TID ThreadId = 0;                // the walk's thread
WindowData *pWinData = nullptr;  // the window whose node the walk started from

// Why the output could not be opened; written by the walk before it sends UM_PRINTDONE, read
// on the window thread after the dialog has ended. Empty when it opened.
char OpenFailure[768] = "";

ULONG LastCount = 0;  // nodes printed, as the dialog last showed them

// The walk's first record: copies of the shown node's directory, file and full name.
NEWFILE *FirstRecord(const NODEOBJECT *pNodeObj) {
  if (!pNodeObj)
    return nullptr;
  return CreateLinkRecord(pNodeObj->DirObj ? pNodeObj->DirObj->DirName : "",
                          pNodeObj->FileObj ? pNodeObj->FileObj->FileName : "",
                          pNodeObj->FullNodeName ? pNodeObj->FullNodeName : "");
}

PrintCountPace CountPace;  // the walk's counts on their way to the dialog

ULONG NowMs() {
  using namespace std::chrono;
  return static_cast<ULONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PostNow(ULONG NodeCount, void *pContext) {
  auto *pTS = static_cast<ThreadStruct *>(pContext);
  auto *pCount = static_cast<ULONG *>(malloc(sizeof(ULONG)));
  if (!pCount) {
    PrintCountShown(&CountPace);
    return;
  }
  *pCount = NodeCount;
  if (!WinPostMsg(pTS->hDlg, UM_PRINTCOUNT, 0, pCount)) {
    free(pCount);
    PrintCountShown(&CountPace);
  }
}

// The clock is read at every sixteenth node only: the count is shown twenty times a second at
// most, and a small node prints in a few microseconds.
void PostCount(ULONG NodeCount, void *pContext) {
  if (NodeCount % 16 == 0 && PrintCountDue(&CountPace, NowMs()))
    PostNow(NodeCount, pContext);
}

// The walk's last count always goes, so the dialog ends showing the true total.
void PostFinalCount(ULONG NodeCount, void *pContext) {
  PrintCountForced(&CountPace, NowMs());
  PostNow(NodeCount, pContext);
}

void ShowCount(HWND hwndDlg, MPARAM mp2) {
  auto *pCount = static_cast<ULONG *>(mp2);
  if (!pCount)
    return;
  LastCount = *pCount;
  char Text[16];
  snprintf(Text, sizeof(Text), "%lu", static_cast<unsigned long>(*pCount));
  WinSetDlgItemText(hwndDlg, IDE_PRINTCOUNT, Text);
  free(pCount);
  PrintCountShown(&CountPace);
}

// Counts still queued when the walk ends are shown and freed before the dialog goes.
void TakeQueuedCounts(HWND hwndDlg) {
  QMSG qmsg;
  while (WinPeekMsg(hab, &qmsg, hwndDlg, UM_PRINTCOUNT, UM_PRINTCOUNT, PM_REMOVE))
    ShowCount(hwndDlg, qmsg.mp2);
}

void StartWalk(HWND hwndDlg, WindowData *pWin) {
  pWinData = pWin;
  QuitPrint = FALSE;
  PrintCountRestart(&CountPace);
  auto *pTS = static_cast<ThreadStruct *>(calloc(1, sizeof(ThreadStruct)));
  if (pTS) {
    pTS->cb = sizeof(ThreadStruct);
    pTS->hDlg = hwndDlg;
    pTS->pVoid = pWin;
    pTS->pFirst = FirstRecord(pWin ? pWin->pCurNodeObj : nullptr);
    pTS->PrintDest = PSM.PrintDest;  // the walk reads the destination as it is now
    snprintf(pTS->PrintTo, sizeof(pTS->PrintTo), "%s", PrintTo);
    ThreadId = QvBeginThread(ProcessLongQueue, PrintAllStack, pTS);
  }
  if (!pTS || !ThreadId) {
    if (pTS)
      FreeNewFile(pTS->pFirst);
    free(pTS);
    WinPostMsg(hwndDlg, UM_PRINTDONE, 0, 0);  // nothing runs: close the dialog at once
  }
}

}  // namespace

bool PrintCountDue(PrintCountPace *pPace, ULONG NowMs) {
  if (pPace->Waiting.load(std::memory_order_acquire) ||
      (pPace->AnyPosted && NowMs - pPace->PostedMs < PrintCountEveryMs))
    return false;
  PrintCountForced(pPace, NowMs);
  return true;
}

void PrintCountForced(PrintCountPace *pPace, ULONG NowMs) {
  pPace->Waiting.store(true, std::memory_order_release);
  pPace->AnyPosted = true;
  pPace->PostedMs = NowMs;
}

void PrintCountShown(PrintCountPace *pPace) { pPace->Waiting.store(false, std::memory_order_release); }

void PrintCountRestart(PrintCountPace *pPace) {
  pPace->Waiting = false;
  pPace->AnyPosted = false;
  pPace->PostedMs = 0;
}

HFILE OpenOutPut(PCSZ pPrintTo, BYTE PrintDest, APIRET *pRc) {
  HFILE hFile = QV_INVALID_HFILE;
  APIRET rc = OpenPrintDest(pPrintTo, PrintDest, FileOpen::WriteOver, &hFile);
  if (pRc)
    *pRc = rc;
  return hFile;
}

void ProcessLongQueue(void *pVoid) {
  auto *pTS = static_cast<ThreadStruct *>(pVoid);
  HAB habPrint = WinInitialize(0);
  HMQ hmqPrint = WinCreateMsgQueue(habPrint, 0);
  APIRET rc = NO_ERROR;
  HFILE hOutPut = OpenOutPut(pTS->PrintTo, pTS->PrintDest, &rc);
  if (hOutPut == QV_INVALID_HFILE) {  // nothing could be written: the tree is not walked at all
    PrintDestErrorText(pTS->PrintTo, rc, OpenFailure, sizeof(OpenFailure));
    FreeNewFile(pTS->pFirst);
  } else {
    APIRET WriteRc = NO_ERROR;
    {
      auto *pWin = static_cast<WindowData *>(pTS->pVoid);
      DocumentInForce InForce(pWin ? pWin->pDoc : nullptr);  // the walk reads the window's document
      PostFinalCount(PrintTree(pTS->pFirst, hOutPut, &QuitPrint, PostCount, pTS, &WriteRc), pTS);
    }
    if (WriteRc != NO_ERROR)  // a full disk, a printer gone: the reader is told, as by the tools
      PrintWriteErrorText(pTS->PrintTo, WriteRc, OpenFailure, sizeof(OpenFailure));
    // Closed before the dialog hears of the end, so that the output is complete (and a command
    // behind a port has ended) once the dialog is gone.
    DosClose(hOutPut);
  }
  WinSendMsg(pTS->hDlg, UM_PRINTDONE, 0, 0);
  free(pTS);
  WinDestroyMsgQueue(hmqPrint);
  WinTerminate(habPrint);
}

MRESULT EXPENTRY PrintAllDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      StartWalk(hwndDlg, static_cast<WindowData *>(mp2));
      return MRFROMSHORT(FALSE);
    case UM_PRINTCOUNT:
      ShowCount(hwndDlg, mp2);
      return MRFROMSHORT(TRUE);
    case UM_PRINTDONE:
      TakeQueuedCounts(hwndDlg);
      WinDismissDlg(hwndDlg, DID_CANCEL);
      // This arrives as a send from the walk's thread, which the dialog's loop runs while it
      // waits; a message in the queue makes the loop look at the dismissal at once.
      WinPostMsg(hwndDlg, WM_NULL, 0, 0);
      return 0;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_CANCEL)
        QuitPrint = TRUE;  // the walk stops after the record it is on; it closes the dialog
      return 0;
    default:
      break;
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}

void PrintAllCommand(HWND hwnd, WindowData *pWin) {
  if (!pWin->pCurNodeObj)
    return;
  OpenFailure[0] = '\0';
  ThreadId = 0;
  LastCount = 0;
  WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), PrintAllDlg, 0, IDD_PRINTALL, pWin);
  // The dialog ends with the walk, or earlier when the program is ending: the walk then stops
  // after its node. Either way its thread is waited for, which takes down its queue last.
  QuitPrint = TRUE;
  QvWaitThread(ThreadId);
  ThreadId = 0;
  if (OpenFailure[0]) {
    DisplayError(OpenFailure, hwnd, PrintAllTitle);
  } else {
    char Done[PrintToSize + 48];
    snprintf(Done, sizeof(Done), "Printed %lu nodes to %s", static_cast<unsigned long>(LastCount), PrintTo);
    ShowStatusMessage(hwnd, Done);
  }
}
