// messagebox.cpp - the viewer's one message box.
#include <string>

#include "viewer/model/msgbox.h"
#include "viewer/model/textcut.h"

namespace {
constexpr char ProductPrefix[] = "Quorvane/PM";
constexpr char FunctionSeparator[] = " - ";
constexpr char ErrorSuffix[] = " - Error ";  // the trailing blank belongs to the caption
}  // namespace

void DisplayError(PCSZ pMsg, HWND hwndClient, PCSZ pFunctionStr) {
  if (!pMsg) return;
  std::string Caption = ProductPrefix;
  if (pFunctionStr) Caption += FunctionSeparator + CutToChars(pFunctionStr, MaxFunctionChars);
  Caption += ErrorSuffix;
  WinMessageBox(HWND_DESKTOP, hwndClient, pMsg, Caption.c_str(), 0,
                MB_OK | MB_ERROR | MB_MOVEABLE | MB_APPLMODAL);
}
