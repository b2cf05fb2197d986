// pmdemo - a tiny program on the window-system layer: a frame with a menu, accelerators, a
// client that draws coloured text on the character grid, and a dialog whose answer becomes
// the title and a message box. Run it on a display, or headless with QV_SCRIPT.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/pm/gpi.h"
#include "platform/pm/pm.h"
#include "platform/pm/testdriver.h"

namespace {

// Shows a frame window whose client paints coloured text and greets a name asked for in a dialog.
// main registers the menu, accelerators, dialog, icon and window class before it creates the
// windows that use them, then dispatches messages until WM_QUIT. DemoProc handles the client's
// messages; its name command runs NameDlg, which stores the answer in gName, and Paint and the
// title read it from there. gPs is created with the client and reused for each paint.
constexpr USHORT kFileMenu = 100, kAskName = 101, kExit = 102;
constexpr USHORT kHelpMenu = 110, kAbout = 111;
constexpr ULONG kNameDialog = 200, kNameField = 202;

// The second field is the id of the menu an item belongs to, 0 for the top level. "Alt+N" and
// "Alt+X" repeat the keys in kAccels, so change both together, and keep the count in kMenu in
// step.
const MENUITEMDEF kMenuItems[] = {
    {kFileMenu, 0, "~File", nullptr, 0},
    {kAskName, kFileMenu, "~Name...", "Alt+N", 0},
    {kExit, kFileMenu, "E~xit", "Alt+X", 0},
    {kHelpMenu, 0, "~Help", nullptr, 0},
    {kAbout, kHelpMenu, "~About", nullptr, 0},
};
const MENUDEF kMenu = {1, kMenuItems, 5};
const ACCELDEF kAccels[] = {{AF_CHAR | AF_ALT, 'n', kAskName}, {AF_CHAR | AF_ALT, 'x', kExit}};
const ACCELTABLEDEF kAccelTable = {1, kAccels, 2};
// Positions count upwards from the bottom left, so the field at 26 lies above the buttons at 4.
const DLGITEMDEF kNameItems[] = {
    {DLGC_STATIC, 101, "Your name:", 4, 26, 60, 8, 0, nullptr},
    {DLGC_ENTRYFIELD, kNameField, "", 66, 26, 170, 8, WS_TABSTOP | ES_MARGIN, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 30, 4, 50, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 140, 4, 50, 14, WS_TABSTOP, nullptr},
};
const DLGTEMPLATEDEF kNameTemplate = {kNameDialog, "Demo: Name", 0, 0, 245, 42, 0, kNameItems, 4};

// XPM data: 8 by 8 pixels, 2 colours, 1 character per pixel, then the two colours and the eight
// rows.
const char *const kIcon[] = {
    "8 8 2 1", ". c #000080", "# c #FFFF00",
    "........", ".######.", ".#....#.", ".#.##.#.", ".#.##.#.", ".#....#.", ".######.", "........",
};
const ICONDEF kIconDef = {1, kIcon};

std::string gName = "nobody";
HPS gPs = 0;

MRESULT EXPENTRY NameDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    WinSetDlgItemText(hwnd, kNameField, gName.c_str());
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kNameField));
    // TRUE says that the focus has been set here, so the dialog does not move it to its first
    // control.
    return MRFROMLONG(TRUE);
  }
  // The field is read before WinDefDlgProc gets the command, since that closes the dialog. Cancel
  // skips this block and leaves gName as it was.
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
    // Room for 63 characters and the terminator; a longer name is cut.
    char buffer[64];
    WinQueryDlgItemText(hwnd, kNameField, sizeof(buffer), buffer);
    gName = buffer;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void Paint(HWND hwnd) {
  RECTL update;
  HPS hps = WinBeginPaint(hwnd, gPs, &update);
  RECTL all;
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, CLR_DARKBLUE);
  FONTMETRICS fm;
  GpiQueryFontMetrics(hps, sizeof(fm), &fm);
  // Makes each character paint its background too; without it the rows' `bg` colours would not
  // show.
  GpiSetBackMix(hps, BM_OVERPAINT);
  const struct {
    LONG fg, bg;
    const char *text;
  } rows[] = {
      {CLR_YELLOW, CLR_DARKBLUE, "Quorvane window-system demo"},
      {CLR_WHITE, CLR_DARKBLUE, "Colours on the character grid:"},
      {CLR_RED, CLR_PALEGRAY, " red "},
      {CLR_GREEN, CLR_BLACK, " green "},
      {CLR_CYAN, CLR_DARKRED, " cyan "},
  };
  LONG row = 0;
  for (const auto &r : rows) {
    GpiSetColor(hps, r.fg);
    GpiSetBackColor(hps, r.bg);
    // y grows upwards and text is placed by its baseline. With yTop 240, line height 16 and
    // descender 4, row 0 gets 240 - 16 + 4 = 228, so its cell fills 224 to 240.
    POINTL at{fm.lAveCharWidth, all.yTop - (row + 1) * fm.lMaxBaselineExt + fm.lMaxDescender};
    GpiCharStringAt(hps, &at, static_cast<LONG>(std::strlen(r.text)), r.text);
    ++row;
  }
  std::string hello = "Hello, " + gName + "!";
  GpiSetColor(hps, CLR_WHITE);
  GpiSetBackColor(hps, CLR_DARKGREEN);
  // The seventh line; the table fills the first five, so one stays empty between them.
  POINTL at{fm.lAveCharWidth * 2, all.yTop - 7 * fm.lMaxBaselineExt + fm.lMaxDescender};
  GpiCharStringAt(hps, &at, static_cast<LONG>(hello.size()), hello.c_str());
  POINTL corner{at.x - 3, at.y - fm.lMaxDescender - 3};
  // The width is the average character width times the length, which fits the text only in a
  // fixed-width font.
  POINTL far{at.x + fm.lAveCharWidth * static_cast<LONG>(hello.size()) + 3,
             at.y - fm.lMaxDescender + fm.lMaxBaselineExt + 2};
  GpiMove(hps, &corner);
  GpiBox(hps, DRO_OUTLINE, &far, 10, 10);
  WinEndPaint(hps);
}

MRESULT EXPENTRY DemoProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      // Tied to the window's device context once, so that Paint can hand the same presentation
      // space to WinBeginPaint every time.
      gPs = GpiCreatePS(0, WinOpenWindowDC(hwnd), nullptr, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
      return nullptr;
    case WM_PAINT:
      Paint(hwnd);
      return nullptr;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case kAskName:
          // Does not return until the dialog is closed, so gName already holds the new answer when
          // the title is built.
          if (WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), NameDlg, 0, kNameDialog, nullptr) == DID_OK) {
            std::string title = "Demo - " + gName;
            WinSetWindowText(WinQueryWindow(hwnd, QW_PARENT), title.c_str());
            WinMessageBox(HWND_DESKTOP, hwnd, ("Hello, " + gName).c_str(), "Demo", 0, MB_OK | MB_INFORMATION);
            WinInvalidateRect(hwnd, nullptr, FALSE);
          }
          return nullptr;
        case kAbout:
          WinMessageBox(HWND_DESKTOP, hwnd, "A demo of the window-system layer.", "About", 0, MB_OK);
          return nullptr;
        case kExit:
          // Posts WM_CLOSE instead of quitting directly, so the menu and the window's own close
          // take the same way out.
          WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
          return nullptr;
      }
      return nullptr;
    case WM_CLOSE:
      WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);
      return nullptr;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

int main() {
  HAB hab = WinInitialize(0);
  // Stays 0 when WinInitialize failed, so the one test below covers both calls.
  HMQ hmq = hab ? WinCreateMsgQueue(hab, 0) : 0;
  if (!hmq) {
    std::fprintf(stderr, "pmdemo: no window system (set DISPLAY or QT_QPA_PLATFORM)\n");
    return 1;
  }
  PmRegisterMenu(&kMenu);
  PmRegisterAccelTable(&kAccelTable);
  PmRegisterDialog(&kNameTemplate);
  PmRegisterIcon(&kIconDef);
  WinRegisterClass(hab, "DemoClient", DemoProc, CS_SIZEREDRAW, 0);
  pmtest::TdSetStateHook([](HWND, std::vector<std::string> &lines) { lines.push_back("demo name " + gName); });

  // The last 1 is the resource id, the same as in kMenu, kAccelTable and kIconDef.
  FRAMECDATA fcd{sizeof(FRAMECDATA), 0xCCFF, 0, 1};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 1, &fcd, nullptr);
  HWND client = WinCreateWindow(frame, "DemoClient", nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, FID_CLIENT, nullptr,
                                nullptr);
  if (!frame || !client) return 1;
  WinSetWindowText(frame, "Demo");
  // The size wanted for the client; WinCalcFrameRect widens it in place to the frame around it.
  RECTL r{0, 0, 480, 240};
  WinCalcFrameRect(frame, &r, FALSE);
  LONG cy = r.yTop - r.yBottom;
  // The position is that of the bottom edge. On a screen 768 high with cy 290 it is 768 - 290 - 40
  // = 438, which puts the top edge at 728, 40 below the screen's top.
  WinSetWindowPos(frame, HWND_TOP, 40, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - cy - 40, r.xRight - r.xLeft,
                  cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);

  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
  // Taken down in the reverse order of creation: windows, then the queue, then the anchor block.
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
