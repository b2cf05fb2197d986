// The features driven by a script in the language QV_SCRIPT reads: menu commands, keys and
// dialog answers, checked through the state lines a scripted run writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/viewer/window/viewertest.h"
#include "viewer/window/viewerstate.h"

namespace {

using ::testing::Contains;
using ::testing::StartsWith;

// Runs the steps in a message loop of the program's kind, which ends when the script has.
std::vector<std::string> RunScript(const std::string &Script) {
  pmtest::TdRunScriptText(Script);
  QMSG Msg = {};
  while (WinGetMsg(hab, &Msg, 0, 0, 0))
    WinDispatchMsg(hab, &Msg);
  EXPECT_FALSE(pmtest::TdScriptRunning());
  return pmtest::TdStateLines();
}

class Scripted : public ::testing::Test {
 protected:
  void SetUp() override {
    V = qvt::OpenViewer();
    InstallViewerStateHook();
    V.FixedGrid(19, 80);
    qvt::NodeParts Parts;
    Parts.Name = Parts.Title = "Words";
    for (int i = 0; i < 60; i++)
      Parts.Lines.push_back(i == 40 ? "a line with beta in it" : "line " + std::to_string(i));
    qvt::NodeParts Next = Parts;
    Next.Name = Next.Title = "Later";
    V.Show(qvt::MakeNode(Parts));
    V.Show(qvt::MakeNode(Next));
    pmtest::TdClearShown();
  }
  void TearDown() override {
    for (HWND hwndFrame : pmtest::TdFrames())
      if (hwndFrame != V.hwndFrame)
        WinSendMsg(WinWindowFromID(hwndFrame, FID_CLIENT), WM_CLOSE, 0, 0);
    V.Close();
  }
  qvt::Viewer V;
};

TEST_F(Scripted, SearchThenNextByMenuAndKeys) {
  std::vector<std::string> S = RunScript(
      "answer type 202 BETA\n"
      "answer press 1\n"
      "menu 20061\n"
      "state s1\n"
      "key Alt+N\n"
      "state s2\n");
  EXPECT_THAT(S, Contains("search 40 12 BETA"));
  EXPECT_THAT(S, Contains("top 40 0"));
  EXPECT_THAT(S, Contains("messagebox 1 text Search Argument Not Found\\nBETA"));
}

TEST_F(Scripted, ListReturnToAndCopyForward) {
  std::vector<std::string> S = RunScript(
      "answer choose 360 0\n"
      "answer press 380\n"
      "menu 20021\n");
  EXPECT_THAT(S, Contains("node Later"));  // the first item is not copied
  S = RunScript(
      "answer choose 360 0\n"
      "answer press 370\n"
      "menu 20021\n");
  EXPECT_THAT(S, Contains("node Words"));
  EXPECT_THAT(S, Contains("back 0"));
}

TEST_F(Scripted, CloneAndFonts) {
  std::vector<std::string> S = RunScript(
      "menu 20051\n"
      "answer check 601\n"
      "answer press 1\n"
      "menu 20031\n");
  EXPECT_THAT(S, Contains("window 2 title Quorvane/PM - Later"));
  EXPECT_THAT(S, Contains("node Later").Times(2));
  EXPECT_THAT(S, Contains(StartsWith("font auto ")).Times(1));  // only the clone, the active window
  EXPECT_THAT(S, Contains("dialog 1 id 600 title Font Selection"));
}

}  // namespace
