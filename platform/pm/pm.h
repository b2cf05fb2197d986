// pm.h - the window system: anchor blocks, message queues, windows, dialogs, message boxes.
//
// Our own layer on Qt 6 Widgets, with the operations the viewer calls under their platform
// names. Our message queue is the single source of truth: Qt input (keys, mouse, sizing,
// closing, menus, scroll bars) is turned into the messages below and queued; WM_PAINT is made
// when a window has an invalid region and its queue is empty. Coordinates are pels with the
// origin at the bottom left of a window, y growing upwards.
//
// Threads: windows belong to the thread that creates them (the main thread, which also runs
// Qt). Any thread with a queue of its own may post to any window; WinSendMsg from another
// thread waits until the owning thread has run the procedure.
//
// Handles are numbers that are never reused while the process runs: a stale handle is
// refused (FALSE, 0 or null and PMERR_INVALID_HWND), never followed into freed memory.
#pragma once

#include <cstdint>

#include "platform/os/ostypes.h"
#include "platform/pm/pmres.h"

// ---- handles and parameters -------------------------------------------------------------

using LHANDLE = ULONG;
using HAB = LHANDLE;              // a thread's connection to the window system
using HMQ = LHANDLE;              // a thread's message queue
using HWND = LHANDLE;             // a window
using HPS = LHANDLE;              // a presentation space (see gpi.h)
using HDC = LHANDLE;              // a window's device context
using HMODULE = LHANDLE;          // a resource module; 0 = the program's own tables
using HRGN = LHANDLE;             // a region (not used by this layer; always 0)
using HPOINTER = LHANDLE;         // an icon
using ERRORID = ULONG;            // an error code (WinGetLastError)
using PLONG = LONG *;

using MPARAM = void *;            // a message parameter: pointer-sized
using MRESULT = void *;           // a window procedure's result: pointer-sized

inline constexpr LHANDLE NULLHANDLE = 0;                 // no handle

#define EXPENTRY

using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);  // window procedure

struct POINTL {
  LONG x;                         // pels from the left edge
  LONG y;                         // pels from the bottom edge
};
using PPOINTL = POINTL *;

struct RECTL {
  LONG xLeft;                     // first column inside
  LONG yBottom;                   // first row inside
  LONG xRight;                    // first column outside
  LONG yTop;                      // first row outside
};
using PRECTL = RECTL *;

struct SIZEL {
  LONG cx;                        // width
  LONG cy;                        // height
};
using PSIZEL = SIZEL *;

struct QMSG {
  HWND hwnd;                      // target window; 0 for a message to the queue itself
  ULONG msg;                      // message number
  MPARAM mp1;                     // first parameter
  MPARAM mp2;                     // second parameter
  ULONG time;                     // milliseconds since the layer started, when queued
  POINTL ptl;                     // pointer position (desktop pels) when queued
  ULONG reserved;                 // zero
};
using PQMSG = QMSG *;

// ---- packing helpers --------------------------------------------------------------------

inline MPARAM MPFROMP(const void *p) { return const_cast<void *>(p); }
inline MPARAM MPFROMHWND(HWND hwnd) { return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(hwnd)); }
inline MPARAM MPFROMSHORT(USHORT s) { return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(s)); }
inline MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) {
  return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>((static_cast<ULONG>(hi) << 16) | lo));
}
inline MPARAM MPFROMLONG(ULONG l) { return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l)); }
inline void *PVOIDFROMMP(MPARAM mp) { return mp; }
inline HWND HWNDFROMMP(MPARAM mp) { return static_cast<HWND>(reinterpret_cast<std::uintptr_t>(mp)); }
inline ULONG LONGFROMMP(MPARAM mp) { return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp)); }
inline USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(LONGFROMMP(mp) & 0xFFFF); }
inline USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>(LONGFROMMP(mp) >> 16); }

inline MRESULT MRFROMP(const void *p) { return const_cast<void *>(p); }
inline MRESULT MRFROMSHORT(USHORT s) { return MPFROMSHORT(s); }
inline MRESULT MRFROM2SHORT(USHORT lo, USHORT hi) { return MPFROM2SHORT(lo, hi); }
inline MRESULT MRFROMLONG(ULONG l) { return MPFROMLONG(l); }
inline void *PVOIDFROMMR(MRESULT mr) { return mr; }
inline ULONG LONGFROMMR(MRESULT mr) { return LONGFROMMP(mr); }
inline USHORT SHORT1FROMMR(MRESULT mr) { return SHORT1FROMMP(mr); }
inline USHORT SHORT2FROMMR(MRESULT mr) { return SHORT2FROMMP(mr); }

// ---- special windows and ids ------------------------------------------------------------

inline constexpr HWND HWND_DESKTOP = 1;                  // the screen
inline constexpr HWND HWND_TOP = 3;                      // z-order: in front of all
inline constexpr HWND HWND_BOTTOM = 4;                   // z-order: behind all

inline constexpr ULONG FID_SYSMENU = 0x8002;             // frame's system menu
inline constexpr ULONG FID_TITLEBAR = 0x8003;            // frame's title bar
inline constexpr ULONG FID_MINMAX = 0x8004;              // frame's minimize/maximize buttons
inline constexpr ULONG FID_MENU = 0x8005;                // frame's menu bar
inline constexpr ULONG FID_VERTSCROLL = 0x8006;          // frame's vertical scroll bar
inline constexpr ULONG FID_HORZSCROLL = 0x8007;          // frame's horizontal scroll bar
inline constexpr ULONG FID_CLIENT = 0x8008;              // frame's client window

inline constexpr ULONG DID_OK = 1;                       // OK button / dialog result
inline constexpr ULONG DID_CANCEL = 2;                   // Cancel button / dialog result
inline constexpr ULONG DID_ERROR = 0xFFFF;               // dialog could not run

// Window classes of the layer's own controls (pass as pszClass to WinCreateWindow).
inline constexpr PCSZ WC_FRAME = "#frame";               // frame: title, menu, borders, scroll bars
inline constexpr PCSZ WC_BUTTON = "#button";             // push button or radio button
inline constexpr PCSZ WC_STATIC = "#static";             // static text
inline constexpr PCSZ WC_ENTRYFIELD = "#entryfield";     // one-line text entry
inline constexpr PCSZ WC_LISTBOX = "#listbox";           // list of text items
inline constexpr PCSZ WC_SCROLLBAR = "#scrollbar";       // scroll bar
inline constexpr PCSZ WC_MENU = "#menu";                 // menu bar

// ---- window, class and control styles ---------------------------------------------------

inline constexpr ULONG WS_VISIBLE = 0x80000000;          // shown when created
inline constexpr ULONG WS_DISABLED = 0x40000000;         // created disabled
inline constexpr ULONG WS_CLIPCHILDREN = 0x20000000;     // accepted, no effect
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;     // accepted, no effect
inline constexpr ULONG WS_TABSTOP = 0x00020000;          // control is reached with Tab
inline constexpr ULONG WS_GROUP = 0x00010000;            // control starts a group

inline constexpr ULONG CS_MOVENOTIFY = 0x00000001;       // accepted, no effect
inline constexpr ULONG CS_SIZEREDRAW = 0x00000004;       // whole window invalid after a resize
inline constexpr ULONG CS_SYNCPAINT = 0x02000000;        // accepted, no effect

inline constexpr ULONG BS_PUSHBUTTON = 0x0000;           // push button
inline constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;      // radio button that checks itself
inline constexpr ULONG BS_AUTOCHECKBOX = 0x0002;         // check box that ticks and clears itself
inline constexpr ULONG BS_DEFAULT = 0x0400;              // default push button (Enter)
inline constexpr ULONG ES_AUTOSCROLL = 0x0004;           // text scrolls while typed
inline constexpr ULONG ES_MARGIN = 0x0008;               // border around the field
inline constexpr ULONG ES_UNREADABLE = 0x0080;           // typed characters are not shown
inline constexpr ULONG SS_TEXT = 0x0001;                 // static text

// Frame creation flags (FRAMECDATA.flCreateFlags; 0xCCFF is every part a viewer window has).
inline constexpr ULONG FCF_TITLEBAR = 0x00000001;        // title bar
inline constexpr ULONG FCF_SYSMENU = 0x00000002;         // system menu
inline constexpr ULONG FCF_MENU = 0x00000004;            // menu bar from the menu table
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;      // sizing border
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;       // minimize button
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;       // maximize button
inline constexpr ULONG FCF_MINMAX = 0x00000030;          // both buttons
inline constexpr ULONG FCF_VERTSCROLL = 0x00000040;      // vertical scroll bar
inline constexpr ULONG FCF_HORZSCROLL = 0x00000080;      // horizontal scroll bar
inline constexpr ULONG FCF_DLGBORDER = 0x00000100;       // dialog border
inline constexpr ULONG FCF_BORDER = 0x00000200;          // thin border
inline constexpr ULONG FCF_SHELLPOSITION = 0x00000400;   // the system picks position and size
inline constexpr ULONG FCF_TASKLIST = 0x00000800;        // entry in the task list
inline constexpr ULONG FCF_ICON = 0x00004000;            // icon from the icon table
inline constexpr ULONG FCF_ACCELTABLE = 0x00008000;      // accelerators from the accelerator table

struct FRAMECDATA {
  USHORT cb;                      // size of this record
  ULONG flCreateFlags;            // FCF_* parts of the frame
  USHORT hmodResources;           // 0: the program's own resource tables
  USHORT idResources;             // id of the menu, accelerator table and icon
};

// ---- messages ---------------------------------------------------------------------------
// mp1 / mp2 layouts are given where the layer makes or reads them.

inline constexpr ULONG WM_NULL = 0x0000;                 // nothing
inline constexpr ULONG WM_CREATE = 0x0001;               // sent at creation; mp1 = creation data
inline constexpr ULONG WM_DESTROY = 0x0002;              // sent before a window is destroyed
inline constexpr ULONG WM_ENABLE = 0x0003;               // mp1 = TRUE when enabled
inline constexpr ULONG WM_SHOW = 0x0004;                 // mp1 = TRUE when shown
inline constexpr ULONG WM_MOVE = 0x0005;                 // window moved
inline constexpr ULONG WM_SIZE = 0x0006;                 // mp1 = old (cx, cy), mp2 = new (cx, cy)
inline constexpr ULONG WM_ACTIVATE = 0x0007;             // mp1 = TRUE when activated
inline constexpr ULONG WM_SETFOCUS = 0x0008;             // mp1 = other window, mp2 = TRUE gained
inline constexpr ULONG WM_COMMAND = 0x0010;              // mp1 low = command id, mp2 low = CMDSRC_*
inline constexpr ULONG WM_SYSCOMMAND = 0x0011;           // mp1 low = SC_*
inline constexpr ULONG WM_HELP = 0x0012;                 // help key (F1); mp1 low = 0
inline constexpr ULONG WM_PAINT = 0x0013;                // window has an invalid region
inline constexpr ULONG WM_TIMER = 0x0014;                // mp1 low = timer id
inline constexpr ULONG WM_CLOSE = 0x0015;                // close requested (title bar, Alt+F4)
inline constexpr ULONG WM_QUIT = 0x0016;                 // ends WinGetMsg's loop
inline constexpr ULONG WM_CONTROL = 0x0017;              // mp1 = (control id, notify code), mp2 = control
inline constexpr ULONG WM_VSCROLL = 0x0018;              // mp1 low = bar id, mp2 = (position, SB_*)
inline constexpr ULONG WM_HSCROLL = 0x0019;              // mp1 low = bar id, mp2 = (position, SB_*)
inline constexpr ULONG WM_INITMENU = 0x001A;             // sent before a submenu opens; mp1 low = its id, mp2 = menu
inline constexpr ULONG WM_MENUEND = 0x001B;              // a submenu closed; mp1 low = its id
inline constexpr ULONG WM_INITDLG = 0x001C;              // sent to a new dialog; mp1 = focus, mp2 = creation parameter
inline constexpr ULONG WM_CHAR = 0x0020;                 // key: mp1 = (KC_* flags, repeat | scan << 8), mp2 = (char, VK_*)
inline constexpr ULONG WM_MOUSEMOVE = 0x0021;            // mp1 = (x, y)
inline constexpr ULONG WM_BUTTON1DOWN = 0x0022;          // mp1 = (x, y), mp2 high = KC_* modifiers
inline constexpr ULONG WM_BUTTON1UP = 0x0023;            // as WM_BUTTON1DOWN
inline constexpr ULONG WM_BUTTON1CLICK = 0x0024;         // after down and up at one place
inline constexpr ULONG WM_BUTTON1DBLCLK = 0x0025;        // second press of a double click
inline constexpr ULONG WM_BUTTON2DOWN = 0x0026;          // right button, as button 1
inline constexpr ULONG WM_BUTTON2UP = 0x0027;
inline constexpr ULONG WM_BUTTON2CLICK = 0x0028;
inline constexpr ULONG WM_BUTTON2DBLCLK = 0x0029;
inline constexpr ULONG WM_XBUTTONCLICK = 0x002A;         // mouse's back or forward button; mp2 low = XBUTTON_*
inline constexpr USHORT XBUTTON_BACK = 1;                // the mouse's back button
inline constexpr USHORT XBUTTON_FORWARD = 2;             // the mouse's forward button
inline constexpr ULONG WM_USER = 4096;                   // first message number of programs

inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;           // WM_COMMAND from a push button
inline constexpr USHORT CMDSRC_MENU = 2;                 // WM_COMMAND from a menu item
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;          // WM_COMMAND from an accelerator
inline constexpr USHORT CMDSRC_OTHER = 0;                // WM_COMMAND posted by a program

inline constexpr USHORT SC_CLOSE = 0x8004;               // WM_SYSCOMMAND: close the frame

// Key flags (low word of WM_CHAR's mp1) and virtual keys (high word of mp2).
inline constexpr USHORT KC_CHAR = 0x0001;                // low word of mp2 holds a character
inline constexpr USHORT KC_VIRTUALKEY = 0x0002;          // high word of mp2 holds a virtual key
inline constexpr USHORT KC_SCANCODE = 0x0004;            // scan code is valid
inline constexpr USHORT KC_SHIFT = 0x0008;               // Shift held
inline constexpr USHORT KC_CTRL = 0x0010;                // Ctrl held
inline constexpr USHORT KC_ALT = 0x0020;                 // Alt held
inline constexpr USHORT KC_KEYUP = 0x0040;               // key released
inline constexpr USHORT KC_PREVDOWN = 0x0080;            // key was already down (repeat)

inline constexpr USHORT VK_BACKSPACE = 0x05;             // Backspace
inline constexpr USHORT VK_TAB = 0x06;                   // Tab
inline constexpr USHORT VK_BACKTAB = 0x07;               // Shift+Tab
inline constexpr USHORT VK_NEWLINE = 0x08;               // Enter (main keyboard)
inline constexpr USHORT VK_SHIFT = 0x09;                 // Shift
inline constexpr USHORT VK_CTRL = 0x0A;                  // Ctrl
inline constexpr USHORT VK_ALT = 0x0B;                   // Alt
inline constexpr USHORT VK_PAUSE = 0x0D;                 // Pause
inline constexpr USHORT VK_CAPSLOCK = 0x0E;              // Caps Lock
inline constexpr USHORT VK_ESC = 0x0F;                   // Esc
inline constexpr USHORT VK_SPACE = 0x10;                 // space bar
inline constexpr USHORT VK_PAGEUP = 0x11;                // Page Up
inline constexpr USHORT VK_PAGEDOWN = 0x12;              // Page Down
inline constexpr USHORT VK_END = 0x13;                   // End
inline constexpr USHORT VK_HOME = 0x14;                  // Home
inline constexpr USHORT VK_LEFT = 0x15;                  // Left arrow
inline constexpr USHORT VK_UP = 0x16;                    // Up arrow
inline constexpr USHORT VK_RIGHT = 0x17;                 // Right arrow
inline constexpr USHORT VK_DOWN = 0x18;                  // Down arrow
inline constexpr USHORT VK_PRINTSCRN = 0x19;             // Print Screen
inline constexpr USHORT VK_INSERT = 0x1A;                // Insert
inline constexpr USHORT VK_DELETE = 0x1B;                // Delete
inline constexpr USHORT VK_SCRLLOCK = 0x1C;              // Scroll Lock
inline constexpr USHORT VK_NUMLOCK = 0x1D;               // Num Lock
inline constexpr USHORT VK_ENTER = 0x1E;                 // Enter (numeric keypad)
inline constexpr USHORT VK_F1 = 0x20;                    // F1; F2 to F12 follow in order
inline constexpr USHORT VK_F10 = 0x29;                   // F10: opens the menu bar
inline constexpr USHORT VK_F12 = 0x2B;                   // F12

// Scroll bar notifications (high word of WM_VSCROLL / WM_HSCROLL mp2).
inline constexpr USHORT SB_LINEUP = 1;                   // one line up
inline constexpr USHORT SB_LINEDOWN = 2;                 // one line down
inline constexpr USHORT SB_LINELEFT = 1;                 // one column left
inline constexpr USHORT SB_LINERIGHT = 2;                // one column right
inline constexpr USHORT SB_PAGEUP = 3;                   // one page up
inline constexpr USHORT SB_PAGEDOWN = 4;                 // one page down
inline constexpr USHORT SB_PAGELEFT = 3;                 // one page left
inline constexpr USHORT SB_PAGERIGHT = 4;                // one page right
inline constexpr USHORT SB_SLIDERTRACK = 5;              // slider dragged to (low word); no scroll yet
inline constexpr USHORT SB_SLIDERPOSITION = 6;           // slider released at (low word)
inline constexpr USHORT SB_ENDSCROLL = 7;                // a scroll action ended

// Scroll bar control messages.
inline constexpr ULONG SBM_SETSCROLLBAR = 416;           // mp1 low = position, mp2 = (first, last)
inline constexpr ULONG SBM_SETPOS = 417;                 // mp1 low = position
inline constexpr ULONG SBM_QUERYPOS = 418;               // result: position
inline constexpr ULONG SBM_QUERYRANGE = 419;             // result: (first, last)
inline constexpr ULONG SBM_SETTHUMBSIZE = 422;           // mp1 = (visible, total)

// Menu control messages (sent to the frame's FID_MENU window).
inline constexpr ULONG MM_INSERTITEM = 0x0180;           // not supported: menus come from tables
inline constexpr ULONG MM_DELETEITEM = 0x0181;           // mp1 = (id, TRUE: search submenus); result: items left
inline constexpr ULONG MM_QUERYITEMATTR = 0x0183;        // mp1 = (id, search submenus), mp2 low = mask; result: attributes & mask
inline constexpr ULONG MM_ISITEMVALID = 0x0184;          // mp1 = (id, search submenus); result: TRUE when enabled
inline constexpr ULONG MM_SETITEMTEXT = 0x0185;          // mp1 low = id, mp2 = text
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0186;       // result: items on the bar
inline constexpr ULONG MM_SETITEMATTR = 402;             // mp1 = (id, search submenus), mp2 = (mask, attributes)
inline constexpr USHORT MIA_CHECKED = 0x2000;            // item shows a check mark
inline constexpr USHORT MIA_DISABLED = 0x4000;           // item is greyed and issues nothing
inline constexpr USHORT MIA_HIDDEN = 0x0800;             // item is not shown (ours)

// Push and radio buttons.
inline constexpr ULONG BM_CLICK = 0x0120;                // acts as a click
inline constexpr ULONG BM_QUERYCHECK = 0x0124;           // result: 1 checked, 0 not
inline constexpr ULONG BM_SETCHECK = 0x0125;             // mp1 low = 1 / 0; result: old state
inline constexpr USHORT BN_CLICKED = 1;                  // WM_CONTROL code: button clicked

// List boxes.
inline constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;       // result: number of items
inline constexpr ULONG LM_INSERTITEM = 0x0161;           // mp1 = index or LIT_END, mp2 = text; result: index
inline constexpr ULONG LM_SETTOPINDEX = 0x0162;          // mp1 = index shown first
inline constexpr ULONG LM_DELETEITEM = 0x0163;           // mp1 = index; result: items left
inline constexpr ULONG LM_SELECTITEM = 0x0164;           // mp1 = index (LIT_NONE: clear), mp2 = TRUE / FALSE
inline constexpr ULONG LM_QUERYSELECTION = 0x0165;       // mp1 = LIT_FIRST; result: index or LIT_NONE
inline constexpr ULONG LM_QUERYITEMTEXT = 0x0167;        // mp1 = (index, buffer size), mp2 = buffer; result: length
inline constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0168;  // mp1 = index; result: length
inline constexpr ULONG LM_DELETEALL = 0x016E;            // removes every item
inline constexpr ULONG LM_INSERTMULTITEMS = 0x0170;      // mp1 = count, mp2 = array of texts; appended at the end
inline constexpr ULONG LM_SETVIRTUALITEMS = 0x0171;      // mp1 = count, mp2 = LISTITEMSOURCE * (null: the one given
                                                         // before); rows are asked of the source when shown
inline constexpr SHORT LIT_END = -1;                     // insert at the end
inline constexpr SHORT LIT_NONE = -1;                    // no selection
inline constexpr SHORT LIT_FIRST = -1;                   // query the first selected item
inline constexpr USHORT LN_SELECT = 1;                   // WM_CONTROL code: selection changed
inline constexpr USHORT LN_ENTER = 5;                    // WM_CONTROL code: item double-clicked or Enter
// The text of row index of a list box given a source: at most cbBuffer - 1 bytes into pBuffer
// (UTF-8 or code page 850), NUL-terminated; returns its length. Called on the list's thread.
using PFNLISTITEMTEXT = ULONG (*)(PVOID pUser, ULONG index, PSZ pBuffer, ULONG cbBuffer);
struct LISTITEMSOURCE {
  PFNLISTITEMTEXT pfnText;
  PVOID pUser;
};

// Entry fields.
inline constexpr ULONG EM_SETSEL = 0x0142;               // mp1 = MPFROM2SHORT(first, past the last)
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0143;         // mp1 low = most characters
inline constexpr USHORT EN_CHANGE = 4;                   // WM_CONTROL code: text changed

// ---- message boxes ----------------------------------------------------------------------

inline constexpr ULONG MB_OK = 0x0000;                   // one OK button
inline constexpr ULONG MB_OKCANCEL = 0x0001;             // OK and Cancel
inline constexpr ULONG MB_YESNO = 0x0004;                // Yes and No
inline constexpr ULONG MB_NOICON = 0x0000;               // no icon
inline constexpr ULONG MB_INFORMATION = 0x0030;          // information icon
inline constexpr ULONG MB_WARNING = 0x0020;              // warning icon
inline constexpr ULONG MB_ERROR = 0x0040;                // error icon
inline constexpr ULONG MB_ICONHAND = 0x0040;             // error icon
inline constexpr ULONG MB_MOVEABLE = 0x4000;             // box can be moved
inline constexpr ULONG MB_APPLMODAL = 0x0000;            // modal to its owner

inline constexpr ULONG MBID_OK = 1;                      // OK pressed
inline constexpr ULONG MBID_CANCEL = 2;                  // Cancel pressed
inline constexpr ULONG MBID_YES = 3;                     // Yes pressed
inline constexpr ULONG MBID_NO = 4;                      // No pressed
inline constexpr ULONG MBID_ERROR = 0xFFFF;              // box could not be shown

// ---- positions, system values, window queries -------------------------------------------

inline constexpr ULONG SWP_SIZE = 0x0001;                // take cx, cy
inline constexpr ULONG SWP_MOVE = 0x0002;                // take x, y
inline constexpr ULONG SWP_ZORDER = 0x0004;              // take hwndInsertBehind
inline constexpr ULONG SWP_SHOW = 0x0008;                // show
inline constexpr ULONG SWP_HIDE = 0x0010;                // hide
inline constexpr ULONG SWP_ACTIVATE = 0x0080;            // activate (top-level windows)

inline constexpr LONG SV_CXSCREEN = 20;                  // desktop width
inline constexpr LONG SV_CYSCREEN = 21;                  // desktop height
inline constexpr LONG SV_CXVSCROLL = 22;                 // vertical scroll bar width
inline constexpr LONG SV_CYHSCROLL = 23;                 // horizontal scroll bar height
inline constexpr LONG SV_CYTITLEBAR = 24;                // title bar height
inline constexpr LONG SV_CYMENU = 25;                    // menu bar height
inline constexpr LONG SV_CXSIZEBORDER = 26;              // sizing border width
inline constexpr LONG SV_CYSIZEBORDER = 27;              // sizing border height
inline constexpr LONG SV_CXDBLCLK = 28;                  // double-click distance

inline constexpr LONG QW_PARENT = 5;                     // WinQueryWindow: parent
inline constexpr LONG QW_OWNER = 6;                      // WinQueryWindow: owner
inline constexpr LONG QWP_USER = 0;                      // first window word

// ---- error codes (WinGetLastError) ------------------------------------------------------

inline constexpr ERRORID PMERR_OK = 0;                   // no error
inline constexpr ERRORID PMERR_INVALID_HWND = 0x1001;    // no such window
inline constexpr ERRORID PMERR_INVALID_HAB = 0x1002;     // no such anchor block
inline constexpr ERRORID PMERR_INVALID_HMQ = 0x1003;     // no such queue
inline constexpr ERRORID PMERR_INVALID_PARM = 0x1004;    // null or out-of-range parameter
inline constexpr ERRORID PMERR_NOT_IN_A_PM_SESSION = 0x1005;  // WinInitialize failed (no display)
inline constexpr ERRORID PMERR_QUEUE_EXISTS = 0x1006;    // the thread already has a queue
inline constexpr ERRORID PMERR_NO_MSG_QUEUE = 0x1007;    // the calling thread has no queue
inline constexpr ERRORID PMERR_CLASS_NOT_FOUND = 0x1008; // unregistered window class
inline constexpr ERRORID PMERR_RESOURCE_NOT_FOUND = 0x1009; // no menu, dialog or table with that id
inline constexpr ERRORID PMERR_WRONG_THREAD = 0x100A;    // window belongs to another thread
inline constexpr ERRORID PMERR_INVALID_HPS = 0x100B;     // no such presentation space
inline constexpr ERRORID PMERR_FONT_NOT_FOUND = 0x100C;  // no font matches

// ---- anchor block and queues ------------------------------------------------------------

// Registers the calling thread with the window system. The first call of the process also
// starts Qt (on the main thread only). Returns the thread's anchor block, 0 on failure.
HAB WinInitialize(ULONG flOptions);

// Ends the thread's registration. Returns TRUE, FALSE for an unknown anchor block.
BOOL WinTerminate(HAB hab);

// Creates the calling thread's message queue (cmsg is a hint, 0 = default). Returns it, or 0
// when the thread has no anchor block or already has a queue.
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);

// Destroys the queue: posted messages still in it are dropped (their parameters are not
// freed), waiting senders get 0, the thread's windows are destroyed. Returns TRUE or FALSE.
BOOL WinDestroyMsgQueue(HMQ hmq);

// Waits for the next message of the calling thread's queue (filters: 0 = all) and stores it.
// Sent messages from other threads are handled while waiting. Returns FALSE when the message
// is WM_QUIT, TRUE for any other message.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);

inline constexpr ULONG PM_REMOVE = 0x0001;               // WinPeekMsg takes the message
inline constexpr ULONG PM_NOREMOVE = 0x0000;             // WinPeekMsg leaves it queued

// Like WinGetMsg without waiting: TRUE and the message when one is there, FALSE otherwise.
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                ULONG fl);

// Calls the procedure of the message's window and returns its result (0 for no window).
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);

// Queues a message for hwnd (0: the calling thread's own queue) behind everything already
// queued; any thread with or without a queue may post. Returns FALSE for an unknown window.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Queues a message for a queue itself (hwnd 0 in the QMSG). Returns FALSE for a bad queue.
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);

// Calls hwnd's procedure now and returns its result. From another thread the call waits
// until the owning thread has run it; it gives 0 when the window or its queue goes away.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The error code left by the calling thread's last failing window-system call, cleared by
// reading it; when none is pending, the profile store's last code (see platform/prf/prf.h).
ERRORID WinGetLastError(HAB hab);

// ---- classes and windows ----------------------------------------------------------------

// Registers a window class: its procedure, CS_* style and bytes of window words. Registering
// a name again replaces its procedure. Returns TRUE, FALSE for a null name or procedure.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);

// The default procedure: WM_CLOSE posts WM_QUIT; WM_PAINT validates; WM_SYSCOMMAND SC_CLOSE
// posts WM_CLOSE; everything else gives 0.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Creates a window of class pszClass (a registered class or a WC_* control) as a child of
// hwndParent (HWND_DESKTOP: a top-level window). For WC_FRAME, pCtlData is a FRAMECDATA; for
// a registered class, pCtlData reaches the procedure as WM_CREATE's mp1. A registered class
// inside a frame with id FID_CLIENT becomes its client area. Returns the window, 0 on failure.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);

// A frame with the parts of *pflCreateFlags and, when pszClientClass is given, a client of
// that class (creation data null). Returns the frame; the client is stored in *phwndClient.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources,
                        HWND *phwndClient);

// Sends WM_DESTROY to the window and its children, then removes them. Messages still queued
// for them are dropped. Returns TRUE, FALSE for an unknown window.
BOOL WinDestroyWindow(HWND hwnd);

// Window text: a frame's title, a control's text. Returns TRUE / the length copied (at most
// cchBufferMax - 1 characters and a NUL); FALSE / 0 for an unknown window.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PSZ pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);

// Moves, sizes, shows, hides or activates a window (SWP_* flags); x, y are the bottom-left
// corner in the parent's coordinates. Returns TRUE, FALSE for an unknown window.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);

// Shows or hides. Returns TRUE, FALSE for an unknown window.
BOOL WinShowWindow(HWND hwnd, BOOL fShow);

// The child of hwndParent with that id (frame parts, dialog items), 0 when there is none.
HWND WinWindowFromID(HWND hwndParent, ULONG id);

// The parent or owner (QW_PARENT, QW_OWNER) of hwnd, 0 when there is none.
HWND WinQueryWindow(HWND hwnd, LONG lCode);

// The window's id (FID_CLIENT, a dialog item's id), 0 for an unknown window.
ULONG WinQueryWindowUShortId(HWND hwnd);

// TRUE when hwnd is a live window.
BOOL WinIsWindow(HAB hab, HWND hwnd);

// The window's own rectangle: (0, 0) to (width, height). Returns TRUE or FALSE.
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);

// Converts a frame rectangle to its client rectangle (fClient TRUE) or back. TRUE or FALSE.
BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient);

// Window words: index counts bytes from 0 (QWP_USER). A pointer or a ULONG may be stored at
// any index below 1024. Set returns TRUE; query returns 0 / null for an unknown window.
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);

// Enabling: a disabled window and its children take no input. Returns TRUE or FALSE.
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinEnableControl(HWND hwndDlg, ULONG id, BOOL fEnable);

// Gives the keyboard focus to hwnd (hwndDesktop is HWND_DESKTOP). TRUE or FALSE.
BOOL WinSetFocus(HWND hwndDesktop, HWND hwnd);
HWND WinQueryFocus(HWND hwndDesktop);

// The active top-level window (frame or dialog), 0 when none.
HWND WinQueryActiveWindow(HWND hwndDesktop);

// System metrics (SV_*), 0 for an unknown value.
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);

// ---- painting ---------------------------------------------------------------------------

// Starts painting hwnd: returns hps (or, when hps is 0, the window's cached presentation
// space) clipped to the invalid region, stores the update rectangle in *prclPaint (may be
// null) and validates the window. Returns 0 for an unknown window.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);

// Ends painting: removes the clip and shows what was drawn. TRUE or FALSE.
BOOL WinEndPaint(HPS hps);

// A cached presentation space for drawing outside WM_PAINT, and its release.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);

// Adds prcl (null: the whole window) to the invalid region; WM_PAINT follows when the queue
// is empty. TRUE or FALSE.
BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);

// Paints the invalid region now (sends WM_PAINT when there is one). TRUE or FALSE.
BOOL WinUpdateWindow(HWND hwnd);

inline constexpr ULONG SW_INVALIDATERGN = 0x0002;        // WinScrollWindow: invalidate the strip

// Shifts the window's image by dx, dy pels (dy > 0: upwards) within prclScroll (null: all)
// and, with SW_INVALIDATERGN, invalidates the uncovered strip, stored in *prclUpdate. The
// invalid region moves with the image. Returns the kind of region uncovered (1 none, 2 one
// rectangle), 0 on failure.
LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, PRECTL prclScroll, PRECTL prclClip,
                     HRGN hrgnUpdate, PRECTL prclUpdate, ULONG fl);

// Fills prcl with the colour index lColor (see gpi.h), clipped as the presentation space is.
BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor);

// The device context of hwnd, for GpiCreatePS. 0 for an unknown window.
HDC WinOpenWindowDC(HWND hwnd);

// ---- dialogs ----------------------------------------------------------------------------

// Runs dialog template idDlg (see pmres.h) modally: creates it, sends WM_INITDLG with
// pCreateParams in mp2, disables hwndOwner (other windows stay alive) and runs a nested
// message loop until WinDismissDlg. Returns the value given to WinDismissDlg, DID_ERROR when
// the template does not exist.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);

// The two halves of WinDlgBox: create the dialog (hidden; WM_INITDLG sent) and run it.
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);

// Ends the dialog's loop with usResult; the dialog is hidden at once. TRUE or FALSE.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);

// The default dialog procedure: WM_COMMAND dismisses with the command id; WM_CLOSE and Esc
// dismiss with DID_CANCEL; WM_INITDLG returns FALSE (the layer sets the focus).
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// Item helpers: the text of item id, and a message sent to it.
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Opening files: the desktop's file dialog and files dropped on a window ----------------

inline constexpr ULONG DM_DROPFILE = 0x032F;         // a local file dropped on a client window
                                                     // (WinAcceptDroppedFiles); mp1 = its path, a
                                                     // new string the receiver frees
inline constexpr ULONG FILEDLG_TEMPLATE = 0xF1D0;    // the scripted stand-in's dialog template
inline constexpr USHORT DID_FILENAME_ED = 258;       // its file name entry field

struct FILEDLG {
  PCSZ pszTitle;                // title bar text
  PCSZ pszFilter;               // "Documents (*.txt *.hlp);;All files (*)": first is offered first
  PCSZ pszInitialDir;           // folder shown first; null or "": the desktop's choice
  char szFullFile[4096];        // the chosen file's path ("" when none)
};

// Lets the user choose one existing file to open, in the desktop's file dialog, modal to
// hwndOwner. TRUE with szFullFile set when a file was chosen, FALSE when cancelled. With the
// test driver active, a dialog of template FILEDLG_TEMPLATE stands in: its entry field
// DID_FILENAME_ED takes the path and DID_OK chooses it.
BOOL WinFileDlg(HWND hwndOwner, FILEDLG *pfild);

// Makes the client window accept local files dragged onto it: each dropped file arrives as
// DM_DROPFILE. FALSE for an unknown window.
BOOL WinAcceptDroppedFiles(HWND hwndClient);

// A modal message box with a caption, a text, its buttons (MB_OK ...) and icon, owned by
// hwndOwner (HWND_DESKTOP or 0: no owner). Returns the MBID_* of the button pressed.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);
