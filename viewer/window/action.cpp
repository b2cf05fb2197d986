// action.cpp - the small command language of a node's action string.
//
// Each item is two letters; the letters are posted to the window as the key, scroll or command
// message they stand for, so they act after the node that carried them has been shown.
#include <cctype>

#include "viewer/window/autochain.h"
#include "viewer/window/nodemessages.h"
#include "viewer/window/menuids.h"

namespace {

// Posts one message of the action string; it belongs to the chain the reader's action set off.
void Post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (WinPostMsg(hwnd, msg, mp1, mp2))
    ChainActionPosted(hwnd);
}

void PostKey(HWND hwnd, USHORT usVKey) {
  Post(hwnd, WM_CHAR, MPFROMSHORT(KC_VIRTUALKEY), MPFROM2SHORT(0, usVKey));
}

void PostScroll(HWND hwnd, USHORT usCmd) {
  Post(hwnd, WM_VSCROLL, MPFROMSHORT(0), MPFROM2SHORT(0, usCmd));
}

void PostCommand(HWND hwnd, USHORT usCmd) {
  Post(hwnd, WM_COMMAND, MPFROMSHORT(usCmd), MPFROMSHORT(0));
}

void PostCode(char c1, char c2, HWND hwnd) {
  c1 = static_cast<char>(tolower(static_cast<unsigned char>(c1)));
  c2 = static_cast<char>(tolower(static_cast<unsigned char>(c2)));
  if (c1 == 'e') {            // e and any second character: Enter
    PostKey(hwnd, VK_ENTER);
    return;
  }
  const int code = c1 << 8 | c2;
  switch (code) {
    case 'c' << 8 | 'r': PostKey(hwnd, VK_RIGHT); break;
    case 'c' << 8 | 'l': PostKey(hwnd, VK_LEFT); break;
    case 'c' << 8 | 'u': PostKey(hwnd, VK_UP); break;
    case 'c' << 8 | 'd': PostKey(hwnd, VK_DOWN); break;
    case 's' << 8 | 'u': PostScroll(hwnd, SB_LINEUP); break;
    case 's' << 8 | 'd': PostScroll(hwnd, SB_LINEDOWN); break;
    case 'p' << 8 | 'u': PostScroll(hwnd, SB_PAGEUP); break;
    case 'p' << 8 | 'd': PostScroll(hwnd, SB_PAGEDOWN); break;
    case 'p' << 8 | 'v': Post(hwnd, WM_BUTTON2DBLCLK, MPFROMSHORT(0), MPFROMSHORT(0)); break;
    case 't' << 8 | 'p': PostCommand(hwnd, IDM_TOP); break;
    case 'b' << 8 | 't': PostCommand(hwnd, IDM_BOTTOM); break;
    case 'f' << 8 | 'i': PostCommand(hwnd, IDM_FIRST); break;
    case 'q' << 8 | 'u': Post(hwnd, WM_CLOSE, MPFROMSHORT(0), MPFROMSHORT(0)); break;
    default: break;
  }
}

}  // namespace

void Action(PCSZ pActionStr, HWND hwndClient) {
  if (!pActionStr)
    return;
  const char *p = pActionStr;
  while (*p == ' ')               // blanks count only at the start of the whole string
    p++;
  while (p[0] != '\0' && p[1] != '\0') {
    if (p[0] != ',')              // an empty item (two commas) posts nothing
      PostCode(p[0], p[1], hwndClient);
    while (*p != '\0' && *p != ',')
      p++;
    if (*p == ',')
      p++;
  }
}
