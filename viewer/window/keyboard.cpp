// keyboard.cpp - keys of a viewer window: arrows move the hotspot cursor (with Alt they scroll),
// Enter follows the link under it, Esc goes back, Page Up and Page Down scroll a page.
#include "viewer/window/keyboard.h"

#include "viewer/window/menuids.h"
#include "viewer/window/scrolling.h"

namespace {

MPARAM ScrollCmd(USHORT usCmd) { return MPFROM2SHORT(0, usCmd); }

// Right (Forward) and Left: the neighbouring link when it is on screen, else the first (last)
// link on screen, so the cursor cycles through the links shown.
void StepLink(HWND hwnd, WindowData *pWinData, HOTSPOTSTEXT *pOld, bool Forward) {
  const ULONG hShadow = pWinData->pPWN->hHotSpotsShadow;
  auto *pHS = static_cast<HOTSPOTSTEXT *>(Forward ? NextElement(hShadow) : PrevElement(hShadow));
  if (pHS && IsOnScreen(pWinData, pHS))
    pWinData->pPWN->pHS = pHS;
  else
    pHS = Forward ? ScanForHotSpotFromBeginning(pWinData) : ScanForHotSpotFromEnd(pWinData);
  Cursor(hwnd, pWinData, pOld, pHS);
}

// Keys the Parts leave free, as readers expect them: Tab and Shift+Tab step through the links
// as Right and Left do, Space and Shift+Space page, Home and End go to the top and bottom,
// Backspace goes back as Esc does. TRUE when the key was one of them.
bool ReaderKey(HWND hwnd, USHORT fsFlags, USHORT usVKey, WindowData *pWinData) {
  if (fsFlags & (KC_ALT | KC_CTRL))
    return false;
  switch (usVKey) {
    case VK_BACKSPACE:
      WinPostMsg(hwnd, WM_BUTTON2DBLCLK, 0, 0);
      return true;
    case VK_SPACE:
      WinSendMsg(hwnd, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL),
                 ScrollCmd((fsFlags & KC_SHIFT) ? SB_PAGEUP : SB_PAGEDOWN));
      return true;
    case VK_HOME:
    case VK_END:
      WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(usVKey == VK_HOME ? IDM_TOP : IDM_BOTTOM),
                 MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return true;
    case VK_TAB:
    case VK_BACKTAB: {
      PositionWithinNode *pPWN = pWinData ? pWinData->pPWN : nullptr;
      if (pPWN && pWinData->pCurNodeObj && pWinData->pCurNodeObj->hHotSpots && pPWN->hHotSpotsShadow)
        StepLink(hwnd, pWinData, pPWN->pHS, usVKey == VK_TAB && !(fsFlags & KC_SHIFT));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void KeyBoardProcess(HWND hwnd, MPARAM mp1, MPARAM mp2, WindowData *pWinData) {
  const USHORT fsFlags = SHORT1FROMMP(mp1);
  const USHORT usVKey = SHORT2FROMMP(mp2);
  if (fsFlags & KC_KEYUP)
    return;
  if (ReaderKey(hwnd, fsFlags, usVKey, pWinData))
    return;
  if ((fsFlags & KC_CHAR) && usVKey != VK_NEWLINE && usVKey != VK_ENTER)
    return;
  if (usVKey == VK_ESC) {
    WinPostMsg(hwnd, WM_BUTTON2DBLCLK, 0, 0);
    return;
  }
  if (!pWinData || !pWinData->pCurNodeObj || !pWinData->pPWN)
    return;
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  PositionWithinNode *pPWN = pWinData->pPWN;
  HOTSPOTSTEXT *pOld = pPWN->pHS;
  const bool Alt = (fsFlags & KC_ALT) != 0;
  const bool Ctrl = (fsFlags & KC_CTRL) != 0;
  const bool Links = pNodeObj->hHotSpots && pPWN->hHotSpotsShadow;
  switch (usVKey) {
    case VK_NEWLINE:
    case VK_ENTER:
      if (Links && pOld)
        WinPostMsg(hwnd, UM_FOLLOWLINK, MPFROMP(pOld->HotSpot), 0);
      break;
    case VK_RIGHT:
      if (Alt)
        HScroll(mp1, ScrollCmd(SB_LINERIGHT), pWinData, pNodeObj, hwnd);
      else if (Links)
        StepLink(hwnd, pWinData, pOld, true);
      break;
    case VK_LEFT:
      if (Alt)
        HScroll(mp1, ScrollCmd(SB_LINELEFT), pWinData, pNodeObj, hwnd);
      else if (Links)
        StepLink(hwnd, pWinData, pOld, false);
      break;
    case VK_DOWN:
      if (Alt)
        VScroll(mp1, ScrollCmd(SB_LINEDOWN), pWinData, pNodeObj, hwnd);
      else if (Links)
        Cursor(hwnd, pWinData, pOld, ScanForNextRow(pWinData));
      break;
    case VK_UP:
      if (Alt)
        VScroll(mp1, ScrollCmd(SB_LINEUP), pWinData, pNodeObj, hwnd);
      else if (Links)
        Cursor(hwnd, pWinData, pOld, ScanForPrevRow(pWinData));
      break;
    case VK_PAGEDOWN:
      if (Ctrl)
        WinSendMsg(hwnd, WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL), ScrollCmd(SB_PAGERIGHT));
      else
        WinSendMsg(hwnd, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), ScrollCmd(SB_PAGEDOWN));
      break;
    case VK_PAGEUP:
      if (Ctrl)
        WinSendMsg(hwnd, WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL), ScrollCmd(SB_PAGELEFT));
      else
        WinSendMsg(hwnd, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), ScrollCmd(SB_PAGEUP));
      break;
    default:
      break;
  }
}
