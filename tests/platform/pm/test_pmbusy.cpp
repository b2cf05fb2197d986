// A queue that never empties: a window that keeps re-posting to itself must not keep the
// reader's Close, Esc or Cancel from their windows. The reader's action arrives through Qt
// while the flood runs; it must be handled within a bounded number of flood messages, while
// the flood still goes on (before the change it came only after the flood had ended).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pmtestenv.h"

namespace {

constexpr ULONG kFlood = WM_USER + 30;
constexpr ULONG kInputAt = 1000;    // the flood message at which the reader acts
constexpr ULONG kStop = 200000;     // the flood ends here at the latest
constexpr ULONG kAfter = 100;       // and this many messages after the action was handled
constexpr ULONG kBound = 200;       // the action is handled within this many messages

struct Flood {
  ULONG count = 0;
  ULONG handledAt = 0;              // flood count when the action reached its window
  std::function<void()> input;      // the reader's action, delivered through Qt
};
Flood *gFlood = nullptr;

MRESULT EXPENTRY FloodProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CLOSE && gFlood) {
    gFlood->handledAt = gFlood->count;
    return nullptr;
  }
  if (msg != kFlood || !gFlood) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  ULONG n = ++gFlood->count;
  if (n == kInputAt) pmtest::TdFromQt(gFlood->input);
  bool stop = n >= kStop || (gFlood->handledAt && n >= gFlood->handledAt + kAfter);
  WinPostMsg(stop ? NULLHANDLE : hwnd, stop ? WM_QUIT : kFlood, nullptr, nullptr);
  return nullptr;
}

// The program's own loop, until the flood has ended.
void RunUntilQuit() {
  QMSG qmsg;
  while (WinGetMsg(pmt::gHab, &qmsg, 0, 0, 0)) WinDispatchMsg(pmt::gHab, &qmsg);
}

class Busy : public ::testing::Test {
 protected:
  void SetUp() override {
    gFlood = &flood;
    ASSERT_TRUE(WinRegisterClass(pmt::gHab, "Flooder", FloodProc, 0, 0));
  }
  void TearDown() override { gFlood = nullptr; }
  void ExpectHandledWhileFlooding() {
    ASSERT_NE(flood.handledAt, 0u) << "the action never reached its window";
    EXPECT_LE(flood.handledAt, kInputAt + kBound) << "handled only at flood message " << flood.handledAt;
    EXPECT_LT(flood.count, kStop);
  }
  Flood flood;
};

TEST_F(Busy, CloseBoxReachesAWindowThatFloodsItsOwnQueue) {
  FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU, 0, 0};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 1, &fcd, nullptr);
  HWND client = WinCreateWindow(frame, "Flooder", nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
  ASSERT_NE(client, 0u);
  flood.input = [frame] { pmtest::TdCloseFrame(frame); };
  WinPostMsg(client, kFlood, nullptr, nullptr);
  RunUntilQuit();
  ExpectHandledWhileFlooding();
  WinDestroyWindow(frame);
}

// A modal dialog over a busy queue: each way the reader ends it gets through.
const DLGITEMDEF kItems[] = {
    {DLGC_ENTRYFIELD, 501, "", 4, 20, 60, 8, 0, nullptr},
    {DLGC_PUSHBUTTON, DID_OK, "Ok", 4, 4, 40, 14, WS_TABSTOP | BS_DEFAULT, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 50, 4, 40, 14, WS_TABSTOP, nullptr},
};
const DLGTEMPLATEDEF kBusyDialog = {530, "Busy", 0, 0, 134, 44, 0, kItems, 3};

HWND gFloodWindow = 0;
std::function<void(HWND)> gDialogInput;

MRESULT EXPENTRY BusyDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      gFlood->input = [hwnd] { gDialogInput(hwnd); };
      WinPostMsg(gFloodWindow, kFlood, nullptr, nullptr);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      gFlood->handledAt = gFlood->count;
      WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

TEST_F(Busy, EscCancelAndCloseEndADialogWhileAnotherWindowFloods) {
  ASSERT_TRUE(PmRegisterDialog(&kBusyDialog));
  gFloodWindow = WinCreateWindow(HWND_DESKTOP, "Flooder", nullptr, 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(gFloodWindow, 0u);
  struct Case {
    const char *name;
    std::function<void(HWND)> input;
  };
  const Case cases[] = {
      {"Esc", [](HWND dlg) { pmtest::TdKey(dlg, "Esc"); }},
      {"Cancel button", [](HWND dlg) { pmtest::TdClickButton(dlg, DID_CANCEL); }},
      {"close box", [](HWND dlg) { pmtest::TdCloseFrame(dlg); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    flood = Flood{};
    gDialogInput = c.input;
    pmtest::TdQueueAnswer({});  // the reader answers through Qt, not the script
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, BusyDlg, 0, 530, nullptr), ULONG{DID_CANCEL});
    RunUntilQuit();
    ExpectHandledWhileFlooding();
  }
  WinDestroyWindow(gFloodWindow);
}

}  // namespace
