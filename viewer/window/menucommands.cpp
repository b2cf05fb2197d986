// menucommands.cpp - what the menu commands of a viewer window do.
//
// Commands that need a shown node do nothing while none is shown. Dialog commands draw the
// hotspot cursor again afterwards, since a dialog over the window may have covered it.
#include "viewer/window/menucommands.h"

#include "viewer/window/commands.h"
#include "viewer/features/opendoc.h"
#include "viewer/window/scrolling.h"
#include "viewer/window/keyboard.h"
#include "viewer/window/menuids.h"
#include "viewer/window/productinfo.h"
#include "viewer/window/globals.h"
#include "viewer/window/qvpm.h"
#include "viewer/window/settings.h"
#include "viewer/features/finding.h"
#include "viewer/window/geometry.h"
#include "viewer/window/statusline.h"
#include "viewer/window/zoom.h"

#include <string>

#include "common/qvpath.h"

namespace {

constexpr const char *LastUpdateTitle = "Last Update Information";

// Either flag is enough to turn editing on.
bool EditingAllowed() { return (GlobalParms & (EditWithLocate | Eedit)) != 0; }

// Level 0 is open to everyone; any other level must equal the user's exactly. A user at level 5
// can't edit a level 3 node.
bool EditLevelMatches(const NODEOBJECT *pNodeObj) {
  return pNodeObj->EditSecLvl == 0 || pNodeObj->EditSecLvl == CurrentDocument().UserSecurityLevel;
}

// Passes no old link, so the cursor is drawn where it stands without first being taken off another
// link.
void RedrawCursor(HWND hwnd, WindowData *pWinData) {
  if (pWinData->pCurNodeObj && pWinData->pPWN)
    Cursor(hwnd, pWinData, nullptr, pWinData->pPWN->pHS);
}

// The right double-click is the window's message for going back. The stack's size is read once,
// before going back shortens it, and each message is sent so that one step finishes before the
// next begins.
void GoFirst(HWND hwnd, WindowData *pWinData) {
  for (ULONG n = ListSize(pWinData->hNodeObjects); n > 0; n--)
    WinSendMsg(hwnd, WM_BUTTON2DBLCLK, 0, 0);
}

// For the bottom, 100 lines in a 25-row window give row 75. A node shorter than the window goes to
// row 0, which also keeps the unsigned subtraction from wrapping.
void GoTopOrBottom(HWND hwnd, WindowData *pWinData, bool Bottom) {
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (!pNodeObj || !pWinData->pPWN)
    return;
  const ULONG Rows = pWinData->NumScreenRows;
  pWinData->pPWN->CurRow = (Bottom && Rows <= pNodeObj->MaxLines) ? pNodeObj->MaxLines - Rows : 0;
  SetSliderPos(pWinData->hwndVScroll, pWinData->pPWN->CurRow, Rows, pNodeObj->MaxLines);
  // The new CurRow has to be in place first: a cursor left off the screen moves to a link that is
  // now shown.
  CheckCursor(hwnd, pWinData);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

void ShowLastUpdate(HWND hwnd, WindowData *pWinData) {
  if (pWinData->pCurNodeObj && pWinData->pCurNodeObj->pLastUpDate)
    DisplayError(pWinData->pCurNodeObj->pLastUpDate, hwnd, (LastUpdateTitle));
}

void OpenTableOfContents(HWND hwnd, WindowData *pWinData) {
  if (pWinData->pTOC)
    FileFunc(pWinData->pTOC, pWinData->pCurNodeObj, hmq, hwnd);
}

// The global holds this window just while FontsCommand runs, and is cleared before UM_SETFONT is
// sent. The new font is applied only when the command reports success.
void OpenFontsDialog(HWND hwnd, WindowData *pWinData) {
  hSelectFontDlg = hwnd;
  BOOL Ok = FontsCommand(hwnd, pWinData);
  hSelectFontDlg = 0;
  if (Ok)
    WinSendMsg(hwnd, UM_SETFONT, 0, 0);
}

// The flag is shared by the whole process, so a request from any window is ignored until the first
// one has returned. Every path that sets it must clear it again.
void OpenPrintAll(HWND hwnd, WindowData *pWinData) {
  if (PrintAll)
    return;
  PrintAll = TRUE;
  PrintAllCommand(hwnd, pWinData);
  PrintAll = FALSE;
}

// The record and the window's place; the status line says where they went.
void SaveSettings(HWND hwnd, WindowData *pWinData) {
  // When the record can't be saved, the window's place is not saved either and no success message
  // appears.
  if (!SaveIniProfile(hab, pWinData, hwnd))
    return;
  // The place belongs to the frame, which is the parent of the client window passed in.
  SaveWindowGeometry(WinQueryWindow(hwnd, QW_PARENT));
  char Path[QvPathBufferSize] = "";
  // The profile is opened only to learn its path for the message, and closed at once.
  if (HINI hini = LocateOpenIniProfile(hab, IniFileName, Path, sizeof(Path)))
    PrfCloseProfile(hini);
  ShowStatusMessage(hwnd, (std::string("Settings saved to ") + Path).c_str());
}

}  // namespace

// FALSE when no node is shown, editing is off or the node's level doesn't match; otherwise the
// result of QVEdit. A node without a file or directory object passes null for that name.
BOOL EditNode(WindowData *pWinData) {
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (!pNodeObj || !EditingAllowed() || !EditLevelMatches(pNodeObj))
    return FALSE;
  return QVEdit(pNodeObj->FileObj ? pNodeObj->FileObj->FileName : nullptr,
                pNodeObj->DirObj ? pNodeObj->DirObj->DirName : nullptr, pNodeObj->FullNodeName);
}

// Help asked for from the help node does nothing, so help is not opened on top of itself. The test
// depends on the node type set below after a successful GetNode.
void HelpCommand(HWND hwnd, WindowData *pWinData) {
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (pNodeObj && pNodeObj->NodeType == HELP_NODE)
    return;
  // The author's help needs both editing turned on and a shown node this user may edit; with no
  // node shown, the reader's help opens.
  const bool Author = EditingAllowed() && pNodeObj && EditLevelMatches(pNodeObj);
  NODEOBJECT *pHelp = GetNode((Author ? HelpFileAuthor : HelpFileReader), nullptr,
                              (HelpNodeName), hmq, hwnd);
  // Marks the node so that the next help command recognises it. On failure the cursor is redrawn
  // here, which is why IDM_USING is absent from the redraw list in WindowCommand.
  if (pHelp)
    pHelp->NodeType = HELP_NODE;
  else
    RedrawCursor(hwnd, pWinData);
}

// Runs the command first, then redraws the cursor for those that may have covered it. A new
// command that opens a dialog over the window belongs in both switches.
void WindowCommand(HWND hwnd, WindowData *pWinData, USHORT usCmd) {
  switch (usCmd) {
    case IDM_LASTUPDATE: ShowLastUpdate(hwnd, pWinData); break;
    case IDM_EDIT: EditNode(pWinData); break;
    // Posted, so the window closes after this command has returned and pWinData is still valid for
    // the rest of it.
    case IDM_EXIT: WinPostMsg(hwnd, WM_CLOSE, 0, 0); break;
    // With no window given, the message goes to the thread's queue, where WM_QUIT ends the message
    // loop for all viewer windows rather than closing just this one.
    case IDM_CLOSEALL: WinPostMsg(0, WM_QUIT, 0, 0); break;
    case IDM_LIST: ListCommand(hwnd, pWinData); break;
    case IDM_INDEX: IndexCommand(hwnd, pWinData); break;
    case IDM_TOC: OpenTableOfContents(hwnd, pWinData); break;
    case IDM_FONTS: OpenFontsDialog(hwnd, pWinData); break;
    case IDM_PRINTSET: PrintSettingsCommand(hwnd, pWinData); break;
    case IDM_SAVESET: SaveSettings(hwnd, pWinData); break;
    case IDM_PRINTTOP: PrintTopCommand(hwnd, pWinData); break;
    case IDM_PRINTLIST: PrintListCommand(hwnd, pWinData); break;
    case IDM_PRINTALL: OpenPrintAll(hwnd, pWinData); break;
    case IDM_CLONE: CloneWindow(pWinData); break;
    case IDM_FIRST: GoFirst(hwnd, pWinData); break;
    case IDM_BOTTOM: GoTopOrBottom(hwnd, pWinData, true); break;
    case IDM_TOP: GoTopOrBottom(hwnd, pWinData, false); break;
    // Posted, unlike the steps of GoFirst, since a single step back has nothing waiting on its
    // result.
    case IDM_PREVIOUS: WinPostMsg(hwnd, WM_BUTTON2DBLCLK, 0, 0); break;
    case IDM_SEARCH: SearchCommand(hwnd, pWinData); break;
    case IDM_NEXT: NextCommand(hwnd, pWinData); break;
    case IDM_USING: HelpCommand(hwnd, pWinData); break;
    case IDM_PRODINFO: ShowProductInfo(hwnd); break;
    // Finding across the document, and the way forward.
    case IDM_FINDDOC: FindDocCommand(hwnd, pWinData); break;
    case IDM_GOTONODE: GoToNodeCommand(hwnd, pWinData); break;
    case IDM_FORWARD: ForwardCommand(hwnd, pWinData); break;
    case IDM_NEXTHIT: StepHitCommand(hwnd, pWinData, true); break;
    case IDM_PREVHIT: StepHitCommand(hwnd, pWinData, false); break;
    case IDM_ZOOMIN: ZoomFont(hwnd, pWinData, ZoomLarger); break;
    case IDM_ZOOMOUT: ZoomFont(hwnd, pWinData, ZoomSmaller); break;
    case IDM_ZOOMAUTO: ZoomFont(hwnd, pWinData, ZoomAuto); break;
    // Commands not listed here are handed on and skip the redraw below.
    default: DocumentCommand(hwnd, pWinData, usCmd); return;
  }
  switch (usCmd) {
    // Zooming, scrolling and moving between nodes are left out, as they open no dialog from this
    // switch.
    case IDM_LASTUPDATE: case IDM_LIST: case IDM_INDEX: case IDM_FONTS:
    case IDM_PRINTSET: case IDM_SEARCH: case IDM_PRODINFO: case IDM_FINDDOC: case IDM_GOTONODE:
      RedrawCursor(hwnd, pWinData);
      break;
    default:
      break;
  }
}
