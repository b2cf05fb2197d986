// lboxitem.h - the list box items of the features' dialogs: appending one or many, reading the
// choice, selecting a row.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/pm.h"

// The index of the first selected item of list box idList in the dialog; -1 when none is.
inline LONG ListSelection(HWND hwndDlg, USHORT idList) {
  return static_cast<SHORT>(SHORT1FROMMR(
      WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
}

// Appends pText (null shows as an empty item) to list box idList; the box keeps its own copy.
inline void ListAppend(HWND hwndDlg, USHORT idList, PCSZ pText) {
  WinSendDlgItemMsg(hwndDlg, idList, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                    MPFROMP(pText ? pText : ""));
}

// Appends the rows to list box idList in one go (one layout of the list for all of them).
inline void ListAppendMany(HWND hwndDlg, USHORT idList, const std::vector<std::string> &Rows) {
  if (Rows.empty()) return;
  std::vector<PCSZ> Texts;
  Texts.reserve(Rows.size());
  for (const std::string &Row : Rows) Texts.push_back(Row.c_str());
  WinSendDlgItemMsg(hwndDlg, idList, LM_INSERTMULTITEMS, MPFROMLONG(static_cast<ULONG>(Texts.size())),
                    MPFROMP(Texts.data()));
}

// Selects the first row of list box idList when it has rows and none is selected: the row that
// Enter would show then looks chosen. The box's LN_SELECT notice follows.
inline void ListSelectFirstIfNone(HWND hwndDlg, USHORT idList) {
  if (ListSelection(hwndDlg, idList) >= 0) return;
  if (SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYITEMCOUNT, 0, 0)) == 0) return;
  WinSendDlgItemMsg(hwndDlg, idList, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
}

// Moves the selection of list box idList By rows (the first row when none is selected),
// stopping at its ends.
inline void ListStepSelection(HWND hwndDlg, USHORT idList, LONG By) {
  const LONG Count = SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, idList, LM_QUERYITEMCOUNT, 0, 0));
  if (Count == 0) return;
  const LONG Sel = ListSelection(hwndDlg, idList);
  LONG To = Sel < 0 ? 0 : Sel + By;
  To = To < 0 ? 0 : (To >= Count ? Count - 1 : To);
  WinSendDlgItemMsg(hwndDlg, idList, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(To)), MPFROMSHORT(TRUE));
}
