// productinfo.cpp - the product-information dialog.
#include "viewer/window/productinfo.h"

#include <cstdio>
#include <cstring>

#include "viewer/window/menuids.h"

#ifndef QV_VERSION
#define QV_VERSION "0.0"
#endif

const char *ProgramVersion(void) { return QV_VERSION; }

const char *BuildDate(void) {
  // Formatted on the first call and kept; callers share this buffer and must not free it.
  static char Date[16] = "";
  if (!Date[0]) {
    // __DATE__ pads a one-digit day with a blank: "Dec  2 2026".
    const char *pCompiled = __DATE__;
    char Month[4] = "", Year[8] = "";
    int Day = 0;
    // %d skips the padding blank, and printing Day again leaves a single space.
    if (sscanf(pCompiled, "%3s %d %7s", Month, &Day, Year) == 3)
      snprintf(Date, sizeof(Date), "%s %d %s", Month, Day, Year);
    else
      snprintf(Date, sizeof(Date), "%s", pCompiled);
  }
  return Date;
}

MRESULT EXPENTRY ProdInfoDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    char Version[40];
    snprintf(Version, sizeof(Version), "Version %s", ProgramVersion());
    WinSetDlgItemText(hwndDlg, IDT_VERSION, Version);
    WinSetDlgItemText(hwndDlg, IDT_RELDATE, BuildDate());
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDB_PRODOK));
    // TRUE tells PM that the focus was set here; otherwise it would move it to its own default
    // control.
    return MRFROMSHORT(TRUE);
  }
  // The default procedure also dismisses the dialog when a button sends its command, so none is
  // handled here.
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}

void ShowProductInfo(HWND hwnd) {
  WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), ProdInfoDlg, 0, IDD_PRODINFO, nullptr);
}
