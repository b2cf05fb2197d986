// Frames: menus from a table (delete, disable, WM_INITMENU first), accelerators over
// mnemonics, key flags, mouse positions, scroll bars, title and closing, and no input under a
// modal dialog the frame owns.
#include <gtest/gtest.h>

#include <functional>

#include "pmtestenv.h"

namespace {

// Each row gives an item's id, its parent's id, its text and the accelerator label shown beside
// it. Parent 0 puts the item on the bar, so the bar holds 20010, 20030, 20040 and 20060, and the
// deletion test counts on those four. A label binds no key by itself: "Alt+E" has no row in
// kAccels.
const MENUITEMDEF kMenuItems[] = {
    {20010, 0, "~File", nullptr, 0},
    {20012, 20010, "~Edit", "Alt+E", 0},
    {20014, 20010, "E~xit", "Alt+X", 0},
    {20030, 0, "Se~ttings", nullptr, 0},
    {20031, 20030, "~Fonts...", nullptr, 0},
    {20032, 20030, "~Print...", nullptr, 0},
    {20040, 0, "~Print", nullptr, 0},
    {20041, 20040, "Print ~Top", nullptr, 0},
    {20060, 0, "~Search", nullptr, 0},
    {20061, 20060, "~Search...", "Alt+S", 0},
};
const MENUDEF kMenu = {1, kMenuItems, sizeof(kMenuItems) / sizeof(kMenuItems[0])};
// Letters are listed in lower case, yet the tests expect Alt+S, Alt+s and Alt+Shift+S all to match
// 's'. Commands 20052 and 20054 belong to no menu item, so an accelerator needs none; 20061 and
// 20014 do, which lets a disabled item silence its key.
const ACCELDEF kAccels[] = {
    {AF_CHAR | AF_ALT, 's', 20061},
    {AF_CHAR | AF_ALT, 'x', 20014},
    {AF_CHAR | AF_CONTROL, 'f', 20052},
    {AF_VIRTUALKEY | AF_CONTROL, VK_HOME, 20054},
};
// The count is typed by hand, unlike the one in kMenu, so it has to change with the rows of
// kAccels.
const ACCELTABLEDEF kAccelTable = {1, kAccels, 4};

// The tests fetch the menu bar, both scroll bars and the client by id, so these flags must go on
// producing all of them.
constexpr ULONG kAllParts = 0xCCFF;

// Gives each test a shown, active frame with a 400 by 300 client and an empty message log. The
// tables are registered again before every test and TearDown does not remove them, so registering
// the same table twice in one process has to succeed.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PmRegisterMenu(&kMenu));
    ASSERT_TRUE(PmRegisterAccelTable(&kAccelTable));
    // The tables have to be registered by now, because a frame whose menu is unknown is not made.
    frame = pmt::MakeFrame(kAllParts, &client);
    ASSERT_NE(frame, 0u);
    ASSERT_NE(client, 0u);
    // Other tests rely on these numbers: the resize test expects 400 by 300 as the old size, and
    // the click test expects the top text row above y 280.
    ASSERT_TRUE(pmtest::TdResizeClient(frame, 400, 300));
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE));
    menu = WinWindowFromID(frame, FID_MENU);
    // Messages left from creating, sizing and activating the frame are handled first and the log
    // emptied after. The other way round they would land in the log and upset exact counts, such
    // as the single WM_SIZE in the resize test.
    pmt::Idle();
    pmt::Log().clear();
  }
  void TearDown() override { WinDestroyWindow(frame); }
  HWND frame = 0, client = 0, menu = 0;
};

TEST_F(Frame, HasItsPartsWithTheirIds) {
  EXPECT_NE(menu, 0u);
  EXPECT_NE(WinWindowFromID(frame, FID_VERTSCROLL), 0u);
  EXPECT_NE(WinWindowFromID(frame, FID_HORZSCROLL), 0u);
  EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(client, &r));
  EXPECT_EQ(r.xRight, 400);
  EXPECT_EQ(r.yTop, 300);
  // The "~" mnemonic mark comes out as "&", and the accelerator label is joined on after a tab.
  EXPECT_EQ(pmtest::TdMenuItemText(frame, 20014), "E&xit\tAlt+X");
  ASSERT_TRUE(WinSetWindowText(frame, "Quorvane/PM - Guide"));
  char title[64];
  WinQueryWindowText(frame, sizeof(title), title);
  EXPECT_STREQ(title, "Quorvane/PM - Guide");
}

TEST_F(Frame, AcceleratorsReachTheClientAsCommandsBeforeMnemonics) {
  struct Case {
    const char *key;
    USHORT cmd;
  };
  // Alt+S is also the Search menu's mnemonic: the accelerator wins.
  const Case cases[] = {{"Alt+S", 20061}, {"Alt+s", 20061}, {"Alt+Shift+S", 20061}, {"Alt+X", 20014},
                        {"Ctrl+F", 20052}, {"Ctrl+Home", 20054}};
  for (const Case &c : cases) {
    pmt::Log().clear();
    ASSERT_TRUE(pmtest::TdKey(frame, c.key));
    pmt::Idle();
    // Exactly one command means the key was not also handled as a mnemonic that issues a second
    // one. The command id is in the low half of mp1, its source in the low half of mp2.
    std::vector<pmt::Seen> commands = pmt::Only(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u) << c.key;
    EXPECT_EQ(commands[0].hwnd, client);
    EXPECT_EQ(commands[0].mp1 & 0xFFFF, c.cmd) << c.key;
    EXPECT_EQ(commands[0].mp2 & 0xFFFF, CMDSRC_ACCELERATOR);
    EXPECT_TRUE(pmt::Only(WM_CHAR).size() <= 1) << c.key;  // at most the key's release
  }
}

TEST_F(Frame, KeysCarryFlagsAndVirtualKeys) {
  struct Case {
    const char *key;
    USHORT flags;   // on the press, KC_PREVDOWN and the like aside
    USHORT vk;
    USHORT ch;
  };
  // Enter and PadEnter both give '\r' and differ only in the virtual key, so a handler that must
  // tell them apart has to look there. Esc gives a virtual key but no character.
  const Case cases[] = {
      {"Down", KC_VIRTUALKEY, VK_DOWN, 0},
      {"Alt+Down", KC_VIRTUALKEY | KC_ALT, VK_DOWN, 0},
      {"Alt+Left", KC_VIRTUALKEY | KC_ALT, VK_LEFT, 0},
      {"Ctrl+PageDown", KC_VIRTUALKEY | KC_CTRL, VK_PAGEDOWN, 0},
      {"PageUp", KC_VIRTUALKEY, VK_PAGEUP, 0},
      {"Enter", KC_VIRTUALKEY | KC_CHAR, VK_NEWLINE, '\r'},
      {"PadEnter", KC_VIRTUALKEY | KC_CHAR, VK_ENTER, '\r'},
      {"Esc", KC_VIRTUALKEY, VK_ESC, 0},
      {"a", KC_CHAR, 0, 'a'},
      {"7", KC_CHAR, 0, '7'},
  };
  for (const Case &c : cases) {
    pmt::Log().clear();
    ASSERT_TRUE(pmtest::TdKey(frame, c.key)) << c.key;
    pmt::Idle();
    std::vector<pmt::Seen> chars = pmt::Only(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u) << c.key;  // press and release
    USHORT flags = chars[0].mp1 & 0xFFFF;
    // The mask drops flags the table does not describe. KC_KEYUP stays in it although no row sets
    // it, which proves that the first message is the press.
    EXPECT_EQ(flags & (KC_CHAR | KC_VIRTUALKEY | KC_ALT | KC_CTRL | KC_KEYUP), c.flags) << c.key;
    // mp2 packs the virtual key in the high 16 bits and the character in the low 16: for Enter,
    // VK_NEWLINE above '\r'.
    EXPECT_EQ(chars[0].mp2 >> 16, c.vk) << c.key;
    EXPECT_EQ(chars[0].mp2 & 0xFFFF, c.ch) << c.key;
    EXPECT_TRUE((chars[1].mp1 & 0xFFFF) & KC_KEYUP) << c.key;
  }
}

// F1 has no row in kAccels, so the help message does not depend on the accelerator table.
TEST_F(Frame, HelpKeyGivesWmHelp) {
  ASSERT_TRUE(pmtest::TdKey(frame, "F1"));
  pmt::Idle();
  EXPECT_EQ(pmt::Only(WM_HELP).size(), 1u);
}

TEST_F(Frame, MenuChoiceSendsInitMenuFirstThenPostsTheCommand) {
  ASSERT_TRUE(pmtest::TdMenu(frame, 20014));
  pmt::Idle();
  ASSERT_GE(pmt::Log().size(), 2u);
  EXPECT_EQ(pmt::Log()[0].msg, WM_INITMENU);
  // WM_INITMENU names the submenu being opened, not the chosen item: 20014 has parent 20010. That
  // gives the client its chance to adjust the items before one is picked.
  EXPECT_EQ(pmt::Log()[0].mp1 & 0xFFFF, 20010u);
  EXPECT_EQ(pmt::Log()[0].mp2, menu);
  std::vector<pmt::Seen> commands = pmt::Only(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].mp1 & 0xFFFF, 20014u);
  EXPECT_EQ(commands[0].mp2 & 0xFFFF, CMDSRC_MENU);
}

TEST_F(Frame, OpeningASubmenuWithTheKeyboardSendsInitMenu) {
  ASSERT_TRUE(pmtest::TdKey(frame, "F10"));
  pmt::Idle();
  std::vector<pmt::Seen> inits = pmt::Only(WM_INITMENU);
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0].mp1 & 0xFFFF, 20010u);
  // Two presses are needed to leave the menu bar altogether, so the test does not end with a menu
  // open.
  pmtest::TdKey(frame, "Esc");
  pmtest::TdKey(frame, "Esc");
  pmt::Idle();
}

TEST_F(Frame, ItemsCanBeDeletedSearchingSubmenusAndDisabled) {
  // The second short says whether submenus are searched. 20012 sits below 20010, so it is found
  // only with TRUE.
  WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(20012, TRUE), nullptr);
  EXPECT_FALSE(pmtest::TdMenuItemExists(frame, 20012));
  EXPECT_TRUE(pmtest::TdMenuItemExists(frame, 20014));
  // Without searching submenus only the bar is looked at.
  WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(20032, FALSE), nullptr);
  EXPECT_TRUE(pmtest::TdMenuItemExists(frame, 20032));
  // A submenu goes with everything in it.
  WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(20040, TRUE), nullptr);
  EXPECT_FALSE(pmtest::TdMenuItemExists(frame, 20040));
  EXPECT_FALSE(pmtest::TdMenuItemExists(frame, 20041));
  // Of the four bar entries only 20040 has gone. Deleting 20012 does not count, as it was inside a
  // submenu.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, nullptr, nullptr)), 3u);

  // The first short of the last parameter selects the attribute bits to change and the second
  // gives their new values. Passing MIA_DISABLED with 0 further down therefore enables the item
  // again.
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(20061, TRUE),
                                    MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED))));
  EXPECT_FALSE(pmtest::TdMenuItemEnabled(frame, 20061));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(20061, TRUE), MPFROMSHORT(MIA_DISABLED))),
            MIA_DISABLED);
  // A disabled item issues nothing, from the menu or from its accelerator.
  EXPECT_FALSE(pmtest::TdMenu(frame, 20061));
  pmtest::TdKey(frame, "Alt+S");
  pmt::Idle();
  EXPECT_TRUE(pmt::Only(WM_COMMAND).empty());
  WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(20061, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
  EXPECT_TRUE(pmtest::TdMenuItemEnabled(frame, 20061));
}

TEST_F(Frame, MousePositionsCountFromTheBottomLeft) {
  ASSERT_TRUE(pmtest::TdClick(client, 5, 7));
  pmt::Idle();
  std::vector<pmt::Seen> clicks = pmt::Only(WM_BUTTON1CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  // y goes in the high 16 bits and x in the low 16, so (5, 7) gives 7 * 65536 + 5 = 458757.
  EXPECT_EQ(clicks[0].mp1, (7u << 16) | 5u);
  EXPECT_EQ(pmt::Only(WM_BUTTON1DOWN).size(), 1u);
  EXPECT_EQ(pmt::Only(WM_BUTTON1UP).size(), 1u);
  // The top-left text cell is near the top of the window: a large y.
  pmt::Log().clear();
  ASSERT_TRUE(pmtest::TdClickCell(client, 0, 0));
  pmt::Idle();
  clicks = pmt::Only(WM_BUTTON1CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_GT(clicks[0].mp1 >> 16, 280u);
  EXPECT_LT(clicks[0].mp1 & 0xFFFF, 20u);
  pmt::Log().clear();
  // The fourth argument asks for a double click and the fifth, used below, for button 2. The
  // second press arrives as WM_BUTTON1DBLCLK in place of another WM_BUTTON1CLICK.
  ASSERT_TRUE(pmtest::TdClick(client, 30, 40, true));
  pmt::Idle();
  EXPECT_EQ(pmt::Only(WM_BUTTON1DBLCLK).size(), 1u);
  EXPECT_EQ(pmt::Only(WM_BUTTON1CLICK).size(), 1u);  // the first press only
  pmt::Log().clear();
  ASSERT_TRUE(pmtest::TdClick(client, 30, 40, true, true));
  pmt::Idle();
  EXPECT_EQ(pmt::Only(WM_BUTTON2DBLCLK).size(), 1u);
}

TEST_F(Frame, ScrollBarsReportAndMoveOnlyWhenToldTo) {
  HWND vbar = WinWindowFromID(frame, FID_VERTSCROLL);
  HWND hbar = WinWindowFromID(frame, FID_HORZSCROLL);
  // The thumb shows 10 units of 60, which leaves positions 0 to 60 - 10 = 50, the range set on the
  // next line. The two calls have to agree in this way.
  WinSendMsg(vbar, SBM_SETTHUMBSIZE, MPFROM2SHORT(10, 60), nullptr);
  WinSendMsg(vbar, SBM_SETSCROLLBAR, MPFROMSHORT(5), MPFROM2SHORT(0, 50));
  LONG first, last, visible, total;
  pmtest::TdScrollBarRange(vbar, &first, &last, &visible, &total);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 50);
  EXPECT_EQ(visible, 10);
  EXPECT_EQ(total, 60);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(vbar, SBM_QUERYPOS, nullptr, nullptr)), 5);

  ASSERT_TRUE(pmtest::TdScrollBarAction(vbar, SB_LINEDOWN));
  pmt::Idle();
  std::vector<pmt::Seen> scrolls = pmt::Only(WM_VSCROLL);
  // Further messages, such as SB_ENDSCROLL, are allowed after the first, so only a minimum is
  // asked for.
  ASSERT_GE(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].mp1 & 0xFFFF, FID_VERTSCROLL);
  EXPECT_EQ(scrolls[0].mp2 >> 16, SB_LINEDOWN);
  EXPECT_EQ(pmtest::TdScrollBarPos(vbar), 5);  // the program moves it, not the click
  WinPostMsg(vbar, SBM_SETPOS, MPFROMSHORT(6), nullptr);
  pmt::Idle();
  EXPECT_EQ(pmtest::TdScrollBarPos(vbar), 6);

  // A drag tracks without scrolling and reports the position once, on release.
  pmt::Log().clear();
  // The thumb passes 10 and 20 and is let go at 40, so the one SB_SLIDERPOSITION must carry 40 in
  // the low half of mp2.
  ASSERT_TRUE(pmtest::TdScrollBarDrag(vbar, {10, 20, 40}));
  pmt::Idle();
  std::vector<USHORT> commands;
  for (const pmt::Seen &s : pmt::Only(WM_VSCROLL)) commands.push_back(static_cast<USHORT>(s.mp2 >> 16));
  std::vector<pmt::Seen> all = pmt::Only(WM_VSCROLL);
  int positions = 0;
  for (const pmt::Seen &s : all)
    if ((s.mp2 >> 16) == SB_SLIDERPOSITION) {
      ++positions;
      EXPECT_EQ(s.mp2 & 0xFFFF, 40u);
    } else {
      EXPECT_TRUE((s.mp2 >> 16) == SB_SLIDERTRACK || (s.mp2 >> 16) == SB_ENDSCROLL);
    }
  EXPECT_EQ(positions, 1);

  pmt::Log().clear();
  WinSendMsg(hbar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 30));
  ASSERT_TRUE(pmtest::TdScrollBarAction(hbar, SB_PAGERIGHT));
  pmt::Idle();
  std::vector<pmt::Seen> h = pmt::Only(WM_HSCROLL);
  ASSERT_GE(h.size(), 1u);
  EXPECT_EQ(h[0].mp1 & 0xFFFF, FID_HORZSCROLL);
  EXPECT_EQ(h[0].mp2 >> 16, SB_PAGERIGHT);
  // A range that ends before it starts (a node shorter than the window) has nothing to drag.
  WinSendMsg(vbar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, static_cast<USHORT>(-5)));
  EXPECT_FALSE(WinIsWindowEnabled(vbar));
}

TEST_F(Frame, CloseBoxAsksTheClientUnlessTheFrameIsDisabled) {
  ASSERT_TRUE(pmtest::TdCloseFrame(frame));
  pmt::Idle();
  EXPECT_EQ(pmt::Only(WM_CLOSE).size(), 1u);
  // WM_CLOSE is a request: the frame still exists afterwards, and destroying it is left to whoever
  // handles the message.
  EXPECT_TRUE(WinIsWindow(pmt::gHab, frame));
  // Under a modal dialog the owner is disabled: its close box does nothing.
  pmt::Log().clear();
  WinEnableWindow(frame, FALSE);
  pmtest::TdCloseFrame(frame);
  pmt::Idle();
  EXPECT_TRUE(pmt::Only(WM_CLOSE).empty());
  WinEnableWindow(frame, TRUE);
}

// A box with one button, owned by the frame; while it is up, Held runs the inputs.
const DLGITEMDEF kHoldItems[] = {{DLGC_DEFPUSHBUTTON, DID_OK, "OK", 4, 4, 40, 14, WS_TABSTOP, nullptr}};
// 77 is the id WinDlgBox is given below, and the final 1 is the number of rows in kHoldItems; both
// must be kept in step by hand.
const DLGTEMPLATEDEF kHold = {77, "Held", 0, 0, 60, 24, 0, kHoldItems, 1};
constexpr ULONG kRunHeld = WM_USER + 40;
// Has to be set before the dialog runs, since HoldDlg calls it unchecked and an empty
// std::function throws.
std::function<void()> gWhileHeld;

// The inputs are posted from WM_INITDLG, not run there, so they happen once the dialog's message
// loop is turning and its owner is disabled. WM_INITDLG itself still goes on to the default
// procedure.
MRESULT EXPENTRY HoldDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) WinPostMsg(hwnd, kRunHeld, nullptr, nullptr);
  if (msg == kRunHeld) {
    gWhileHeld();
    return nullptr;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Each input is tried twice: under the dialog its message must not reach the client, and after the
// dialog the same input must. The second half proves that the first did not pass merely because
// the input never works.
TEST_F(Frame, UnderAModalDialogTheOwnerTakesNoInputAndTakesItAgainAfter) {
  ASSERT_TRUE(PmRegisterDialog(&kHold));
  HWND vbar = WinWindowFromID(frame, FID_VERTSCROLL);
  // The bar needs a real range, as an empty one would disable it and hide what the dialog does.
  WinSendMsg(vbar, SBM_SETSCROLLBAR, MPFROMSHORT(5), MPFROM2SHORT(0, 50));
  struct Case {
    const char *what;
    std::function<bool()> input;  // false: refused at once
    ULONG msg;                    // what the client sees when the input is taken
  };
  const Case cases[] = {
      {"click", [&] { return pmtest::TdClick(client, 5, 7); }, WM_BUTTON1CLICK},
      {"key", [&] { return pmtest::TdKey(frame, "a"); }, WM_CHAR},
      {"help key", [&] { return pmtest::TdKey(frame, "F1"); }, WM_HELP},
      {"accelerator", [&] { return pmtest::TdKey(frame, "Alt+X"); }, WM_COMMAND},
      {"menu", [&] { return pmtest::TdMenu(frame, 20014); }, WM_COMMAND},
      {"menu bar key", [&] { return pmtest::TdKey(frame, "F10"); }, WM_INITMENU},
      {"wheel", [&] { return pmtest::TdWheelCell(client, 1, 1, 120); }, WM_MOUSEWHEEL},
      {"scroll bar", [&] { return pmtest::TdScrollBarAction(vbar, SB_LINEDOWN); }, WM_VSCROLL},
      {"close box", [&] { return pmtest::TdCloseFrame(frame); }, WM_CLOSE},
  };
  for (const Case &c : cases) {
    // Both start as true so that the checks below fail if the held code never runs.
    bool enabledWhileUp = true, clientEnabledWhileUp = true;
    gWhileHeld = [&] {
      enabledWhileUp = WinIsWindowEnabled(frame) != FALSE;
      clientEnabledWhileUp = WinIsWindowEnabled(client) != FALSE;
      // The result is ignored because an input may be refused at once or dropped later; the log
      // decides.
      c.input();
    };
    pmt::Log().clear();
    // The answer is arranged beforehand, since WinDlgBox does not return until the dialog is
    // dismissed.
    pmtest::TdAnswerPress(DID_OK);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, HoldDlg, 0, 77, nullptr), DID_OK) << c.what;
    // Running the queue after the dialog has gone also catches input that was merely held back and
    // delivered late.
    pmt::Idle();
    EXPECT_FALSE(enabledWhileUp) << c.what;
    EXPECT_FALSE(clientEnabledWhileUp) << c.what;
    EXPECT_TRUE(pmt::Only(c.msg).empty()) << c.what;
    EXPECT_TRUE(pmtest::TdShown().back().ownerDisabled) << c.what;

    EXPECT_TRUE(WinIsWindowEnabled(frame)) << c.what;
    EXPECT_TRUE(WinIsWindowEnabled(client)) << c.what;
    pmt::Log().clear();
    EXPECT_TRUE(c.input()) << c.what;
    pmt::Idle();
    EXPECT_FALSE(pmt::Only(c.msg).empty()) << c.what;
    // An open menu bar would take the input of the next case.
    if (c.msg == WM_INITMENU) {  // leave the menu bar again
      pmtest::TdKey(frame, "Esc");
      pmtest::TdKey(frame, "Esc");
    }
    pmt::Idle();
  }
  // The stored lambda refers to locals of the loop that no longer exist, so it must not outlive
  // the test.
  gWhileHeld = nullptr;
}

TEST_F(Frame, ResizingTheFrameSendsTheClientItsNewSize) {
  ASSERT_TRUE(pmtest::TdResizeClient(frame, 632, 294));
  pmt::Idle();
  std::vector<pmt::Seen> sizes = pmt::Only(WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].mp1, (300u << 16) | 400u);  // old size
  EXPECT_EQ(sizes[0].mp2, (294u << 16) | 632u);  // new size
  // The size the frame needs for a client of that size, title bar and borders aside.
  RECTL r{0, 0, 632, 294};
  // FALSE asks for the frame rectangle that fits a given client rectangle. Height grows by the
  // menu bar and the horizontal scroll bar, width by the vertical scroll bar.
  ASSERT_TRUE(WinCalcFrameRect(frame, &r, FALSE));
  LONG height = 294 + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) + WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
  EXPECT_EQ(r.yTop - r.yBottom, height);
  EXPECT_EQ(r.xRight - r.xLeft, 632 + WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL));
}

TEST(FrameResources, MalformedTablesAreRefused) {
  // The item names parent 99, which has no row in the table, so the whole menu is refused.
  const MENUITEMDEF orphan[] = {{1, 99, "~Orphan", nullptr, 0}};
  const MENUDEF bad = {7, orphan, 1};
  EXPECT_FALSE(PmRegisterMenu(&bad));
  EXPECT_FALSE(PmRegisterMenu(nullptr));
  EXPECT_FALSE(PmRegisterDialog(nullptr));
  // A frame that asks for a menu that was never registered is not made.
  HWND client = 0;
  EXPECT_EQ(pmt::MakeFrame(FCF_MENU, &client, 4242), 0u);
}

}  // namespace
