// The features driven by a script in the language QV_SCRIPT reads: menu commands, keys and
// dialog answers, checked through the state lines a scripted run writes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/viewer/window/viewertest.h"
#include "viewer/window/viewerstate.h"

namespace {

// Runs the steps in a message loop of the program's kind, which ends when the script has.
std::vector<std::string> RunScript(const std::string &Script) {
  pmtest::TdRunScriptText(Script);
  QMSG Msg = {};
  while (WinGetMsg(hab, &Msg, 0, 0, 0))
    WinDispatchMsg(hab, &Msg);
  EXPECT_FALSE(pmtest::TdScriptRunning());
  return pmtest::TdStateLines();
}

bool Has(const std::vector<std::string> &Lines, const std::string &Line) {
  for (const std::string &l : Lines)
    if (l == Line)
      return true;
  return false;
}

std::string Dump(const std::vector<std::string> &Lines) {
  std::string s;
  for (const std::string &l : Lines)
    s += l + "\n";
  return s;
}

class Scripted : public ::testing::Test {
 protected:
  void SetUp() override {
    V = qvt::OpenViewer();
    InstallViewerStateHook();
    V.FixedGrid(19, 80);
    qvt::NodeSpec Spec;
    Spec.Name = Spec.Title = "Words";
    for (int i = 0; i < 60; i++)
      Spec.Lines.push_back(i == 40 ? "a line with beta in it" : "line " + std::to_string(i));
    qvt::NodeSpec Next = Spec;
    Next.Name = Next.Title = "Later";
    V.Show(qvt::MakeNode(Spec));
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
  EXPECT_TRUE(Has(S, "search 40 12 BETA")) << Dump(S);
  EXPECT_TRUE(Has(S, "top 40 0")) << Dump(S);
  EXPECT_TRUE(Has(S, "messagebox 1 text Search Argument Not Found\\nBETA")) << Dump(S);
}

TEST_F(Scripted, ListReturnToAndCopyForward) {
  std::vector<std::string> S = RunScript(
      "answer choose 360 0\n"
      "answer press 380\n"
      "menu 20021\n");
  EXPECT_TRUE(Has(S, "node Later")) << Dump(S);  // the first item is not copied
  S = RunScript(
      "answer choose 360 0\n"
      "answer press 370\n"
      "menu 20021\n");
  EXPECT_TRUE(Has(S, "node Words")) << Dump(S);
  EXPECT_TRUE(Has(S, "back 0")) << Dump(S);
}

TEST_F(Scripted, CloneAndFonts) {
  std::vector<std::string> S = RunScript(
      "menu 20051\n"
      "answer check 601\n"
      "answer press 1\n"
      "menu 20031\n");
  EXPECT_TRUE(Has(S, "window 2 title Quorvane/PM - Later")) << Dump(S);
  int Laters = 0, Autos = 0;
  for (const std::string &l : S) {
    Laters += l == "node Later";
    Autos += l.rfind("font auto ", 0) == 0;
  }
  EXPECT_EQ(Laters, 2) << Dump(S);
  EXPECT_EQ(Autos, 1) << Dump(S);  // the font changed in the clone, the active window, only
  EXPECT_TRUE(Has(S, "dialog 1 id 600 title Font Selection")) << Dump(S);
}

}  // namespace
