// statusline.cpp - the status line: document, file, node and lines in view, or a message.
//
// The line is a static text of the frame (FID_STATUSLINE) that the layer lays out under the
// client; its text is set only when it changes, so updating it after every paint costs little.
#include "viewer/window/statusline.h"

#include <cstring>
#include <map>

#include "platform/pm/pmdesktop.h"
#include "viewer/window/fonts.h"
#include "viewer/window/globals.h"

namespace {

std::string Document;                  // the starting file's name, without its folder
std::map<HWND, bool> MessageShown;     // windows whose line shows a message now

HWND LineOf(HWND hwndClient) { return WinWindowFromID(WinQueryWindow(hwndClient, QW_PARENT), FID_STATUSLINE); }

void SetLine(HWND hwndClient, const std::string &Text) {
  HWND hwndLine = LineOf(hwndClient);
  if (hwndLine && StatusLineText(hwndClient) != Text)
    WinSetWindowText(hwndLine, Text.c_str());
}

std::string BaseName(PCSZ pPath) {
  if (!pPath)
    return std::string();
  PCSZ pSlash = strrchr(pPath, '/');
  return pSlash ? pSlash + 1 : pPath;
}

std::string PositionText(const WindowData *pWinData) {
  std::string Text = Document;
  const NODEOBJECT *pNodeObj = pWinData ? pWinData->pCurNodeObj : nullptr;
  if (!pNodeObj || !pWinData->pPWN)
    return Text;
  const std::string File = pNodeObj->FileObj ? pNodeObj->FileObj->FileName : "";
  Text += (Text.empty() ? "" : " | ") + File + (File.empty() ? "" : ": ") +
          (pNodeObj->FullNodeName ? pNodeObj->FullNodeName : "");
  const ULONG Total = pNodeObj->MaxLines;
  const ULONG First = Total ? pWinData->pPWN->CurRow + 1 : 0;
  // The last row counts when it is shown whole.
  ULONG Last = pWinData->pPWN->CurRow + WholeScreenRows(pWinData->cyClient, pWinData->Ch.yChar);
  if (Last > Total)
    Last = Total;
  Text += " | lines " + std::to_string(First) + "-" + std::to_string(Last) + " of " + std::to_string(Total);
  return Text;
}

}  // namespace

void CreateStatusLine(HWND hwndFrame) {
  WinCreateWindow(hwndFrame, WC_STATIC, "", WS_VISIBLE, 0, 0, 0, 0, hwndFrame, HWND_TOP, FID_STATUSLINE, nullptr,
                  nullptr);
}

void SetStatusDocument(PCSZ pStartingFile) { Document = BaseName(pStartingFile); }

void UpdateStatusLine(HWND hwndClient, const WindowData *pWinData) {
  if (!MessageShown[hwndClient])
    SetLine(hwndClient, PositionText(pWinData));
}

void ShowStatusMessage(HWND hwndClient, PCSZ pText) {
  if (!pText || !LineOf(hwndClient))
    return;
  MessageShown[hwndClient] = true;
  SetLine(hwndClient, pText);
  WinStartTimer(hab, hwndClient, StatusMessageTimer, StatusMessageMillis);
}

BOOL StatusLineTimer(HWND hwndClient, USHORT idTimer) {
  if (idTimer != StatusMessageTimer)
    return FALSE;
  WinStopTimer(hab, hwndClient, StatusMessageTimer);
  MessageShown.erase(hwndClient);
  auto *pWinData = static_cast<const WindowData *>(WinQueryWindowPtr(hwndClient, 0));
  SetLine(hwndClient, PositionText(pWinData));
  return TRUE;
}

std::string StatusLineText(HWND hwndClient) {
  char Text[512] = "";
  HWND hwndLine = LineOf(hwndClient);
  if (hwndLine)
    WinQueryWindowText(hwndLine, sizeof(Text), Text);
  return Text;
}
