// printall.h - Print All: the progress dialog and the thread that walks and prints the tree.
//
// The walk runs on a thread of its own with its own message queue, and talks to its dialog
// only by UM_PRINTCOUNT (posted; mp2 a malloc'd ULONG count the dialog frees) and
// UM_PRINTDONE (sent, after the output is closed). One Print All runs at a time in the whole
// program (PrintAll, set by the window while the dialog is open).
#pragma once

#include <atomic>

#include "common/linktarg.h"
#include "viewer/print/printdest.h"
#include "viewer/window/windata.h"

inline constexpr ULONG PrintAllStack = 8192;  // stack asked for the walk's thread

// Set by the dialog's Cancel, read by the walk before each record.
extern std::atomic<USHORT> QuitPrint;

// The walk thread's start argument: made by the dialog, freed by the thread.
struct ThreadStruct {
  USHORT cb;                   // size of the record
  HWND hDlg;                   // the progress dialog
  PVOID pVoid;                 // WindowData of the window that started the print
  NEWFILE *pFirst;             // the shown node, the walk's first record; taken by the walk
  BYTE PrintDest;              // destination in force when the walk started
  char PrintTo[PrintToSize];   // the name opened, as it was then
};

// Pacing of the walk's UM_PRINTCOUNT: a new count is posted only when the dialog has shown
// the last one and PrintCountEveryMs have passed since that one was posted. The reader sees
// the count move twenty times a second, and the window thread repaints it no more often
// however fast the walk runs (a repaint costs more than printing a node). The walk's last
// count always goes.
inline constexpr ULONG PrintCountEveryMs = 50;
struct PrintCountPace {
  std::atomic<bool> Waiting{false};  // a count is on its way to the dialog
  bool AnyPosted = false;            // a count was posted in this walk (walk thread only)
  ULONG PostedMs = 0;                // when the last one was posted (walk thread only)
};
// The walk: true when a count should be posted now (it is then counted as on its way).
bool PrintCountDue(PrintCountPace *pPace, ULONG NowMs);
// The walk: the count on its way is posted now whatever the pace (the last one).
void PrintCountForced(PrintCountPace *pPace, ULONG NowMs);
// The dialog: the count on its way has been shown.
void PrintCountShown(PrintCountPace *pPace);
// A new walk: the first count goes at once.
void PrintCountRestart(PrintCountPace *pPace);

// Procedure of dialog 500; its creation parameter is the starting window's WindowData, whose
// shown node is the walk's first. Starts the walk; Cancel asks it to stop and the dialog stays
// until the walk reports its end.
MRESULT EXPENTRY PrintAllDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// The thread's body; pVoid is the ThreadStruct, which it frees.
void ProcessLongQueue(void *pVoid);

// Opens the destination for Print All: an existing file is written over from its top, and
// PrintTree cuts off what is left beyond its output. Returns the handle, or QV_INVALID_HFILE
// with the reason in *pRc (may be null).
HFILE OpenOutPut(PCSZ pPrintTo, BYTE PrintDest, APIRET *pRc);
