// fontdialog.cpp - the Fonts... command and its dialog.
#include "viewer/features/fontdialog.h"

#include <cstdio>
#include <string>

#include "viewer/features/featids.h"
#include "viewer/features/lboxitem.h"
#include "viewer/window/commands.h"
#include "viewer/window/fonts.h"

namespace {

BYTE FontSelected = AUTO;           // the family chosen in the open dialog
WindowData *pWinData = nullptr;     // the window it changes

struct Family {
  BYTE Font;        // AvailFonts
  USHORT idButton;  // its radio button
};
constexpr Family Families[] = {{MONO, IDR_MONOSPACED}, {VIO, IDR_SYSTEMVIO}, {COURIER, IDR_COURIER}};

// The size table of a family and its count; null for AutoSize.
FONTMETRICS *TableOf(BYTE Font, USHORT *pCount) {
  switch (Font) {
    case MONO: *pCount = NumofMonospaced; return pfmMonospaced;
    case VIO: *pCount = NumofSystemVio; return pfmSystemVio;
    case COURIER: *pCount = NumofCourier; return pfmCourier;
    default: *pCount = 0; return nullptr;
  }
}

void ShowFamily(HWND hwndDlg, BYTE Font) {
  FontSelected = Font;
  USHORT Count = 0;
  FONTMETRICS *pTable = TableOf(Font, &Count);
  if (pTable)
    FillSizeList(hwndDlg, pTable, Count);
  else
    WinSendDlgItemMsg(hwndDlg, IDL_SIZES, LM_DELETEALL, 0, 0);
}

void InitDialog(HWND hwndDlg, WindowData *pData) {
  pWinData = pData;
  const BYTE Font = pData ? pData->Font : static_cast<BYTE>(AUTO);
  for (const Family &F : Families) {
    USHORT Count = 0;
    TableOf(F.Font, &Count);
    WinEnableControl(hwndDlg, F.idButton, Count > 0);
  }
  USHORT idChecked = IDR_AUTOSIZE;
  for (const Family &F : Families)
    if (F.Font == Font)
      idChecked = F.idButton;
  WinSendDlgItemMsg(hwndDlg, idChecked, BM_SETCHECK, MPFROMSHORT(1), 0);
  ShowFamily(hwndDlg, idChecked == IDR_AUTOSIZE ? static_cast<BYTE>(AUTO) : Font);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDR_AUTOSIZE));
}

void OnControl(HWND hwndDlg, USHORT id) {
  if (id == IDR_AUTOSIZE) {
    ShowFamily(hwndDlg, AUTO);
    return;
  }
  for (const Family &F : Families)
    if (F.idButton == id)
      ShowFamily(hwndDlg, F.Font);
}

// Takes the dialog's choice into the window: the selected size of the family, its first size
// when none is selected, the first System Monospaced size for AutoSize.
void TakeChoice(HWND hwndDlg) {
  if (!pWinData)
    return;
  USHORT Count = 0;
  FONTMETRICS *pTable = TableOf(FontSelected, &Count);
  if (!pTable || Count == 0) {
    pWinData->Font = AUTO;
    pWinData->pfm = pfmMonospaced;
    return;
  }
  const LONG n = ListSelection(hwndDlg, IDL_SIZES);
  pWinData->Font = FontSelected;
  pWinData->pfm = &pTable[(n >= 0 && n < Count) ? n : 0];
}

// Ok and Apply take the choice; Apply has the window use it at once and keeps the dialog open.
void OnCommand(HWND hwndDlg, USHORT id) {
  if (id == DID_OK || id == IDB_APPLY)
    TakeChoice(hwndDlg);
  if (id == IDB_APPLY && pWinData)
    WinSendMsg(pWinData->hwndOwningClient, UM_SETFONT, 0, 0);
  if (id == DID_OK || id == DID_CANCEL)
    WinDismissDlg(hwndDlg, id);
}

}  // namespace

std::string SizeName(const FONTMETRICS &fm) {
  // Points at the desktop's 96 pels to the inch, to a tenth where a size falls between.
  const long Tenths = (fm.lEmHeight * 720L + 48) / 96;
  char Points[16];
  if (Tenths % 10 == 0)
    snprintf(Points, sizeof(Points), "%ld", Tenths / 10);
  else
    snprintf(Points, sizeof(Points), "%ld.%ld", Tenths / 10, Tenths % 10);
  char Name[48];
  snprintf(Name, sizeof(Name), "%s pt  (%ldx%ld)", Points, static_cast<long>(fm.lMaxBaselineExt),
           static_cast<long>(fm.lAveCharWidth));
  return Name;
}

void FillSizeList(HWND hwndDlg, const FONTMETRICS *pfm, USHORT NumOfElem) {
  WinSendDlgItemMsg(hwndDlg, IDL_SIZES, LM_DELETEALL, 0, 0);
  for (USHORT i = 0; pfm && i < NumOfElem; i++) {
    ListAppend(hwndDlg, IDL_SIZES, SizeName(pfm[i]).c_str());
  }
  WinSendDlgItemMsg(hwndDlg, IDL_SIZES, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
}

MRESULT EXPENTRY FontSelectDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      InitDialog(hwndDlg, static_cast<WindowData *>(PVOIDFROMMP(mp2)));
      return MRFROMSHORT(TRUE);
    case WM_CONTROL:
      OnControl(hwndDlg, SHORT1FROMMP(mp1));
      return 0;
    case WM_COMMAND:
      OnCommand(hwndDlg, SHORT1FROMMP(mp1));
      return 0;
    default:
      return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
  }
}

BOOL FontsCommand(HWND hwnd, WindowData *pData) {
  const ULONG Result = WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), FontSelectDlg, 0, IDD_FONTSELECT, pData);
  pWinData = nullptr;
  return Result == DID_OK;
}
