// windowproc.cpp - the procedure of every viewer client window.
//
// It owns the window's WindowData (first window word), lays the window out, paints, and hands
// keys, scroll bars, node messages and menu commands to their modules.
#include <cstdlib>
#include <cstring>

#include "platform/os/os.h"

#include "viewer/window/autochain.h"
#include "viewer/window/commands.h"
#include "viewer/window/paint.h"
#include "viewer/window/hitbox.h"
#include "viewer/window/scrolling.h"
#include "viewer/window/keyboard.h"
#include "viewer/window/menuids.h"
#include "viewer/window/menucommands.h"
#include "viewer/window/fonts.h"
#include "viewer/window/globals.h"
#include "viewer/window/qvpm.h"
#include "viewer/window/nodemessages.h"
#include "viewer/features/finding.h"
#include "platform/pm/pmdesktop.h"
#include "viewer/window/geometry.h"
#include "viewer/window/selection.h"
#include "viewer/window/statusline.h"
#include "viewer/window/wheel.h"
#include "viewer/features/opendoc.h"
#include "viewer/features/places.h"

namespace {

HWND FrameOf(HWND hwnd) { return WinQueryWindow(hwnd, QW_PARENT); }

// Lists the font families and chooses the first window's font; ends the process when the
// System Monospaced family is missing.
void FirstWindowFonts(HWND hwnd, WindowData *pWinData) {
  if (!BuildFontTables(pWinData->hps)) {
    DisplayError(NoMonoFontsMsg, hwnd, nullptr);
    DosExit(EXIT_PROCESS, 0);
  }
  PSM = INIMap.PSM;
  PSM.FileName[sizeof(PSM.FileName) - 1] = '\0';  // a damaged record may lack the field's NUL
  SetPrintDestStr(PSM.PrintDest, PSM.FileName);
  BYTE Font = AUTO;
  pWinData->pfm = ChooseStartFont(INIMap.Font, INIMap.lAveCharWidth, INIMap.lMaxBaselineExt, &Font);
  pWinData->Font = Font;
  SelectWindowFont(pWinData->hps, pWinData->pfm, &pWinData->Ch);
}

void PruneMenu(HWND hwndMenu) {
  if (!(GlobalParms & (EditWithLocate | Eedit)))
    WinSendMsg(hwndMenu, MM_DELETEITEM, MPFROM2SHORT(IDM_EDIT, TRUE), 0);
  if (GlobalParms & NoPrint) {
    WinSendMsg(hwndMenu, MM_DELETEITEM, MPFROM2SHORT(IDM_PRINT, TRUE), 0);
    WinSendMsg(hwndMenu, MM_DELETEITEM, MPFROM2SHORT(IDM_PRINTSET, TRUE), 0);
  }
}

MRESULT OnCreate(HWND hwnd, WindowData *pWinData) {
  if (!pWinData)
    return MRFROMLONG(1);
  SIZEL sizl = {0, 0};
  pWinData->hps = GpiCreatePS(hab, WinOpenWindowDC(hwnd), &sizl, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  pWinData->hwndOwningClient = hwnd;
  WinSetWindowPtr(hwnd, 0, pWinData);
  if (!pfmMonospaced)
    FirstWindowFonts(hwnd, pWinData);
  HWND hwndFrame = FrameOf(hwnd);
  PruneMenu(WinWindowFromID(hwndFrame, FID_MENU));
  pWinData->hwndVScroll = WinWindowFromID(hwndFrame, FID_VERTSCROLL);
  pWinData->hwndHScroll = WinWindowFromID(hwndFrame, FID_HORZSCROLL);
  CreateStatusLine(hwndFrame);
  PlaceFrame(hwndFrame, pWinData);
  return 0;
}

void OnPaint(HWND hwnd, WindowData *pWinData) {
  RECTL rcUpdate = {};
  HPS hps = WinBeginPaint(hwnd, pWinData->hps, &rcUpdate);
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (pNodeObj && pWinData->pPWN) {
    DisplayText(pWinData->hps, hwnd, rcUpdate, pWinData, pNodeObj);
    const PositionWithinNode *pPWN = pWinData->pPWN;
    if (pPWN->SearchWord)
      ShowSearchHit(hwnd, pWinData, pPWN->SearchWordCol, pPWN->SearchWordRow + 1,
                    SearchWordChars(pPWN->SearchWord));
    CheckCursor(hwnd, pWinData);
    DrawSelection(hwnd, pWinData);
  }
  WinEndPaint(hps);
  UpdateStatusLine(hwnd, pWinData);
}

// Row and column (both from 1) of the cell under a mouse position, as the link lookup wants them.
// FALSE when the cell lies before the text or beyond the rows and columns a node can hold.
BOOL CellAt(const WindowData *pWinData, MPARAM mp1, ULONG *pRow, ULONG *pCol) {
  const long long x = static_cast<SHORT>(SHORT1FROMMP(mp1));
  const long long y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  const long long yChar = pWinData->Ch.yChar ? pWinData->Ch.yChar : 1;
  const long long xChar = pWinData->Ch.xChar ? pWinData->Ch.xChar : 1;
  const long long Row = (pWinData->cyClient - y) / yChar + static_cast<long long>(pWinData->pPWN->CurRow) + 1;
  const long long Text = x - TextMargin(pWinData->Ch.xChar);
  const long long Col = Text / xChar + static_cast<long long>(pWinData->pPWN->CurCol) + 1;
  if (Text < 0 || Row < 1 || Row > 0xFFFFFFFFLL || Col < 0 || Col > 0xFFFFFFFFLL)
    return FALSE;
  *pRow = static_cast<ULONG>(Row);
  *pCol = static_cast<ULONG>(Col);
  return TRUE;
}

// The link under a mouse position, or null.
HOTSPOTSTEXT *LinkUnderMouse(WindowData *pWinData, MPARAM mp1) {
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  ULONG Row = 0, Col = 0;
  if (!pNodeObj || !pNodeObj->hHotSpots || !pWinData->pPWN || !CellAt(pWinData, mp1, &Row, &Col))
    return nullptr;
  return LinkLookUp(Row, Col, pNodeObj);
}

// Ctrl+C as a character key press (either case, Shift or not).
bool IsCopyKey(MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  const USHORT ch = SHORT1FROMMP(mp2);
  return (fs & KC_CHAR) && (fs & KC_CTRL) && !(fs & KC_ALT) && !(fs & KC_KEYUP) && (ch == 'c' || ch == 'C' || ch == 3);
}

// Moves the cursor to the link under the mouse; returns it, or null when there is none.
HOTSPOTSTEXT *ClickOnLink(HWND hwnd, WindowData *pWinData, MPARAM mp1) {
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (!pNodeObj || !pNodeObj->hHotSpots || !pWinData->pPWN)
    return nullptr;
  HOTSPOTSTEXT *pHS = LinkUnderMouse(pWinData, mp1);
  if (!pHS)
    return nullptr;
  SetToHotSpot(pHS, pWinData->pPWN->hHotSpotsShadow);
  Cursor(hwnd, pWinData, pWinData->pPWN->pHS, pHS);
  pWinData->pPWN->pHS = pHS;
  return pHS;
}

void OnBack(HWND hwnd, WindowData *pWinData) {
  if (ListSize(pWinData->hNodeObjects) == 0)
    return;
  ClearSelection(hwnd);
  PopNodeKeepingForward(pWinData);
  HasBeenResized(pWinData, pWinData->pCurNodeObj, hwnd);
  SetWindowText(FrameOf(hwnd), pWinData->pCurNodeObj ? pWinData->pCurNodeObj->Title : nullptr);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

BOOL EditAllowedHere(const NODEOBJECT *pNodeObj) {
  return pNodeObj && (pNodeObj->EditSecLvl == 0 || pNodeObj->EditSecLvl == CurrentDocument().UserSecurityLevel);
}

void OnInitMenu(HWND hwnd, WindowData *pWinData, USHORT usMenu) {
  if (usMenu == IDM_FILE && pWinData->pCurNodeObj)
    EnableMenuItem(hwnd, IDM_EDIT, EditAllowedHere(pWinData->pCurNodeObj));
  else if (usMenu == IDM_SETTINGS)
    EnableMenuItem(hwnd, IDM_FONTS, hSelectFontDlg == 0);
}

void OnSetFont(HWND hwnd, WindowData *pWinData) {
  SelectWindowFont(pWinData->hps, pWinData->pfm, &pWinData->Ch);
  HasBeenResized(pWinData, pWinData->pCurNodeObj, hwnd);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

void OnClose(HWND hwnd, WindowData *pWinData) {
  if (hSelectFontDlg == hwnd)
    hSelectFontDlg = 0;
  HWND hwndFrame = FrameOf(hwnd);
  if (QVPMCount <= 1)
    SaveWindowGeometry(hwndFrame);  // the next start opens where the last window was
  ForgetSelection(hwnd);
  WinSetWindowPtr(hwnd, 0, nullptr);
  ChainForget(hwnd);
  GpiDestroyPS(pWinData->hps);
  ReleaseWindowData(pWinData);
  if (QVPMCount > 1)
    WinDestroyWindow(hwndFrame);
  else
    WinPostMsg(0, WM_QUIT, 0, 0);
  QVPMCount -= 1;
}

// A window destroyed without being closed (the queue is destroyed at the end of the program)
// still lets go of everything it holds.
void OnDestroy(HWND hwnd, WindowData *pWinData) {
  ForgetSelection(hwnd);
  WinSetWindowPtr(hwnd, 0, nullptr);
  ChainForget(hwnd);
  GpiDestroyPS(pWinData->hps);
  ReleaseWindowData(pWinData);
}

}  // namespace

MRESULT EXPENTRY WindowQVPMWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    auto *pNew = static_cast<WindowData *>(PVOIDFROMMP(mp1));
    DocumentInForce InForce(pNew ? pNew->pDoc : nullptr);
    return OnCreate(hwnd, pNew);
  }
  auto *pWinData = static_cast<WindowData *>(WinQueryWindowPtr(hwnd, 0));
  if (!pWinData)
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  DocumentInForce InForce(pWinData->pDoc);  // what this message does reads this window's document
  ChainSeeMessage(hwnd, msg);
  PlaceWatch Watch(hwnd, msg, mp1, pWinData);  // the reader's place, kept as it changes
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  switch (msg) {
    case WM_SIZE:
      pWinData->cxClient = static_cast<SHORT>(SHORT1FROMMP(mp2));
      pWinData->cyClient = static_cast<SHORT>(SHORT2FROMMP(mp2));
      HasBeenResized(pWinData, pNodeObj, hwnd);
      return 0;
    case WM_PAINT:
      OnPaint(hwnd, pWinData);
      return 0;
    case WM_CHAR:
      if (!(SHORT1FROMMP(mp1) & KC_KEYUP) && (SHORT1FROMMP(mp1) & KC_VIRTUALKEY))
        KeyBoardProcess(hwnd, mp1, mp2, pWinData);
      else if (IsCopyKey(mp1, mp2))
        CopyToClipboard(hwnd, pWinData);
      return 0;
    case WM_VSCROLL:
      VScroll(mp1, mp2, pWinData, pNodeObj, hwnd);
      return 0;
    case WM_HSCROLL:
      HScroll(mp1, mp2, pWinData, pNodeObj, hwnd);
      return 0;
    case WM_BUTTON1CLICK:
      ClickOnLink(hwnd, pWinData, mp1);
      return 0;
    // Today's desktop: the wheel, the pointer over links, the drag selection, Ctrl+C, the
    // status line's timer.
    case WM_MOUSEWHEEL:
      MouseWheel(hwnd, pWinData, mp2);
      return 0;
    case WM_BUTTON1DOWN:
      SelectionPress(hwnd, pWinData, mp1);
      return 0;
    case WM_MOUSEMOVE:
      SelectionMove(hwnd, pWinData, mp1);
      QvSetPointerShape(hwnd, LinkUnderMouse(pWinData, mp1) ? QVPTR_HAND : QVPTR_ARROW);
      return 0;
    case WM_BUTTON1UP:
      SelectionRelease(hwnd);
      return 0;
    case WM_TIMER:
      StatusLineTimer(hwnd, SHORT1FROMMP(mp1));
      return 0;
    case WM_BUTTON1DBLCLK:
      if (HOTSPOTSTEXT *pHS = ClickOnLink(hwnd, pWinData, mp1))
        WinPostMsg(hwnd, UM_FOLLOWLINK, MPFROMP(pHS->HotSpot), 0);
      return 0;
    case WM_BUTTON2DBLCLK:
      OnBack(hwnd, pWinData);
      return 0;
    case WM_XBUTTONCLICK:  // the mouse's back and forward buttons
      if (SHORT1FROMMP(mp2) == XBUTTON_FORWARD) ForwardCommand(hwnd, pWinData);
      else WinPostMsg(hwnd, WM_BUTTON2DBLCLK, 0, 0);
      return 0;
    case WM_COMMAND:
      WindowCommand(hwnd, pWinData, SHORT1FROMMP(mp1));
      return 0;
    case WM_HELP:
      HelpCommand(hwnd, pWinData);
      return 0;
    case WM_INITMENU:
      OnInitMenu(hwnd, pWinData, SHORT1FROMMP(mp1));
      DocumentMenuInit(hwnd, SHORT1FROMMP(mp1));
      return 0;
    case UM_PLACE:
    case DM_DROPFILE:
      return DocumentMessage(hwnd, msg, mp1, mp2, pWinData);
    case UM_SETFONT:
      OnSetFont(hwnd, pWinData);
      return 0;
    case WM_CLOSE:
      OnClose(hwnd, pWinData);
      return 0;
    case WM_DESTROY:
      OnDestroy(hwnd, pWinData);
      return 0;
    case UM_NEWNODE:
      ClearSelection(hwnd);  // a selection belongs to the node it was made in
      return QvWinMsg(hwnd, msg, mp1, mp2, pWinData);
    case UM_ACTION:
    case UM_FILE:
    case UM_PMSHELL:
    case UM_RETURN:
    case UM_SHELL:
    case UM_FOLLOWLINK:
      return QvWinMsg(hwnd, msg, mp1, mp2, pWinData);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}
