// productinfo.cpp - the product-information dialog.
#include "viewer/window/productinfo.h"

#include "viewer/window/menuids.h"

MRESULT EXPENTRY ProdInfoDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    WinSetDlgItemText(hwndDlg, IDT_RELDATE, ReleaseDate);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDB_PRODOK));
    return MRFROMSHORT(TRUE);
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}

void ShowProductInfo(HWND hwnd) {
  WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), ProdInfoDlg, 0, IDD_PRODINFO, nullptr);
}
