// Print All from headless viewer windows: the dialog, its thread, Cancel and the one-walk rule.
// The suite's name ends in "Threads", so it also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "printfix.h"
#include "tests/viewer/window/viewertest.h"
#include "viewer/print/printall.h"
#include "viewer/print/printdest.h"
#include "viewer/print/printids.h"
#include "viewer/window/menuids.h"

namespace {

using qvpt::CrLf;
using qvpt::TitleLine;

// MakeNode ties every node to test.txt in the viewer's scratch folder: the walk reads that file.
const std::string &DocPath() {
  static const std::string Path = qvt::TempDir() + "test.txt";
  return Path;
}

void WriteCycleDoc() {
  qvpt::WriteCrLf(DocPath(), {
      ";start(One)", "One: ~Two~ ~Three~", ";end(One)",
      ";start(Two)", "Two: ~Four~ ~ONE~", ";end(Two)",
      ";start(Three)", "Three", ";end(Three)",
      ";start(Four)", "Four: ~two~", ";end(Four)",
  });
}

std::string CycleExpected() {
  return TitleLine("One", 77) + CrLf({"One: Two Three"}) + TitleLine("Two", 77) +
         CrLf({"Two: Four ONE"}) + TitleLine("Four", 77) + CrLf({"Four: two"}) +
         TitleLine("Three", 77) + CrLf({"Three"});
}

// A chain of Count nodes N0 -> N1 -> ...; Chunk(i) is what Print All writes for node i.
std::string ChainChunk(int i) {
  return TitleLine("N" + std::to_string(i), 77) +
         CrLf({"Node " + std::to_string(i) + " N" + std::to_string(i + 1)});
}

void WriteChainDoc(int Count) {
  std::vector<std::string> Lines;
  for (int i = 0; i < Count; i++) {
    const std::string Name = "N" + std::to_string(i);
    Lines.push_back(";start(" + Name + ")");
    Lines.push_back("Node " + std::to_string(i) + " ~N" + std::to_string(i + 1) + "~");
    Lines.push_back(";end(" + Name + ")");
  }
  qvpt::WriteCrLf(DocPath(), Lines);
}

qvt::NodeParts ShownNode(const std::string &Name) {
  qvt::NodeParts S;
  S.Name = Name;
  S.Title = Name;
  S.Lines = {"as shown"};
  return S;
}

void PrintToFile(const std::string &Path) {
  PSM.PrintDest = FILEDEST;
  snprintf(PSM.FileName, sizeof(PSM.FileName), "%s", Path.c_str());
  SetPrintDestStr(FILEDEST, PSM.FileName);
}

std::vector<pmtest::ShownBox> BoxesShown(bool MessageBoxes, ULONG DialogId = 0) {
  std::vector<pmtest::ShownBox> Boxes;
  for (const auto &B : pmtest::TdShown())
    if (B.isMessageBox == MessageBoxes && (MessageBoxes || B.dialogId == DialogId))
      Boxes.push_back(B);
  return Boxes;
}

void KeepNextDialogOpen() { pmtest::TdQueueAnswer({}); }

// The walk's counts: one on its way at a time, a new one once the dialog has shown it and
// PrintCountEveryMs have passed, so that a fast walk neither floods the window's queue nor
// keeps the window repainting; the last count goes whatever the pace.
TEST(PrintAllThreads, CountsArePostedOneAtATimeAndPaced) {
  constexpr ULONG Gap = PrintCountEveryMs;
  PrintCountPace Pace;
  const struct {
    ULONG Ms;
    bool Shown;  // the dialog shows the count on its way before this step
    bool Due;
  } Steps[] = {
      {1000, false, true},              // the first count goes at once
      {1001, false, false},             // it is still on its way
      {1000 + 10 * Gap, false, false},  // however long it takes, no second one piles up
      {1001 + 10 * Gap, true, true},    // shown, and the gap has passed: the next goes
      {1002 + 10 * Gap, true, false},   // shown at once, but too soon after it
      {1000 + 11 * Gap, false, false},
      {1001 + 11 * Gap, false, true},   // the gap has passed
  };
  for (const auto &Step : Steps) {
    if (Step.Shown)
      PrintCountShown(&Pace);
    EXPECT_EQ(PrintCountDue(&Pace, Step.Ms), Step.Due) << Step.Ms;
  }
  PrintCountForced(&Pace, 1002 + 11 * Gap);  // the last count, on its way at once
  EXPECT_TRUE(Pace.Waiting);
  PrintCountShown(&Pace);
  EXPECT_FALSE(PrintCountDue(&Pace, 1003 + 11 * Gap));
  PrintCountRestart(&Pace);  // a new walk's first count goes at once
  EXPECT_TRUE(PrintCountDue(&Pace, 1003 + 11 * Gap));
}

TEST(PrintAllThreads, WholeTreeReplacesTheFileAndTheDialogClosesItself) {
  qvt::Viewer V = qvt::OpenViewer();
  WriteCycleDoc();
  const std::string Out = qvt::TempDir() + "all.prn";
  qvpt::WriteBytes(Out, std::string(5000, '#'));
  PrintToFile(Out);
  V.Show(qvt::MakeNode(ShownNode("One")));
  pmtest::TdClearShown();
  KeepNextDialogOpen();
  V.Command(IDM_PRINTALL);
  EXPECT_EQ(qvpt::ReadBytes(Out), CycleExpected());
  const auto Dialogs = BoxesShown(false, IDD_PRINTALL);
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_EQ(Dialogs[0].caption, "Quorvane/PM: Printing Tree");
  EXPECT_EQ(Dialogs[0].result, DID_CANCEL);
  EXPECT_TRUE(Dialogs[0].ownerDisabled);
  EXPECT_TRUE(BoxesShown(true).empty());
  EXPECT_FALSE(PrintAll);
  V.Close();
}

TEST(PrintAllThreads, CancelStopsALongWalkAfterAWholeNode) {
  // Long enough that the walk is still running when the dialog shows and Cancel is pressed.
  constexpr int Count = 40000;
  qvt::Viewer V = qvt::OpenViewer();
  WriteChainDoc(Count);
  const std::string Out = qvt::TempDir() + "cancel.prn";
  PrintToFile(Out);
  V.Show(qvt::MakeNode(ShownNode("N0")));
  pmtest::TdAnswerPress(DID_CANCEL);
  V.Command(IDM_PRINTALL);
  const std::string Got = qvpt::ReadBytes(Out);
  std::string Prefix;
  int Whole = 0;
  while (Prefix.size() < Got.size() && Whole < Count)
    Prefix += ChainChunk(Whole++);
  EXPECT_EQ(Got, Prefix) << "the output does not end after a whole node";
  EXPECT_LT(Whole, Count) << "the walk was not stopped";
  EXPECT_FALSE(PrintAll);
  V.Close();
}

// Each walk's thread takes down its queue after the dialog has gone: run back to back, no
// walk may overlap the next one's dialog or the windows closing after it.
TEST(PrintAllThreads, ManyWalksBackToBack) {
  constexpr int Runs = 1000;
  qvt::Viewer V = qvt::OpenViewer();
  WriteCycleDoc();
  const std::string Out = qvt::TempDir() + "again.prn";
  PrintToFile(Out);
  V.Show(qvt::MakeNode(ShownNode("One")));
  pmtest::TdResizeClient(V.hwndFrame, 60, 40);  // a small window repaints quickly
  for (int i = 0; i < Runs && !HasFailure(); i++) {
    KeepNextDialogOpen();
    V.Command(IDM_PRINTALL);
    ASSERT_EQ(qvpt::ReadBytes(Out), CycleExpected()) << "run " << i;
  }
  EXPECT_FALSE(PrintAll);
  V.Close();
}

TEST(PrintAllThreads, SecondPrintAllWhileOneRunsIsIgnored) {
  qvt::Viewer V1 = qvt::OpenViewer();
  qvt::Viewer V2 = qvt::OpenViewer();
  WriteCycleDoc();
  const std::string Out = qvt::TempDir() + "port.prn";
  std::remove(Out.c_str());
  // A port fed to a command that lingers, so that the first walk is still running when the
  // second window's command arrives.
  const std::string Command = "|sh -c \"cat > " + Out + "; sleep 0.3\"";
  setenv("LPT2", Command.c_str(), 1);
  PSM.PrintDest = LPT2;
  SetPrintDestStr(LPT2, "");
  V1.Show(qvt::MakeNode(ShownNode("One")));
  V2.Show(qvt::MakeNode(ShownNode("Two")));
  pmtest::TdClearShown();
  KeepNextDialogOpen();
  WinPostMsg(V2.hwndClient, WM_COMMAND, MPFROMSHORT(IDM_PRINTALL), MPFROMSHORT(CMDSRC_OTHER));
  V1.Command(IDM_PRINTALL);
  unsetenv("LPT2");
  EXPECT_EQ(BoxesShown(false, IDD_PRINTALL).size(), 1u);
  // The second window's walk would have begun at Two.
  EXPECT_EQ(qvpt::ReadBytes(Out).substr(0, 79), TitleLine("Two", 77));
  EXPECT_EQ(qvpt::ReadBytes(Out).size(), CycleExpected().size());
  EXPECT_FALSE(PrintAll);
  V1.Close();
  V2.Close();
}

TEST(PrintAllThreads, OutputThatCannotOpenIsReportedWithoutAWalk) {
  qvt::Viewer V = qvt::OpenViewer();
  WriteCycleDoc();
  setenv("LPT4", "/nonexistent-qv-dir/all.prn", 1);
  PSM.PrintDest = LPT4;
  SetPrintDestStr(LPT4, "");
  V.Show(qvt::MakeNode(ShownNode("One")));
  pmtest::TdClearShown();
  KeepNextDialogOpen();
  V.Command(IDM_PRINTALL);
  unsetenv("LPT4");
  EXPECT_EQ(BoxesShown(false, IDD_PRINTALL).size(), 1u);
  const auto Boxes = BoxesShown(true);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_NE(Boxes[0].caption.find("Print All"), std::string::npos) << Boxes[0].caption;
  EXPECT_NE(Boxes[0].text.find("LPT4"), std::string::npos) << Boxes[0].text;
  EXPECT_NE(Boxes[0].text.find("/nonexistent-qv-dir/all.prn"), std::string::npos) << Boxes[0].text;
  V.Close();
}

}  // namespace
