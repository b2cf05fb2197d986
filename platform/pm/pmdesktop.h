// pmdesktop.h - what today's desktops add to the window system: the mouse wheel and the back
// button, the pointer shape, the clipboard, timers, a frame's place on the screen and the
// frame's status line.
//
//   WM_MOUSEWHEEL       the wheel turned over a client window (steps, modifiers)
//   FID_STATUSLINE      a frame's status line: a static text child laid out under the client
//   WinStartTimer       posts WM_TIMER to a window every so many milliseconds, until stopped
//   WinStopTimer        stops it
//   WinQueryWindowPos   a frame's place and size in screen pels (origin at the bottom left)
//   QvRectFitsAScreen   whether a rectangle in screen pels lies wholly on one screen
//   QvSetPointerShape   the pointer over a client window: an arrow or a hand
//   QvSetTextMargin     the pels a client leaves blank left of its first text cell
//   QvSetClipboardText  puts UTF-8 text on the desktop's clipboard
//   QvQueryClipboardText the clipboard's text as UTF-8
#pragma once

#include <string>

#include "platform/pm/pm.h"

// mp1 = (x, y) of the pointer; mp2 = (SHORT steps, USHORT KC_* modifiers). Without Ctrl the
// steps are text lines, the desktop's lines per notch times the notches turned, positive when
// the wheel turns toward the reader (the text moves up; with Shift it moves left). With Ctrl
// they are whole notches. A touchpad's small turns are added up until a step is complete.
inline constexpr ULONG WM_MOUSEWHEEL = 0x0030;

inline constexpr ULONG FID_STATUSLINE = 0x8010;

inline constexpr LONG QVPTR_ARROW = 0;  // the ordinary pointer
inline constexpr LONG QVPTR_HAND = 1;   // a hand: what is under it can be followed

// Timer idTimer of hwnd: WM_TIMER (mp1 low = idTimer) every dtTimeout milliseconds. Starting
// it again restarts it. Returns idTimer, 0 on failure.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// A window's place: x, y of its bottom left corner and its size, in pels.
struct SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
};
using PSWP = SWP *;
// For a top-level frame, the place on the screen (WinSetWindowPos with SWP_MOVE | SWP_SIZE of
// the same values puts it back there); for a child, within its parent.
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);

// True when prcl (screen pels, origin bottom left) lies wholly on one of the screens.
BOOL QvRectFitsAScreen(const RECTL *prcl);

BOOL QvSetPointerShape(HWND hwndClient, LONG lShape);

// The test driver counts a client's text cells from there: its cell clicks, wheel turns and
// drags aim there, and its draw log gives the columns of text drawn from there.
BOOL QvSetTextMargin(HWND hwndClient, LONG cxMargin);

BOOL QvSetClipboardText(PCSZ pszUtf8);
std::string QvQueryClipboardText(void);
