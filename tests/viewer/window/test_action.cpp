// Action strings: which messages each code posts, and how the string is read.
#include <gtest/gtest.h>

#include <vector>

#include "viewer/window/menuids.h"
#include "viewer/window/nodemessages.h"
#include "viewertest.h"

namespace {

// Checks Action by giving it a string and a window that records what arrives. RunAction empties
// the shared list Received, lets the queue drain so that RecordProc fills the list, and returns a
// copy. The tests compare that copy, in order and by exact parameters, with values built by Key,
// Scroll and Command.
struct Posted {
  ULONG msg;
  ULONG mp1;
  ULONG mp2;
  bool operator==(const Posted &o) const { return msg == o.msg && mp1 == o.mp1 && mp2 == o.mp2; }
};

std::vector<Posted> Received;

MRESULT EXPENTRY RecordProc(HWND, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Messages of the window's own life and drawing are left out, since they would upset the exact
  // counts.
  if (msg != WM_CREATE && msg != WM_PAINT && msg != WM_SIZE && msg != WM_DESTROY)
    Received.push_back({msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
  return 0;
}

std::vector<Posted> RunAction(const char *pAction) {
  qvt::StartLayer();
  // One window serves every call, so its class is registered only once.
  static HWND hwnd = 0;
  if (!hwnd) {
    WinRegisterClass(hab, "QvRecord", RecordProc, 0, 4);
    hwnd = WinCreateWindow(HWND_DESKTOP, "QvRecord", nullptr, 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  }
  // Drains what is still queued before the list is cleared; otherwise leftovers would count as
  // this action's messages.
  qvt::Idle();
  Received.clear();
  Action(pAction, hwnd);
  qvt::Idle();
  return Received;
}

// The key code sits in the upper half of mp2: code 5 would give 0x50000.
Posted Key(USHORT vk) { return {WM_CHAR, KC_VIRTUALKEY, static_cast<ULONG>(vk) << 16}; }
Posted Scroll(USHORT sb) { return {WM_VSCROLL, 0, static_cast<ULONG>(sb) << 16}; }
Posted Command(USHORT id) { return {WM_COMMAND, id, 0}; }

TEST(Action, EveryCodePostsItsMessage) {
  struct Case {
    const char *code;
    Posted posted;
  } cases[] = {
      {"cr", Key(VK_RIGHT)},       {"cl", Key(VK_LEFT)},         {"cu", Key(VK_UP)},
      {"cd", Key(VK_DOWN)},        {"ex", Key(VK_ENTER)},        {"su", Scroll(SB_LINEUP)},
      {"sd", Scroll(SB_LINEDOWN)}, {"pu", Scroll(SB_PAGEUP)},    {"pd", Scroll(SB_PAGEDOWN)},
      {"pv", {WM_BUTTON2DBLCLK, 0, 0}}, {"tp", Command(IDM_TOP)}, {"bt", Command(IDM_BOTTOM)},
      {"fi", Command(IDM_FIRST)},  {"qu", {WM_CLOSE, 0, 0}},
  };
  for (const Case &c : cases) {
    std::vector<Posted> got = RunAction(c.code);
    // Must stop the test here, as got[0] does not exist in an empty list.
    ASSERT_EQ(got.size(), 1u) << c.code;
    EXPECT_EQ(got[0], c.posted) << c.code;
  }
}

TEST(Action, ListsAreReadInOrderWithoutRegardToCase) {
  std::vector<Posted> want = {Key(VK_DOWN), Scroll(SB_PAGEDOWN), Command(IDM_TOP)};
  EXPECT_EQ(RunAction("cd,pd,tp"), want);
  EXPECT_EQ(RunAction("CD,Pd,tP"), want);
  EXPECT_EQ(RunAction("cd,cd,pd"), (std::vector<Posted>{Key(VK_DOWN), Key(VK_DOWN), Scroll(SB_PAGEDOWN)}));
}

TEST(Action, BlanksCountOnlyAtTheStart) {
  // The blank after the comma spoils the second item, so one Down arrives, not two.
  EXPECT_EQ(RunAction(" cd, cd"), std::vector<Posted>{Key(VK_DOWN)});
  EXPECT_EQ(RunAction("   pv"), (std::vector<Posted>{{WM_BUTTON2DBLCLK, 0, 0}}));
}

TEST(Action, ShortUnknownAndEmptyItemsPostNothing) {
  // A comma right after the e is enough for Enter, yet a lone e posts nothing.
  EXPECT_EQ(RunAction("e,"), std::vector<Posted>{Key(VK_ENTER)});
  EXPECT_TRUE(RunAction("e").empty());
  EXPECT_TRUE(RunAction("").empty());
  EXPECT_TRUE(RunAction("zz,x1,c").empty());
  EXPECT_EQ(RunAction("cd,,sd"), (std::vector<Posted>{Key(VK_DOWN), Scroll(SB_LINEDOWN)}));
  // Letters after the first two are passed over up to the comma.
  EXPECT_EQ(RunAction("cdxyz,sdq"), (std::vector<Posted>{Key(VK_DOWN), Scroll(SB_LINEDOWN)}));
  // Passes if the call merely returns.
  Action(nullptr, 0);
}

}  // namespace
