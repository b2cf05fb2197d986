// passworddialog.cpp - the password dialog: template 100 and its procedure. The entry field never shows
// what is typed; the text read from it is wiped from the stack buffer at once.
#include "viewer/model/passworddialog.h"

#include <cstring>

#include "viewer/model/passwordmatch.h"

namespace {

constexpr ULONG PromptId = 101;  // the "Enter Password:" text

constexpr DLGITEMDEF PassWordItems[] = {
    {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 30, 9, 55, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 138, 9, 54, 14, WS_TABSTOP, nullptr},
    {DLGC_STATIC, PromptId, "Enter Password:", 3, 29, 68, 8, SS_TEXT, nullptr},
    {DLGC_HIDDENENTRY, PassWordFieldId, "", 72, 30, 164, 8,
     WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL | ES_UNREADABLE, nullptr},
};

constexpr DLGTEMPLATEDEF PassWordTemplate = {
    PassWordDlgId, "Quorvane/PM: Password", 5, 97, 245, 42, 0, PassWordItems,
    sizeof(PassWordItems) / sizeof(PassWordItems[0])};

// WM_COMMAND DID_OK: the result becomes a copy of the field's text, or null when it is empty.
void TakeTypedText(HWND hwndDlg) {
  auto *ppResult = static_cast<PSZ *>(WinQueryWindowPtr(hwndDlg, QWP_USER));
  char Typed[PassWordMaxChars + 1] = {};
  WinQueryDlgItemText(hwndDlg, PassWordFieldId, sizeof(Typed), Typed);
  Typed[PassWordMaxChars] = '\0';
  if (ppResult) {
    WipeAndFree(*ppResult);
    *ppResult = Typed[0] ? strdup(Typed) : nullptr;
  }
  explicit_bzero(Typed, sizeof(Typed));
}

// The field forgets the password before the dialog goes, so no copy stays in its widget.
void ClearTypedText(HWND hwndDlg) { WinSetDlgItemText(hwndDlg, PassWordFieldId, ""); }

}  // namespace

void RegisterPassWordDialog(void) { PmRegisterDialog(&PassWordTemplate); }

MRESULT EXPENTRY PassWrdDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSetWindowPtr(hwndDlg, QWP_USER, PVOIDFROMMP(mp2));
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, PassWordFieldId));
      return MRFROMSHORT(TRUE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
          TakeTypedText(hwndDlg);
          ClearTypedText(hwndDlg);
          WinDismissDlg(hwndDlg, DID_OK);
          return nullptr;
        case DID_CANCEL:
          ClearTypedText(hwndDlg);
          WinDismissDlg(hwndDlg, DID_CANCEL);
          return nullptr;
      }
      break;
  }
  return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}
