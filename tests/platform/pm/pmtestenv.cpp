// pmtestenv.cpp - the shared set-up of the window-system tests.
#include "pmtestenv.h"

#include <gtest/gtest.h>

namespace pmt {

HAB gHab = 0;
HMQ gHmq = 0;

namespace {

// A logged message is answered with 0 and goes no further, so a recorder shows no default reaction
// to it; only WM_PAINT reaches WinDefWindowProc.
MRESULT EXPENTRY RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  Log().push_back(Seen{hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
  return nullptr;
}

class LayerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The order matters: the queue is created on the anchor block, and a failed ASSERT leaves
    // SetUp before the later steps run.
    gHab = WinInitialize(0);
    ASSERT_NE(gHab, 0u);
    gHmq = WinCreateMsgQueue(gHab, 0);
    ASSERT_NE(gHmq, 0u);
    ASSERT_TRUE(WinRegisterClass(gHab, "PmtRecorder", RecorderProc, CS_SIZEREDRAW, 8));
    pmtest::TdActivate();
  }
};

// Registered during static initialisation, so it is in place before the tests run; gtest owns and
// deletes the object.
const auto *gEnvironment = ::testing::AddGlobalTestEnvironment(new LayerEnvironment);

}  // namespace

std::vector<Seen> &Log() {
  static std::vector<Seen> log;
  return log;
}

std::vector<Seen> Only(ULONG msg) {
  std::vector<Seen> out;
  for (const Seen &s : Log()) {
    if (s.msg != msg) continue;
    // The virtual key is the upper half of mp2: 0x00090041 gives 9.
    USHORT vk = static_cast<USHORT>(s.mp2 >> 16);
    if (msg == WM_CHAR && (vk == VK_SHIFT || vk == VK_CTRL || vk == VK_ALT)) continue;
    out.push_back(s);
  }
  return out;
}

HWND MakeRecorder(LONG cx, LONG cy) {
  return WinCreateWindow(HWND_DESKTOP, "PmtRecorder", "recorder", 0, 0, 0, cx, cy, 0, HWND_TOP, 1, nullptr,
                         nullptr);
}

HWND MakeFrame(ULONG flags, HWND *phwndClient, ULONG idResources) {
  FRAMECDATA fcd{sizeof(FRAMECDATA), flags, 0, static_cast<USHORT>(idResources)};
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, idResources, &fcd,
                               nullptr);
  // On this path *phwndClient is left unwritten, so callers check the frame before they use the
  // client.
  if (!frame) return 0;
  *phwndClient = WinCreateWindow(frame, "PmtRecorder", nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, FID_CLIENT,
                                 nullptr, nullptr);
  return frame;
}

void Idle() { EXPECT_TRUE(pmtest::TdRunUntilIdle()); }

}  // namespace pmt
