// finddlg.h - the part of their dialog procedures that Search document and Go to node share:
// after WM_INITDLG, a control's notice, the walk's news and the buttons go to the dialog's own
// handlers, and Close (or Esc) ends the dialog.
//
//   FindingDlgHandlers   the dialog's own handlers
//   FindingDlgMessage    handles one message of such a dialog, else hands it to WinDefDlgProc
#pragma once

#include "platform/pm/pm.h"
#include "viewer/features/findjob.h"

template <class Dlg>
struct FindingDlgHandlers {
  void (*OnControl)(HWND hwndDlg, Dlg &D, USHORT id, USHORT code);  // WM_CONTROL
  void (*OnNews)(HWND hwndDlg, Dlg &D);                             // UM_FINDNEWS from the walk
  void (*OnCommand)(HWND hwndDlg, Dlg &D, USHORT id);               // a button other than Close
};

// pD is the dialog's record, null before WM_INITDLG has set it.
template <class Dlg>
MRESULT FindingDlgMessage(HWND hwndDlg, Dlg *pD, ULONG msg, MPARAM mp1, MPARAM mp2,
                          const FindingDlgHandlers<Dlg> &Handlers) {
  switch (msg) {
    case WM_CONTROL:
      if (pD) Handlers.OnControl(hwndDlg, *pD, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
      return 0;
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
