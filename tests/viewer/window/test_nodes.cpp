// Node arrival and the way back: the stacks, titles, menu states, index and contents targets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include <string>
#include <utility>
#include <vector>

#include "viewer/model/document.h"
#include "viewer/window/autochain.h"
#include "viewer/window/globals.h"
#include "viewer/window/menuids.h"
#include "viewer/window/qvpm.h"
#include "viewertest.h"

namespace {

using qvt::NodeParts;

NODEOBJECT *Node(const std::string &Name, const std::string &Title = "") {
  NodeParts Parts;
  Parts.Name = Name;
  Parts.Title = Title.empty() ? Name : Title;
  Parts.Lines = {"first line of " + Name, "second line"};
  return qvt::MakeNode(Parts);
}

void PostReturn(qvt::Viewer &V, const char *pName) {
  WinPostMsg(V.hwndClient, UM_RETURN, MPFROMP(strdup(pName)), 0);
  qvt::Idle();
}

class Nodes : public qvt::ViewerTest<> {};

TEST_F(Nodes, NewNodesPushTheShownOneAndSetTheTitle) {
  V.Show(Node("A", "Alpha"));
  EXPECT_EQ(V.Title(), "Quorvane/PM - Alpha");
  EXPECT_EQ(ListSize(V.pWinData->hNodeObjects), 0u);
  V.Show(Node("B", "Beta"));
  V.Show(Node("C", "Gamma"));
  EXPECT_STREQ(V.Node()->FullNodeName, "C");
  EXPECT_EQ(V.Title(), "Quorvane/PM - Gamma");
  ASSERT_EQ(ListSize(V.pWinData->hNodeObjects), 2u);
  EXPECT_STREQ(static_cast<NODEOBJECT *>(GetElement(V.pWinData->hNodeObjects, 1))->FullNodeName, "B");
  EXPECT_EQ(ListSize(V.pWinData->hPosInObject), 2u);
}

TEST_F(Nodes, BackPopsOneAndRestoresItsTitleAndPosition) {
  V.Show(qvt::MakeLongNode(100, "A"));
  V.Pos()->CurRow = 40;
  V.Show(Node("B"));
  EXPECT_EQ(V.Pos()->CurRow, 0u);
  V.Key("Esc");
  EXPECT_STREQ(V.Node()->FullNodeName, "A");
  EXPECT_EQ(V.Title(), "Quorvane/PM - A");
  EXPECT_EQ(V.Pos()->CurRow, 40u);
  V.Key("Esc");  // empty stack: nothing happens
  EXPECT_STREQ(V.Node()->FullNodeName, "A");
}

TEST_F(Nodes, FirstPopsEveryStackedNode) {
  V.Command(IDM_FIRST);  // no node at all
  V.Show(Node("A"));
  V.Command(IDM_FIRST);
  EXPECT_STREQ(V.Node()->FullNodeName, "A");
  V.Show(Node("B"));
  V.Show(Node("C"));
  V.Show(Node("D"));
  V.Command(IDM_FIRST);
  EXPECT_STREQ(V.Node()->FullNodeName, "A");
  EXPECT_EQ(ListSize(V.pWinData->hNodeObjects), 0u);
  EXPECT_EQ(V.Title(), "Quorvane/PM - A");
}

TEST_F(Nodes, PreviousAndThePvCodeGoBack) {
  V.Show(Node("A"));
  V.Show(Node("B"));
  V.Command(IDM_PREVIOUS);
  EXPECT_STREQ(V.Node()->FullNodeName, "A");
}

TEST_F(Nodes, ReturnPopsUntilTheNamedNode) {
  V.Show(Node("A"));
  V.Show(Node("B", "Bee"));
  V.Show(Node("C"));
  V.Show(Node("D"));
  PostReturn(V, "b");  // names compare without regard to case
  EXPECT_STREQ(V.Node()->FullNodeName, "B");
  EXPECT_EQ(V.Title(), "Quorvane/PM - Bee");
  PostReturn(V, "B");  // the shown node: nothing is popped
  EXPECT_STREQ(V.Node()->FullNodeName, "B");
  EXPECT_EQ(ListSize(V.pWinData->hNodeObjects), 1u);
  PostReturn(V, "nowhere");  // not on the stack: the window's first node
  EXPECT_STREQ(V.Node()->FullNodeName, "A");
  EXPECT_EQ(ListSize(V.pWinData->hNodeObjects), 0u);
}

TEST_F(Nodes, LastUpdateIndexAndContentsItemsFollowTheNodes) {
  V.Show(Node("A"));
  EXPECT_FALSE(V.MenuEnabled(IDM_LASTUPDATE));
  EXPECT_FALSE(V.MenuEnabled(IDM_INDEX));
  EXPECT_FALSE(V.MenuEnabled(IDM_TOC));
  NodeParts Parts;
  Parts.Name = "B";
  Parts.Lines = {"text"};
  Parts.LastUpdate = "Changed on 3 May";
  Parts.TocTarget = "Contents";
  Parts.IndexTarget = "Index";
  V.Show(qvt::MakeNode(Parts));
  EXPECT_TRUE(V.MenuEnabled(IDM_LASTUPDATE));
  EXPECT_TRUE(V.MenuEnabled(IDM_INDEX));
  EXPECT_TRUE(V.MenuEnabled(IDM_TOC));
  V.Show(Node("C"));
  EXPECT_FALSE(V.MenuEnabled(IDM_LASTUPDATE));
  EXPECT_TRUE(V.MenuEnabled(IDM_TOC));  // the first contents target stays
  V.Key("Esc");
  V.Key("Esc");
  EXPECT_TRUE(V.MenuEnabled(IDM_TOC));  // going back changes none of the three
  ASSERT_NE(V.pWinData->pTOC, nullptr);
  EXPECT_STREQ(V.pWinData->pTOC->pNodeName, "Contents");  // still readable after B was freed
}

TEST_F(Nodes, LastUpdateShowsTheTextInAnErrorBox) {
  NodeParts Parts;
  Parts.Lines = {"text"};
  Parts.LastUpdate = "Revised 1 June";
  V.Show(qvt::MakeNode(Parts));
  pmtest::TdClearShown();
  V.Command(IDM_LASTUPDATE);
  ASSERT_EQ(pmtest::TdShown().size(), 1u);
  EXPECT_EQ(pmtest::TdShown()[0].text, "Revised 1 June");
  EXPECT_EQ(pmtest::TdShown()[0].caption, "Quorvane/PM - Last Update Information - Error ");
  V.Show(Node("B"));
  pmtest::TdClearShown();
  V.Command(IDM_LASTUPDATE);
  EXPECT_TRUE(pmtest::TdShown().empty());
}

TEST_F(Nodes, AnEqualIndexTargetIsListedOnceAndTheCopyFreed) {
  NodeParts Parts;
  Parts.Lines = {"text"};
  Parts.IndexTarget = "Index";
  Parts.Name = "A";
  V.Show(qvt::MakeNode(Parts));
  Parts.Name = "B";
  V.Show(qvt::MakeNode(Parts));
  EXPECT_EQ(ListSize(V.pWinData->hIndexes), 1u);
  EXPECT_EQ(V.Node()->pIndex, nullptr);
  V.Key("Esc");  // A leaves with its target when it is released
  V.Show(Node("C"));
  EXPECT_EQ(ListSize(V.pWinData->hIndexes), 1u);
}

TEST_F(Nodes, ALinkMessageLeftBehindByGoingBackIsIgnored) {
  V.Show(Node("A"));
  NodeParts Parts;
  Parts.Name = "B";
  Parts.Lines = {"see Target"};
  Parts.Links = {{1, 4, "Target", ""}};
  V.Show(qvt::MakeNode(Parts));
  pmtest::TdClearShown();
  WinPostMsg(V.hwndClient, UM_ACTION, MPFROMP(strdup("e,pv")), 0);  // Enter, then back at once
  qvt::Idle();
  EXPECT_STREQ(V.Node()->FullNodeName, "A");
  EXPECT_TRUE(pmtest::TdShown().empty());  // the link of the freed node was not followed
}

TEST_F(Nodes, AnActionStringActsOnTheNodeThatCarriedIt) {
  V.Show(qvt::MakeLongNode(100, "A"));
  WinPostMsg(V.hwndClient, UM_ACTION, MPFROMP(strdup("pd,sd")), 0);
  qvt::Idle();
  EXPECT_EQ(V.Pos()->CurRow, V.pWinData->NumScreenRows + 1u);
}

TEST_F(Nodes, ATitleTooLongForTheFrameIsCut) {
  V.Show(Node("Long", std::string(300, 't')));
  EXPECT_EQ(V.Title(), "Quorvane/PM - " + std::string(241, 't'));
}

TEST_F(Nodes, MessagesWithoutTheirParametersDoNothing) {
  for (ULONG msg : {UM_ACTION, UM_FILE, UM_PMSHELL, UM_RETURN, UM_SHELL, UM_NEWNODE, UM_FOLLOWLINK})
    WinPostMsg(V.hwndClient, msg, 0, 0);
  qvt::Idle();
  EXPECT_EQ(V.Node(), nullptr);
  V.Show(Node("A"));
  for (ULONG msg : {UM_ACTION, UM_FILE, UM_PMSHELL, UM_RETURN, UM_SHELL, UM_NEWNODE, UM_FOLLOWLINK})
    WinPostMsg(V.hwndClient, msg, 0, 0);
  V.Key("Enter");
  V.Key("Down");
  V.Command(IDM_BOTTOM);
  qvt::Idle();
  EXPECT_STREQ(V.Node()->FullNodeName, "A");
}

TEST_F(Nodes, AddIndexMatchesNullNamesAndCase) {
  ULONG h = CreateList();
  NEWFILE a = {const_cast<PSZ>("/docs/"), const_cast<PSZ>("MAIN.TXT"), const_cast<PSZ>("Index"), FALSE, 0};
  NEWFILE b = {nullptr, const_cast<PSZ>("main.txt"), const_cast<PSZ>("INDEX"), FALSE, 0};
  NEWFILE c = {const_cast<PSZ>("/docs/"), const_cast<PSZ>("other.txt"), const_cast<PSZ>("Index"), FALSE, 0};
  EXPECT_FALSE(AddIndex(&a, h));
  EXPECT_TRUE(AddIndex(&b, h));
  EXPECT_FALSE(AddIndex(&c, h));
  EXPECT_EQ(ListSize(h), 2u);
  EXPECT_EQ(Reset(h), &c);  // added at the front
  DeleteListControlOnly(h);
}

TEST_F(Nodes, AnIndexTargetStaysListedWhileTheWindowStillHoldsItsNode) {
  NodeParts Parts;
  Parts.Name = "A";
  Parts.Lines = {"text"};
  Parts.IndexTarget = "Index";
  NODEOBJECT *pA = qvt::MakeNode(Parts);
  V.Show(pA);
  V.Show(Node("B"));
  pA->UseCount++;  // shown again from the node list
  V.Show(pA);
  V.Key("Esc");
  EXPECT_EQ(ListSize(V.pWinData->hIndexes), 1u);  // A is still on the stack
  V.Key("Esc");
  V.Key("Esc");
  EXPECT_EQ(ListSize(V.pWinData->hIndexes), 1u);  // A is shown
}

TEST_F(Nodes, AnIndexTargetLeavesTheListWhenAnotherHolderKeepsTheNode) {
  NodeParts Parts;
  Parts.Name = "A";
  Parts.Lines = {"text"};
  Parts.IndexTarget = "Index";
  NODEOBJECT *pA = qvt::MakeNode(Parts);
  V.Show(Node("Root"));
  V.Show(pA);
  pA->UseCount++;  // held by another window as well, as a clone holds it
  V.Key("Esc");
  EXPECT_EQ(ListSize(V.pWinData->hIndexes), 0u);  // no pointer left for the other holder to free
  EXPECT_EQ(pA->UseCount, 2u);                     // the other holder and the way forward
  ReleaseNodeObject(pA);  // the other holder lets go; the way forward frees the node later
}

TEST_F(Nodes, ANodeHeldTwiceIsFreedByTheLastHolder) {
  NODEOBJECT *pA = Node("A");
  V.Show(pA);
  V.Show(Node("B"));
  pA->UseCount++;  // shown again, as the node-list dialog does
  V.Show(pA);
  EXPECT_EQ(pA->UseCount, 2u);
  V.Key("Esc");
  EXPECT_EQ(pA->UseCount, 2u);  // the stack and the way forward
  EXPECT_STREQ(V.Node()->FullNodeName, "B");
  V.Key("Esc");
  EXPECT_EQ(V.Node(), pA);  // still alive: freed when the window lets it go
}

TEST_F(Nodes, ClosingOneOfTwoWindowsDestroysOnlyIt) {
  qvt::Viewer Other = qvt::OpenViewer();
  Other.Show(Node("X"));
  V.Show(Node("A"));
  HWND hwndFrame = Other.hwndFrame;
  LONG Before = QVPMCount;
  Other.Close();
  EXPECT_FALSE(WinIsWindow(hab, hwndFrame));
  EXPECT_EQ(QVPMCount, Before - 1);
  EXPECT_TRUE(WinIsWindow(hab, V.hwndFrame));
}

TEST_F(Nodes, AltXClosesTheWindow) {
  qvt::Viewer Other = qvt::OpenViewer();
  Other.Show(Node("X"));
  HWND hwndFrame = Other.hwndFrame;
  Other.Key("Alt+X");
  EXPECT_FALSE(WinIsWindow(hab, hwndFrame));
}

TEST_F(Nodes, ClosingTheLastWindowPostsQuit) {
  qvt::Viewer Last = qvt::OpenViewer();
  Last.Show(Node("X"));
  LONG Saved = QVPMCount;
  QVPMCount = 1;
  WinSendMsg(Last.hwndClient, WM_CLOSE, 0, 0);
  QMSG q = {};
  bool Quit = false;
  while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
    if (q.msg == WM_QUIT)
      Quit = true;
  EXPECT_TRUE(Quit);
  EXPECT_EQ(QVPMCount, 0);
  QVPMCount = Saved;
  WinDestroyWindow(Last.hwndFrame);
}

TEST_F(Nodes, CloseAllPostsQuitWithoutAWindow) {
  V.Show(Node("A"));
  WinPostMsg(V.hwndClient, WM_COMMAND, MPFROMSHORT(IDM_CLOSEALL), 0);
  QMSG q = {};
  bool Quit = false;
  for (int i = 0; i < 100 && !Quit; i++) {
    if (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
      if (q.msg == WM_QUIT)
        Quit = q.mp2 == nullptr;
      else
        WinDispatchMsg(hab, &q);
    }
  }
  EXPECT_TRUE(Quit);
}

}  // namespace

// Documents that lead on by themselves: a node that follows its own link on arrival, file tags
// that lead round in a circle, and a chain of file tags longer than one action may set off.
// Each is stopped with one message and the queue comes to rest (before, it never did).
namespace {

struct Circle {
  const char *what;
  std::vector<std::pair<std::string, std::string>> files;  // name, text
  std::string first;                                       // file and node fetched first
  std::string shown;                                       // in the message
};

std::string FileTagChain(int Count) {
  std::string Text;
  for (int i = 0; i < Count; i++) {
    const std::string Name = "C" + std::to_string(i);
    Text += ";start(" + Name + ")\r\n;file(" + Name + ") chain.txt C" + std::to_string(i + 1) + "\r\n;end(" + Name + ")\r\n";
  }
  return Text + ";start(C" + std::to_string(Count) + ")\r\nthe end\r\n;end(C" + std::to_string(Count) + ")\r\n";
}

class Circles : public qvt::ViewerTest<> {};

TEST_F(Circles, ADocumentThatLeadsOnByItselfIsStoppedWithAMessage) {
  const Circle Cases[] = {
      {"a node that follows its own link",
       {{"self.txt", ";start(Self)\r\n;action() e,\r\nSee ~Self~\r\n;end(Self)\r\n"}},
       "self.txt Self",
       "circle:\r\nSelf (self.txt) -> Self (self.txt)"},
      {"file tags from A to B and back",
       {{"a.txt", ";start(A)\r\n;file(A) b.txt B\r\n;end(A)\r\n"},
        {"b.txt", ";start(B)\r\n;file(B) a.txt A\r\n;end(B)\r\n"}},
       "a.txt A",
       "circle:\r\nB (b.txt) -> A (a.txt) -> B (b.txt)"},
      {"a hundred file tags in a row",
       {{"chain.txt", FileTagChain(100)}},
       "chain.txt C0",
       "past 64 nodes; it stopped before C65 (chain.txt)"},
  };
  for (const Circle &C : Cases) {
    SCOPED_TRACE(C.what);
    for (const auto &[Name, Text] : C.files)
      qvt::WriteFile(Name, Text);
    pmtest::TdClearShown();
    const std::string File = C.first.substr(0, C.first.find(' '));
    const std::string NodeName = C.first.substr(C.first.find(' ') + 1);
    GetNode(File.c_str(), qvt::TempDir().c_str(), NodeName.c_str(), hmq, V.hwndClient);
    EXPECT_TRUE(pmtest::TdRunUntilIdle(20000)) << "the document kept the viewer busy";
    std::vector<std::string> Texts;
    for (const auto &B : pmtest::TdShown())
      if (B.isMessageBox)
        Texts.push_back(B.text);
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_NE(Texts[0].find(C.shown), std::string::npos) << Texts[0];
    EXPECT_EQ(ListSize(V.pWinData->hNodeObjects), 0u) << "the node shown again was stacked on itself";
    while (V.pWinData->pCurNodeObj)
      PopNode(V.pWinData);
  }
}

// A circle of file tags through a folder outside the document's: the reader is asked once, at
// the first hop out; after Run the circle is stopped as any other, after Don't run it never
// closes.
TEST_F(Circles, ACircleThroughAnOutsideFolderIsAskedAboutOnce) {
  const std::string Inside = qvt::TempDir() + "inside/", Outside = qvt::TempDir() + "outside/";
  qvt::WriteFile("inside/a.txt", ";start(A)\r\n;file(A) " + Outside + "b.txt B\r\n;end(A)\r\n");
  qvt::WriteFile("outside/b.txt", ";start(B)\r\n;file(B) " + Inside + "a.txt A\r\n;end(B)\r\n");
  QvDocument &Doc = CurrentDocument();
  for (ULONG Answer : {DID_OK, DID_CANCEL}) {
    ChainSeeMessage(V.hwndClient, WM_CHAR);  // a reader's key: a new chain
    Doc.StartDir = Inside;
    Doc.ReadOutside = FALSE;
    pmtest::TdClearShown();
    pmtest::TdAnswerPress(Answer);
    GetNode("a.txt", Inside.c_str(), "A", hmq, V.hwndClient);
    EXPECT_TRUE(pmtest::TdRunUntilIdle(20000));
    std::vector<std::string> Boxes;
    for (const auto &B : pmtest::TdShown())
      Boxes.push_back(B.isMessageBox ? B.text.substr(0, B.text.find(':')) : std::to_string(B.dialogId));
    const std::vector<std::string> Expected =
        Answer == DID_OK ? std::vector<std::string>{"730", "The document leads round in a circle"}
                         : std::vector<std::string>{"730"};
    EXPECT_EQ(Boxes, Expected) << Answer;
  }
  Doc.StartDir.clear();
  Doc.ReadOutside = FALSE;
}

// Hops within the cap, each to a node further up one file than the one before (the file's
// nodes stand last to first): the chain ends at its last node, shown with its text.
TEST_F(Circles, FileTagsLeadUpAFileToTheChainsLastNode) {
  constexpr int Hops = 60;
  std::string Text;
  for (int i = Hops; i >= 0; i--) {
    const std::string Name = "H" + std::to_string(i);
    const std::string Body = i == Hops ? "the last node" : ";file(" + Name + ") up.txt H" + std::to_string(i + 1);
    Text += ";start(" + Name + ")\r\n" + Body + "\r\n;end(" + Name + ")\r\n";
  }
  const std::string Path = qvt::WriteFile("up.txt", Text);
  const struct timespec LongAgo[2] = {{0, UTIME_OMIT}, {1000000000, 0}};  // its start lines are kept
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), LongAgo, 0), 0);
  pmtest::TdClearShown();
  GetNode("up.txt", qvt::TempDir().c_str(), "h0", hmq, V.hwndClient);
  EXPECT_TRUE(pmtest::TdRunUntilIdle(20000));
  ASSERT_NE(V.Node(), nullptr);
  EXPECT_STREQ(V.Node()->FullNodeName, "H60");
  EXPECT_TRUE(pmtest::TdShown().empty());
  while (V.pWinData->pCurNodeObj)
    PopNode(V.pWinData);
}

}  // namespace
