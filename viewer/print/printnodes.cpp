// printnodes.cpp - Print Top and Print List, and their commands.
#include "viewer/print/printnodes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/os/chartext.h"
#include "platform/os/os.h"
#include "viewer/print/printdest.h"
#include "viewer/window/commands.h"
#include "viewer/window/globals.h"
#include "viewer/window/statusline.h"

namespace {

// Turns nodes into CR LF text and writes it to the print destination. Each command checks that a
// node is shown, has PrintTop or PrintList open the destination, write and close it, and then
// reports a failed open in an error box or success on the status line. Text is gathered in a
// string first, so a node goes out in one write instead of one for each line.
constexpr PCSZ LineEnd = "\r\n";
constexpr PCSZ PrintTopTitle = "Print Top";    // caption word of its error box
constexpr PCSZ PrintListTitle = "Print List";  // caption word of its error box

void AppendLines(std::string &Out, PSZ *pLinePtrs, ULONG NumLines) {
  for (ULONG i = 0; i < NumLines; i++) {
    // A null array or a null entry still yields its line end, so NumLines alone fixes the number
    // of lines: three null entries give three CR LF pairs.
    if (pLinePtrs && pLinePtrs[i])
      Out += pLinePtrs[i];
    Out += LineEnd;
  }
}

void WriteAll(HFILE handle, const std::string &Text) {
  ULONG Written = 0;
  if (!Text.empty())
    DosWrite(handle, Text.data(), static_cast<ULONG>(Text.size()), &Written);
}

void AppendTitledNode(std::string &Out, const NODEOBJECT *pNodeObj) {
  AppendTitleLine(Out, pNodeObj->FullNodeName, PrintListTitleColumns);
  AppendLines(Out, pNodeObj->pLinePtrs, pNodeObj->MaxLines);
}

void ShowOpenError(HWND hwnd, APIRET rc, PCSZ pCommand) {
  char Msg[768];
  PrintDestErrorText(PrintTo, rc, Msg, sizeof(Msg));
  DisplayError(Msg, hwnd, pCommand);
}

}  // namespace

void Print(PSZ *pLinePtrs, ULONG NumLines, HFILE handle) {
  std::string Out;
  AppendLines(Out, pLinePtrs, NumLines);
  WriteAll(handle, Out);
}

// Returns bytes but counts characters, since the two differ outside ASCII. A title of 90 bytes and
// 85 characters at 80 columns sets *pChars to 80 and returns the byte length of those 80
// characters, so no character is split.
std::size_t TitleLinePart(const char *pTitle, std::size_t Len, ULONG Columns, ULONG *pChars) {
  const bool Ascii = std::all_of(pTitle, pTitle + Len, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // A title of plain ASCII, the usual one, is as many characters as bytes.
  ULONG Chars = Ascii ? static_cast<ULONG>(std::min<std::size_t>(Len, Columns)) : QvTextCharCount(pTitle, Len);
  if (Chars > Columns)
    Chars = Columns;
  *pChars = Chars;
  return Ascii ? Chars : QvTextByteOffset(pTitle, Len, Chars);
}

void AppendTitleLine(std::string &Out, PCSZ pTitle, ULONG Columns) {
  const char *p = pTitle ? pTitle : "";
  ULONG Chars = 0;
  Out.append(p, TitleLinePart(p, strlen(p), Columns, &Chars));
  // The unsigned subtraction cannot wrap, as TitleLinePart gives at most Columns characters.
  // "Main" at 80 columns is followed by 76 dashes.
  Out.append(Columns - Chars, '-');
  Out += LineEnd;
}

APIRET PrintTop(PSZ *pLinePtrs, ULONG NumLines) {
  HFILE handle = QV_INVALID_HFILE;
  APIRET rc = OpenPrintDest(PrintTo, PSM.PrintDest, FileOpen::Append, &handle);
  if (rc != NO_ERROR)
    return rc;
  Print(pLinePtrs, NumLines, handle);
  DosClose(handle);
  return NO_ERROR;
}

APIRET PrintList(WindowData *pWinData) {
  HFILE handle = QV_INVALID_HFILE;
  APIRET rc = OpenPrintDest(PrintTo, PSM.PrintDest, FileOpen::Append, &handle);
  if (rc != NO_ERROR)
    return rc;
  const ULONG hStack = pWinData->hNodeObjects;
  // The walk starts at the list's last element and goes backwards, because the oldest node lies at
  // the end of the stack.
  for (auto *pNodeObj = static_cast<NODEOBJECT *>(ResetToPos(hStack, ListSize(hStack))); pNodeObj;
       pNodeObj = static_cast<NODEOBJECT *>(PrevElement(hStack))) {
    std::string Out;  // one node at a time, so a long path is never held whole
    AppendTitledNode(Out, pNodeObj);
    WriteAll(handle, Out);
  }
  if (pWinData->pCurNodeObj) {
    std::string Out;
    AppendTitledNode(Out, pWinData->pCurNodeObj);
    WriteAll(handle, Out);
  }
  DosClose(handle);
  return NO_ERROR;
}

void PrintTopCommand(HWND hwnd, WindowData *pWinData) {
  const NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  // Leaving before the open matters: opening a file destination makes a missing file, so a command
  // with no node shown would leave an empty one behind.
  if (!pNodeObj)
    return;
  APIRET rc = PrintTop(pNodeObj->pLinePtrs, pNodeObj->MaxLines);
  if (rc != NO_ERROR)
    ShowOpenError(hwnd, rc, PrintTopTitle);
  else
    ShowStatusMessage(hwnd, (std::string("Printed 1 node to ") + PrintTo).c_str());
}

void PrintListCommand(HWND hwnd, WindowData *pWinData) {
  if (!pWinData->pCurNodeObj)
    return;
  APIRET rc = PrintList(pWinData);
  if (rc != NO_ERROR)
    ShowOpenError(hwnd, rc, PrintListTitle);
  else
    ShowStatusMessage(hwnd, (std::string("Printed the node list to ") + PrintTo).c_str());
}
