// The node list and index dialogs: what they list, and what the window does with the choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/window/viewertest.h"
#include "viewer/features/featids.h"
#include "viewer/window/menuids.h"

namespace {

using pmtest::AnswerStep;
using pmtest::ShownBox;

// Runs the node list and index dialogs with queued answers and checks what they listed, which node
// is shown afterwards and what is left on the stack of earlier nodes. Tests build a history with
// ShowNode or WalkOneTwoThree, then call Run, which queues the steps before sending the command
// because the dialog runs inside it. Run returns the dialog as it was shown, while Shown() and
// Stack() read the window's state after it. Positions in Choose count from 0, those of GetElement
// from 1.
class Sections : public ::testing::Test {
 protected:
  // Idx1 and Idx2 are opened by name from the index dialog, not built with MakeNode like the other
  // nodes, so the file that defines them is written before the viewer opens.
  void SetUp() override {
    qvt::WriteFile("test.txt",
                   ";start(Idx1)\r\n;title() First index\r\nentries of one\r\n;end(Idx1)\r\n"
                   ";start(Idx2)\r\n;title() Second index\r\nentries of two\r\n;end(Idx2)\r\n");
    V = qvt::OpenViewer();
    pmtest::TdClearShown();
  }
  void TearDown() override {
    V.Close();
    pmtest::TdClearAnswers();
  }
  // A node given an Index adds a record to the window's index list when shown. With the default
  // empty name it adds none.
  void ShowNode(const std::string &Name, const std::string &Index = "") {
    qvt::NodeParts Parts;
    Parts.Name = Parts.Title = Name;
    Parts.Lines = {"text of " + Name};
    Parts.IndexTarget = Index;
    V.Show(qvt::MakeNode(Parts));
  }
  // One, Two, Three: Three shown, Two and One on the stack.
  void WalkOneTwoThree() {
    ShowNode("One");
    ShowNode("Two");
    ShowNode("Three");
  }
  std::vector<std::string> Stack() const {
    std::vector<std::string> Names;
    for (ULONG k = 1; k <= ListSize(V.pWinData->hNodeObjects); k++)
      Names.push_back(static_cast<NODEOBJECT *>(GetElement(V.pWinData->hNodeObjects, k))->FullNodeName);
    return Names;
  }
  std::string Shown() const { return V.Node() ? V.Node()->FullNodeName : "none"; }
  // Runs a list dialog with the steps as its answer; returns what it showed.
  ShownBox Run(USHORT usCmd, const std::vector<AnswerStep> &Steps) {
    // The checks below don't stop the test, so an empty ShownBox is returned when nothing was
    // shown, as back() on an empty vector is undefined.
    pmtest::TdQueueAnswer(Steps);
    V.Command(usCmd);
    EXPECT_EQ(pmtest::TdPendingAnswers(), 0u);
    EXPECT_FALSE(pmtest::TdShown().empty());
    return pmtest::TdShown().empty() ? ShownBox{} : pmtest::TdShown().back();
  }
  static std::vector<std::string> ItemsOf(const ShownBox &B, ULONG id) {
    for (const pmtest::ShownItem &I : B.items)
      if (I.id == id)
        return I.items;
    // The marker keeps a missing list apart from an empty one, so a check for an empty list fails
    // when the dialog has no such list.
    return {"<no list " + std::to_string(id) + ">"};
  }
  static AnswerStep Choose(ULONG id, LONG n) { return {AnswerStep::Choose, id, "", n}; }
  static AnswerStep Press(ULONG id) { return {AnswerStep::Press, id, "", 0}; }
  qvt::Viewer V;
};

TEST_F(Sections, TheListShowsTheStackMostRecentFirst) {
  WalkOneTwoThree();
  ShownBox B = Run(IDM_LIST, {Press(DID_CANCEL)});
  EXPECT_EQ(B.dialogId, IDD_NODELIST);
  EXPECT_EQ(B.caption, "Quorvane/PM: List of Nodes");
  EXPECT_EQ(ItemsOf(B, IDL_NODES), (std::vector<std::string>{"Two", "One"}));
  EXPECT_EQ(B.result, DID_CANCEL);
  EXPECT_EQ(Shown(), "Three");
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Two", "One"}));
}

// Item 1 is One. Going back to it also drops Two, which lay above it, and Three isn't stacked, so
// nothing is left on the stack.
TEST_F(Sections, ReturnToGoesBackToTheChosenNode) {
  WalkOneTwoThree();
  ShownBox B = Run(IDM_LIST, {Choose(IDL_NODES, 1), Press(IDB_RETURNTO)});
  EXPECT_EQ(B.result, IDB_RETURNTO);
  EXPECT_EQ(Shown(), "One");
  EXPECT_TRUE(Stack().empty());
  EXPECT_NE(V.Title().find("One"), std::string::npos);
}

// Copy forward treats the chosen node as newly visited: Three goes onto the stack, and One stays
// at its old place as well as being shown. The pointer comparison with element 3 proves that both
// are the same node, not a copy.
TEST_F(Sections, CopyForwardShowsTheNodeAgainAsANewStep) {
  WalkOneTwoThree();
  ShownBox B = Run(IDM_LIST, {Choose(IDL_NODES, 1), Press(IDB_COPYFORWARD)});
  EXPECT_EQ(B.result, IDB_COPYFORWARD);
  EXPECT_EQ(Shown(), "One");
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Three", "Two", "One"}));
  EXPECT_EQ(V.Node()->UseCount, 2);  // shown and stacked: one node, held twice
  EXPECT_EQ(V.Node(), GetElement(V.pWinData->hNodeObjects, 3));
  for (int k = 0; k < 3; k++)  // back to the oldest; each hold of the stack is let go once
    V.Send(WM_BUTTON2DBLCLK, 0, 0);
  EXPECT_EQ(Shown(), "One");
  EXPECT_EQ(V.Node()->UseCount, 2);  // shown, and kept once more by the way forward
}

// The cases run one after another on the same window, so a change made by one would also show in
// those after it. Item 0 is Two, the node left last, which copy forward refuses.
TEST_F(Sections, ChoicesThatChangeNothing) {
  struct Case {
    const char *What;
    std::vector<AnswerStep> Steps;
  };
  const Case Cases[] = {
      {"copy forward of the node left last", {Choose(IDL_NODES, 0), Press(IDB_COPYFORWARD)}},
      {"copy forward without a selection", {Press(IDB_COPYFORWARD)}},
      {"return to without a selection", {Press(IDB_RETURNTO)}},
      {"cancel", {Choose(IDL_NODES, 1), Press(DID_CANCEL)}},
  };
  WalkOneTwoThree();
  for (const Case &C : Cases) {
    Run(IDM_LIST, C.Steps);
    EXPECT_EQ(Shown(), "Three") << C.What;
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Two", "One"})) << C.What;
  }
}

// With no items there can be no selection, and both buttons must leave the window as it is.
TEST_F(Sections, AnEmptyStackGivesAnEmptyList) {
  ShowNode("One");
  ShownBox B = Run(IDM_LIST, {Press(IDB_RETURNTO)});
  EXPECT_TRUE(ItemsOf(B, IDL_NODES).empty());
  Run(IDM_LIST, {Press(IDB_COPYFORWARD)});
  EXPECT_EQ(Shown(), "One");
  EXPECT_TRUE(Stack().empty());
}

TEST_F(Sections, TheListFromTheMenu) {
  WalkOneTwoThree();
  // Return to accepts item 0, the node left last, unlike copy forward.
  pmtest::TdQueueAnswer({Choose(IDL_NODES, 0), Press(IDB_RETURNTO)});
  ASSERT_TRUE(pmtest::TdMenu(V.hwndFrame, IDM_LIST));
  qvt::Idle();
  EXPECT_EQ(Shown(), "Two");
}

// The menu item stays disabled until a node with an index has been shown. The newest index is
// listed first, so OK without a selection opens Idx2.
TEST_F(Sections, TheIndexDialogListsAndOpensIndexes) {
  ShowNode("Zero");
  EXPECT_FALSE(V.MenuEnabled(IDM_INDEX));
  ShowNode("One", "Idx1");
  ShowNode("Two", "Idx2");
  EXPECT_TRUE(V.MenuEnabled(IDM_INDEX));
  ShownBox B = Run(IDM_INDEX, {Press(DID_OK)});  // no selection: the first index
  EXPECT_EQ(B.dialogId, IDD_INDEXLIST);
  EXPECT_EQ(B.caption, "Quorvane/PM: Indexes");
  EXPECT_EQ(ItemsOf(B, IDL_INDEXES), (std::vector<std::string>{"Idx2", "Idx1"}));
  EXPECT_EQ(Shown(), "Idx2");
  // Opening Idx2 didn't reorder the list, so item 1 is still Idx1.
  pmtest::TdQueueAnswer({Choose(IDL_INDEXES, 1), Press(DID_OK)});
  ASSERT_TRUE(pmtest::TdMenu(V.hwndFrame, IDM_INDEX));  // the same from the menu
  qvt::Idle();
  EXPECT_EQ(Shown(), "Idx1");
  EXPECT_EQ(ListSize(V.pWinData->hIndexes), 2u);  // the records stay in the list
  Run(IDM_INDEX, {Choose(IDL_INDEXES, 1), Press(DID_CANCEL)});
  EXPECT_EQ(Shown(), "Idx1");
}

TEST_F(Sections, OkOnAnEmptyIndexListOpensNothing) {
  ShowNode("One");
  ShowNode("Two", "Idx1");
  V.Send(WM_BUTTON2DBLCLK, 0, 0);  // Two leaves, and its index with it
  // The list exists but is empty, which differs from a window that has had no index. OK without a
  // selection would take the first index, and here there is none to take.
  ASSERT_NE(V.pWinData->hIndexes, 0u);
  ASSERT_EQ(ListSize(V.pWinData->hIndexes), 0u);
  ShownBox B = Run(IDM_INDEX, {Press(DID_OK)});
  EXPECT_TRUE(ItemsOf(B, IDL_INDEXES).empty());
  EXPECT_EQ(Shown(), "One");
}

}  // namespace
