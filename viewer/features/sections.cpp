// sections.cpp - the List and Index commands and their dialogs.
#include "viewer/features/sections.h"

#include <cstdlib>

#include "viewer/features/featids.h"
#include "viewer/features/lboxitem.h"
#include "viewer/window/commands.h"

namespace {

IndexParm *pIndexParm = nullptr;  // the open dialog's creation parameter
ULONG hListShown = 0;             // the list it shows

void StoreParm(MPARAM mp2) {
  pIndexParm = static_cast<IndexParm *>(PVOIDFROMMP(mp2));
  hListShown = pIndexParm ? pIndexParm->hIndex : 0;
}

void FocusList(HWND hwndDlg, USHORT idList) { WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, idList)); }

// Shows the selected node again as a new step on the path; the first item is the node left
// last, already one step back, so it is not copied.
void CopyForward(HWND hwndDlg) {
  const LONG n = ListSelection(hwndDlg, IDL_NODES);
  if (n <= 0 || !pIndexParm)
    return;
  auto *pNodeObj = static_cast<NODEOBJECT *>(GetElement(hListShown, static_cast<ULONG>(n) + 1));
  if (pNodeObj && UseNodeObject(pNodeObj))
    WinPostMsg(pIndexParm->hwnd, UM_NEWNODE, 0, MPFROMP(pNodeObj));
}

void ReturnTo(HWND hwndDlg) {
  const LONG n = ListSelection(hwndDlg, IDL_NODES);
  for (LONG k = 0; pIndexParm && k <= n; k++)
    WinPostMsg(pIndexParm->hwnd, WM_BUTTON2DBLCLK, 0, 0);
}

void OpenIndex(HWND hwndDlg) {
  const LONG n = ListSelection(hwndDlg, IDL_INDEXES);
  // With no selection (n = -1) position 0 is asked for, which is the first record.
  auto *pNewFile = static_cast<NEWFILE *>(GetElement(hListShown, static_cast<ULONG>(n + 1)));
  if (pNewFile && pIndexParm)
    WinPostMsg(pIndexParm->hwnd, UM_FILE, 0, MPFROMP(pNewFile));
}

// Reads the text a list item shows from one object of the list.
using TextOfObject = PCSZ (*)(const void *pObject);

PCSZ NodeTitle(const void *pObject) { return static_cast<const NODEOBJECT *>(pObject)->Title; }
PCSZ IndexName(const void *pObject) { return static_cast<const NEWFILE *>(pObject)->pNodeName; }

void NodeListCommand(HWND hwndDlg, USHORT id) {
  if (id == IDB_COPYFORWARD)
    CopyForward(hwndDlg);
  else if (id == IDB_RETURNTO)
    ReturnTo(hwndDlg);
  else if (id != DID_CANCEL)
    return;  // no other command ends the dialog
  WinDismissDlg(hwndDlg, id);
}

void IndexListCommand(HWND hwndDlg, USHORT id) {
  if (id == DID_OK)
    OpenIndex(hwndDlg);
  else if (id != DID_CANCEL)
    return;
  WinDismissDlg(hwndDlg, id);
}

// What the two list dialogs share: the list filled at the start, the selection read on every
// change of it, the commands handed to the dialog's own handler.
MRESULT ListDialogProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2, USHORT idList, TextOfObject Text,
                       void (*OnCommand)(HWND, USHORT)) {
  switch (msg) {
    case WM_INITDLG:
      StoreParm(mp2);
      for (void *p = Reset(hListShown); p; p = NextElement(hListShown))
        ListAppend(hwndDlg, idList, Text(p));
      FocusList(hwndDlg, idList);
      return MRFROMSHORT(TRUE);
    case WM_CONTROL:
      ListSelection(hwndDlg, idList);
      return 0;
    case WM_COMMAND:
      OnCommand(hwndDlg, SHORT1FROMMP(mp1));
      return 0;
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}

void RunListDialog(HWND hwnd, PFNWP pfnDlgProc, ULONG idDlg, ULONG hList) {
  auto *pParm = static_cast<IndexParm *>(calloc(1, sizeof(IndexParm)));
  if (!pParm)
    return;
  pParm->hwnd = hwnd;
  pParm->hIndex = hList;
  WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), pfnDlgProc, 0, idDlg, pParm);
  pIndexParm = nullptr;
  hListShown = 0;
  free(pParm);
}

}  // namespace

MRESULT EXPENTRY ListBoxDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return ListDialogProc(hwndDlg, msg, mp1, mp2, IDL_NODES, NodeTitle, NodeListCommand);
}

MRESULT EXPENTRY IndexListDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return ListDialogProc(hwndDlg, msg, mp1, mp2, IDL_INDEXES, IndexName, IndexListCommand);
}

void ListCommand(HWND hwnd, WindowData *pWinData) {
  RunListDialog(hwnd, ListBoxDlg, IDD_NODELIST, pWinData->hNodeObjects);
}

void IndexCommand(HWND hwnd, WindowData *pWinData) {
  if (pWinData->hIndexes)
    RunListDialog(hwnd, IndexListDlg, IDD_INDEXLIST, pWinData->hIndexes);
}
