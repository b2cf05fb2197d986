// printsettings.cpp - the Print... command and its settings dialog.
#include "viewer/print/printsettings.h"

#include <cstdio>
#include <cstring>

#include "viewer/print/printdest.h"
#include "viewer/print/printids.h"
#include "viewer/window/commands.h"
#include "viewer/window/globals.h"

namespace {

PrintSettingsMap *pPSM = nullptr;  // the record the open dialog edits
PrintSettingsMap OS = {};          // that record as it was when the dialog opened

bool IsDestButton(USHORT id) { return id >= IDR_LPT1 && id <= IDR_TOFILE; }

// The name in force: a name too long for the record, else the record's, as a NUL-terminated
// string even when a damaged settings file left the record's field without its NUL.
void FileNameInForce(const PrintSettingsMap &Rec, char (&Name)[PrintToSize]) {
  if (LongPrintFile[0] != '\0') {
    snprintf(Name, sizeof(Name), "%s", LongPrintFile);
    return;
  }
  const size_t Len = strnlen(Rec.FileName, sizeof(Rec.FileName) - 1);
  memcpy(Name, Rec.FileName, Len);
  Name[Len] = '\0';
}

// Takes a typed name as the name in force: into the record when it fits, else kept aside.
void TakeFileName(PrintSettingsMap *pRec, PCSZ pName) {
  if (strlen(pName) < sizeof(pRec->FileName)) {
    snprintf(pRec->FileName, sizeof(pRec->FileName), "%s", pName);
    LongPrintFile[0] = '\0';
  } else {
    pRec->FileName[0] = '\0';
    snprintf(LongPrintFile, sizeof(LongPrintFile), "%s", pName);
  }
}

MRESULT InitDialog(HWND hwndDlg, PrintSettingsMap *pRec) {
  pPSM = pRec;
  OS = *pRec;
  if (pRec->PrintDest <= FILEDEST)
    WinSendDlgItemMsg(hwndDlg, IDR_LPT1 + pRec->PrintDest, BM_SETCHECK, MPFROMSHORT(1), 0);
  char Name[PrintToSize];
  FileNameInForce(*pRec, Name);
  WinSendDlgItemMsg(hwndDlg, IDE_FILENAME, EM_SETTEXTLIMIT, MPFROMSHORT(sizeof(Name) - 1), 0);
  WinSetDlgItemText(hwndDlg, IDE_FILENAME, Name);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDR_LPT1));
  return MRFROMSHORT(TRUE);
}

void AcceptSettings(HWND hwndDlg) {
  char Typed[PrintToSize] = "";
  WinQueryDlgItemText(hwndDlg, IDE_FILENAME, sizeof(Typed), Typed);
  TakeFileName(pPSM, Typed);
  SetPrintDestStr(pPSM->PrintDest, LongPrintFile[0] != '\0' ? LongPrintFile : pPSM->FileName);
  WinDismissDlg(hwndDlg, DID_OK);
}

void CancelSettings(HWND hwndDlg) {
  *pPSM = OS;
  WinDismissDlg(hwndDlg, DID_CANCEL);
}

}  // namespace

MRESULT EXPENTRY PrintDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      if (!mp2)
        break;
      return InitDialog(hwndDlg, static_cast<PrintSettingsMap *>(mp2));
    case WM_CONTROL:
      if (pPSM && IsDestButton(SHORT1FROMMP(mp1)))
        pPSM->PrintDest = static_cast<BYTE>(SHORT1FROMMP(mp1) - IDR_LPT1);
      return 0;
    case WM_COMMAND:
      if (pPSM && SHORT1FROMMP(mp1) == DID_OK)
        AcceptSettings(hwndDlg);
      else if (pPSM && SHORT1FROMMP(mp1) == DID_CANCEL)
        CancelSettings(hwndDlg);
      return 0;
    default:
      break;
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}

void PrintSettingsCommand(HWND hwnd, WindowData *) {
  WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), PrintDlgProc, 0, IDD_PRINTSET, &PSM);
  pPSM = nullptr;
}
