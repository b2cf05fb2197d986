// finddlg.h - the part of their dialog procedures that Search document and Go to node share:
// after WM_INITDLG, a control's notice, the walk's news and the buttons go to the dialog's own
// handlers, Close (or Esc) ends the dialog, and Up and Down typed in the entry field move the
// list's selection.
//
//   FindingDlgHandlers   the dialog's own handlers
//   FindingDlgMessage    handles one message of such a dialog, else hands it to WinDefDlgProc
#pragma once

#include "platform/pm/pm.h"
#include "viewer/features/findjob.h"
#include "viewer/features/lboxitem.h"

// Up or Down pressed (not released) in a WM_CHAR: -1 or 1, else 0.
inline LONG ListStepOfKey(MPARAM mp1, MPARAM mp2) {
  const USHORT Flags = SHORT1FROMMP(mp1);
  if (!(Flags & KC_VIRTUALKEY) || (Flags & KC_KEYUP)) return 0;
  const USHORT Vk = SHORT2FROMMP(mp2);
  return Vk == VK_UP ? -1 : (Vk == VK_DOWN ? 1 : 0);
}

template <class Dlg>
struct FindingDlgHandlers {
  void (*OnControl)(HWND hwndDlg, Dlg &D, USHORT id, USHORT code);  // WM_CONTROL
  void (*OnNews)(HWND hwndDlg, Dlg &D);                             // UM_FINDNEWS from the walk
  void (*OnCommand)(HWND hwndDlg, Dlg &D, USHORT id);               // a button other than Close
  USHORT idList;                                                     // the list Up and Down move in
};

// pD is the dialog's record, null before WM_INITDLG has set it.
template <class Dlg>
MRESULT FindingDlgMessage(HWND hwndDlg, Dlg *pD, ULONG msg, MPARAM mp1, MPARAM mp2,
                          const FindingDlgHandlers<Dlg> &Handlers) {
  switch (msg) {
    case WM_CONTROL:
      if (pD) Handlers.OnControl(hwndDlg, *pD, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
      return 0;
    case WM_CHAR:  // a key the focused item left, in practice Up or Down in the entry field
      if (const LONG By = ListStepOfKey(mp1, mp2)) {
        ListStepSelection(hwndDlg, Handlers.idList, By);
        return MRFROMSHORT(TRUE);
      }
      return MRFROMSHORT(FALSE);
    case UM_FINDNEWS:
      if (pD) Handlers.OnNews(hwndDlg, *pD);
      return 0;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_CANCEL) WinDismissDlg(hwndDlg, DID_CANCEL);
      else if (pD) Handlers.OnCommand(hwndDlg, *pD, SHORT1FROMMP(mp1));
      return 0;
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}
