// Clone: a second window on the same node that starts where the first stands and then goes its
// own way; the shared node lives until its last holder lets it go, whatever the close order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/window/viewertest.h"
#include "viewer/features/featids.h"
#include "viewer/window/menuids.h"
#include "viewer/window/fonts.h"

namespace {

using pmtest::AnswerStep;

class Clone : public ::testing::Test {
 protected:
  void SetUp() override {
    qvt::WriteFile("test.txt",
                   ";start(Contents)\r\nthe contents\r\n;end(Contents)\r\n"
                   ";start(Idx1)\r\nindex one\r\n;end(Idx1)\r\n"
                   ";start(Other)\r\nanother node\r\n;end(Other)\r\n");
    V = qvt::OpenViewer();
    V.FixedGrid(10, 80);
    pmtest::TdClearShown();
  }
  void TearDown() override {
    V.Close();
    C.Close();
    pmtest::TdClearAnswers();
  }
  // A 40-line node with links on rows 3, 8, 12 and 20 (from 1), a contents and an index target.
  NODEOBJECT *LinkedNode(const std::string &Name = "Linked") {
    qvt::NodeParts Parts;
    Parts.Name = Parts.Title = Name;
    for (int i = 0; i < 40; i++)
      Parts.Lines.push_back("line " + std::to_string(i) + " Other");
    for (ULONG Row : {3u, 8u, 12u, 20u})
      Parts.Links.push_back({Row, static_cast<USHORT>(Row < 10 ? 7 : 8), "Other", ""});
    Parts.TocTarget = "Contents";
    Parts.IndexTarget = "Idx1";
    Parts.LastUpdate = "today";
    return qvt::MakeNode(Parts);
  }
  // Clones V and takes the new window as C.
  void MakeClone() {
    const size_t Before = pmtest::TdFrames().size();
    V.Command(IDM_CLONE);
    ASSERT_EQ(pmtest::TdFrames().size(), Before + 1);
    C.hwndFrame = pmtest::TdFrames().back();
    C.hwndClient = WinWindowFromID(C.hwndFrame, FID_CLIENT);
    C.pWinData = static_cast<WindowData *>(WinQueryWindowPtr(C.hwndClient, 0));
    ASSERT_NE(C.pWinData, nullptr);
  }
  static std::string Name(const qvt::Viewer &W) { return W.Node() ? W.Node()->FullNodeName : "none"; }
  qvt::Viewer V, C;
};

TEST_F(Clone, StartsWhereTheSourceStands) {
  V.Show(LinkedNode());
  V.Pos()->CurRow = 6;
  V.Key("Down");  // the cursor onto the first link shown, then the next row's
  V.Key("Down");
  ASSERT_NE(V.Pos()->pHS, nullptr);
  pmtest::TdAnswerTypeAndPress(IDE_SEARCHWORD, "line 1", DID_OK);
  V.Command(IDM_SEARCH);
  ASSERT_NE(V.Pos()->SearchWord, nullptr);
  const LONG Windows = QVPMCount;
  MakeClone();
  EXPECT_EQ(QVPMCount, Windows + 1);
  EXPECT_EQ(C.Node(), V.Node());
  EXPECT_EQ(V.Node()->UseCount, 2);
  EXPECT_EQ(C.Pos()->CurRow, V.Pos()->CurRow);
  EXPECT_EQ(C.Pos()->CurCol, V.Pos()->CurCol);
  EXPECT_EQ(C.Pos()->pHS, V.Pos()->pHS);
  EXPECT_EQ(GetElement(C.Pos()->hHotSpotsShadow, ElementNumber(C.Pos()->hHotSpotsShadow)), C.Pos()->pHS);
  EXPECT_EQ(C.Pos()->SearchWord, nullptr);
  EXPECT_EQ(ListSize(C.pWinData->hNodeObjects), 0u);
  EXPECT_EQ(C.pWinData->Font, V.pWinData->Font);
  EXPECT_EQ(C.pWinData->pfm, V.pWinData->pfm);
  EXPECT_EQ(C.pWinData->Ch.yChar, V.pWinData->Ch.yChar);
  EXPECT_EQ(C.Title(), V.Title());
  EXPECT_TRUE(C.MenuEnabled(IDM_INDEX));
  EXPECT_TRUE(C.MenuEnabled(IDM_TOC));
  EXPECT_TRUE(C.MenuEnabled(IDM_LASTUPDATE));
  C.Command(IDM_NEXT);  // no word in the clone: nothing happens
  EXPECT_EQ(C.Pos()->SearchWord, nullptr);
  EXPECT_TRUE(pmtest::TdShown().empty() || !pmtest::TdShown().back().isMessageBox);
}

TEST_F(Clone, MenuItemsFollowTheCloneNotItsDefaults) {
  qvt::NodeParts Parts;
  Parts.Lines = {"plain"};
  V.Show(qvt::MakeNode(Parts));
  MakeClone();
  EXPECT_FALSE(C.MenuEnabled(IDM_INDEX));
  EXPECT_FALSE(C.MenuEnabled(IDM_TOC));
  EXPECT_FALSE(C.MenuEnabled(IDM_LASTUPDATE));
}

TEST_F(Clone, TheCursorMovesInOneWindowOnly) {
  V.Show(LinkedNode());
  MakeClone();
  HOTSPOTSTEXT *pSource = V.Pos()->pHS;
  ASSERT_NE(pSource, nullptr);
  C.FixedGrid(10, 80);  // the same page as the source's
  C.Key("Down");
  EXPECT_EQ(C.Pos()->pHS->Row, 8u);
  EXPECT_EQ(V.Pos()->pHS, pSource);
  C.Key("Down");  // row 12 is below the page: back to the first link shown
  V.Key("Down");
  EXPECT_EQ(V.Pos()->pHS->Row, 8u);
  EXPECT_EQ(C.Pos()->pHS->Row, 3u);
}

TEST_F(Clone, EachWindowHasItsOwnPath) {
  qvt::NodeParts First;
  First.Name = First.Title = "First";
  First.Lines = {"first"};
  V.Show(qvt::MakeNode(First));
  V.Show(LinkedNode());
  MakeClone();
  pmtest::TdAnswerPress(DID_CANCEL);
  C.Command(IDM_LIST);
  ASSERT_FALSE(pmtest::TdShown().empty());
  for (const pmtest::ShownItem &I : pmtest::TdShown().back().items) {
    if (I.id == IDL_NODES) {
      EXPECT_TRUE(I.items.empty());
    }
  }
  C.Send(WM_BUTTON1DBLCLK, MPFROM2SHORT(static_cast<USHORT>(7 * C.pWinData->Ch.xChar + 1),
                                        static_cast<USHORT>(C.pWinData->cyClient - 2 * C.pWinData->Ch.yChar - 1)),
         0);
  EXPECT_EQ(Name(C), "Other");
  ASSERT_EQ(ListSize(C.pWinData->hNodeObjects), 1u);
  EXPECT_EQ(GetElement(C.pWinData->hNodeObjects, 1), V.Node());
  EXPECT_EQ(Name(V), "Linked");
  EXPECT_EQ(ListSize(V.pWinData->hNodeObjects), 1u);
  C.Send(WM_BUTTON2DBLCLK, 0, 0);
  EXPECT_EQ(Name(C), "Linked");
  C.Send(WM_BUTTON2DBLCLK, 0, 0);  // nothing further back in the clone
  EXPECT_EQ(Name(C), "Linked");
  EXPECT_EQ(Name(V), "Linked");
}

TEST_F(Clone, ContentsAndIndexesAreTheClonesOwnCopies) {
  V.Show(LinkedNode());
  MakeClone();
  ASSERT_NE(C.pWinData->pTOC, nullptr);
  EXPECT_NE(C.pWinData->pTOC, V.pWinData->pTOC);
  EXPECT_STREQ(C.pWinData->pTOC->pNodeName, "Contents");
  EXPECT_STREQ(C.pWinData->pTOC->pFileName, V.pWinData->pTOC->pFileName);
  EXPECT_EQ(C.pWinData->pTOC->DeleteReq, FALSE);
  ASSERT_NE(C.pWinData->hIndexes, V.pWinData->hIndexes);
  ASSERT_EQ(ListSize(C.pWinData->hIndexes), 1u);
  EXPECT_NE(GetElement(C.pWinData->hIndexes, 1), GetElement(V.pWinData->hIndexes, 1));
  EXPECT_STREQ(static_cast<NEWFILE *>(GetElement(C.pWinData->hIndexes, 1))->pNodeName, "Idx1");
  for (int k = 0; k < 2; k++) {  // as often as wanted, in either window
    C.Command(IDM_TOC);
    EXPECT_EQ(Name(C), "Contents");
    pmtest::TdAnswerPress(DID_OK);
    C.Command(IDM_INDEX);
    EXPECT_EQ(Name(C), "Idx1");
  }
  EXPECT_EQ(Name(V), "Linked");
  V.Command(IDM_TOC);
  EXPECT_EQ(Name(V), "Contents");
}

TEST_F(Clone, ClosingTheSourceFirstLeavesTheCloneWorking) {
  V.Show(LinkedNode());
  MakeClone();
  NODEOBJECT *pShared = V.Node();
  V.Close();
  EXPECT_EQ(C.Node(), pShared);
  EXPECT_EQ(pShared->UseCount, 1);
  C.Key("Down");
  EXPECT_EQ(C.Pos()->pHS->Row, 8u);
  C.Command(IDM_TOC);
  EXPECT_EQ(Name(C), "Contents");
  C.Send(WM_BUTTON2DBLCLK, 0, 0);
  EXPECT_EQ(C.Node(), pShared);
  C.Close();  // the last holder: the node is freed (the sanitizer run checks it)
}

TEST_F(Clone, ClosingTheCloneFirstLeavesTheSourceWorking) {
  V.Show(LinkedNode());
  MakeClone();
  C.Command(IDM_TOC);  // the clone moves on, holding the shared node on its stack
  C.Close();
  EXPECT_EQ(V.Node()->UseCount, 1);
  V.Key("Down");
  EXPECT_EQ(V.Pos()->pHS->Row, 8u);
  pmtest::TdAnswerPress(DID_OK);
  V.Command(IDM_INDEX);
  EXPECT_EQ(Name(V), "Idx1");
}

TEST_F(Clone, ClosingTheLastWindowEndsTheProgram) {
  const LONG Saved = QVPMCount;
  QVPMCount = 1;  // the source is the program's only window
  V.Show(LinkedNode());
  MakeClone();
  EXPECT_EQ(QVPMCount, 2);
  const HWND hwndSource = V.hwndFrame, hwndClone = C.hwndFrame;
  V.Close();
  EXPECT_FALSE(WinIsWindow(hab, hwndSource));
  EXPECT_EQ(QVPMCount, 1);
  QMSG Msg = {};
  EXPECT_FALSE(WinPeekMsg(hab, &Msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  C.Close();
  EXPECT_EQ(QVPMCount, 0);
  EXPECT_TRUE(WinPeekMsg(hab, &Msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  QVPMCount = Saved;
  WinDestroyWindow(hwndClone);  // the program would end here; the test goes on
}

TEST_F(Clone, AWindowWithoutANodeIsNotCloned) {
  const size_t Before = pmtest::TdFrames().size();
  V.Command(IDM_CLONE);
  EXPECT_EQ(pmtest::TdFrames().size(), Before);
}

}  // namespace
