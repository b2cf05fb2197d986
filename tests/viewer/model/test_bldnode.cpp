// The node builder: tags applied to the node or posted in tag order with UM_NEWNODE last,
// text turned into display lines, and every way a node is refused or yields nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/qvpath.h"
#include "common/scanner.h"
#include "listhndl/listhndl.h"
#include "modeltest.h"

namespace {

using qvm::CrLf;
using qvm::Received;

// Each test writes a small source file, builds one node from it and checks three things: the
// returned node, the messages the recording window got, and the boxes shown. A node stays usable
// until ResetModel releases it, and that happens only after its UM_NEWNODE has been drained.
class Builder : public ::testing::Test {
 protected:
  HWND hwnd = 0;
  std::string Dir;  // this test's folder, ending in '/'
  std::string Sub;  // the same, below TempDir()
  void SetUp() override {
    qvm::ResetModel();
    hwnd = qvm::RecordingWindow();
    // The folder is named after the running test, so a NODE.TXT or profile left by one test is not
    // found by another.
    Sub = std::string("bld_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    Dir = qvm::TempDir() + Sub;
  }
  void TearDown() override {
    // The list holds strdup'd folder names and is freed with them here. Clearing the global handle
    // keeps the next test from searching or deleting a list that is gone.
    DeleteCompleteList(hQVPath);
    hQVPath = 0;
    qvm::ResetModel();
  }
  void Write(const std::string &Name, const std::string &Bytes) { qvm::WriteFile(Sub + Name, Bytes); }
  // Writes the source bytes, positions a reader after Name's start line and builds the node.
  NODEOBJECT *BuildBytes(const std::string &Name, const std::string &Bytes) {
    // The same file is overwritten by every build in a test, which is fine because the reader is
    // closed before BuildBytes returns.
    Write("NODE.TXT", Bytes);
    PFILEBUFFERINFO pFBI = PrimeFileBuffer((Dir + "NODE.TXT").c_str());
    EXPECT_NE(pFBI, nullptr);
    // NodeScanner leaves the reader just behind the start line, which is where BldNode expects to
    // begin. The start line it returns belongs to the caller, hence the free.
    PSZ pStart = NodeScanner(Name.c_str(), pFBI);
    EXPECT_NE(pStart, nullptr) << Name;
    free(pStart);
    NODEOBJECT *p = BldNode(qvm::Hmq(), hwnd, Dir.c_str(), Name.c_str(), pFBI);
    FBClose(pFBI);
    return p;
  }
  NODEOBJECT *Build(const std::string &Name, const std::vector<std::string> &Lines) {
    return BuildBytes(Name, CrLf(Lines));
  }
  static std::vector<ULONG> Numbers(const std::vector<Received> &Got) {
    std::vector<ULONG> n;
    for (const auto &r : Got) n.push_back(r.Msg);
    return n;
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const auto &B : qvm::MessageBoxes()) t.push_back(B.text);
    return t;
  }
  // Gives the reader level Level through a password file whose line Level is "pw".
  void ReaderAtLevel(int Level) {
    // The line number of the matching password is the level: for Level 2 the file holds "other"
    // and "pw", so "pw" gives 2. Level must be at least 1, because back() on an empty vector is
    // undefined.
    std::vector<std::string> Lines(Level, "other");
    Lines.back() = "pw";
    Write("PW.TXT", CrLf(Lines));
    Write("LVL.pro", CrLf({";pwfile() PW.TXT"}));
    // The profile is found from the document's name with the extension exchanged: LVL.TXT leads to
    // LVL.pro, written just above.
    GetProfile(Dir.c_str(), "LVL.TXT", 0);
    qvm::AnswerPassWord("pw");
    CheckSecLevel(0, hwnd);
    // A failing ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(CurrentDocument().UserSecurityLevel, Level);
    pmtest::TdClearShown();
  }
};

// The blanks between the tag and its value are skipped, so "   X1" arrives as "X1", while blanks
// at the end belong to the value. The text line between the tags does not disturb the order of the
// messages.
TEST_F(Builder, TagsArePostedInOrderWithTheNodeLast) {
  NODEOBJECT *p = Build("Start", {";start(Start)", ";title() Hello", ";action()   X1", "some text",
                                  ";shell() cmd arg  ", ";action() X2", ";pmshell() prog", ";return() Back",
                                  ";end(Start)"});
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->Title, "Hello");
  auto Got = qvm::Drain();
  EXPECT_EQ(Numbers(Got), (std::vector<ULONG>{UM_ACTION, UM_SHELL, UM_ACTION, UM_PMSHELL, UM_RETURN, UM_NEWNODE}));
  EXPECT_EQ(Got[0].Data1, "X1");
  EXPECT_EQ(Got[1].Data1, "cmd arg  ");  // trailing blanks stay
  EXPECT_EQ(Got[2].Data1, "X2");
  EXPECT_EQ(Got[3].Data1, "prog");
  EXPECT_EQ(Got[4].Data1, "Back");
  EXPECT_EQ(Got[5].pNodeObj, p);
  EXPECT_FALSE(Got[5].bData1);
  EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{"some text", "<null>"}));
}

// Without a ;title() line the title is the part of the node name before ";;", so "Intro;;N1" gives
// "Intro", while FullNodeName keeps the whole name.
TEST_F(Builder, TitleFromTheNameAndTheFirstTitleWins) {
  NODEOBJECT *p = Build("Intro;;N1", {";start(Intro;;N1)", "text", ";end(Intro;;N1)"});
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->Title, "Intro");
  EXPECT_STREQ(p->FullNodeName, "Intro;;N1");
  qvm::Drain();
  p = Build("N", {";start(N)", ";title() One", ";title() Two", "t", ";end(N)"});
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->Title, "One");
}

// A name in the parentheses must match the node's name, ignoring case. Blanks inside them count,
// so "( Setup )" does not match and the title stays free for ";TITLE(setup) x". The end line must
// carry the name: neither ";end()" nor ";end(Other)" closes the node.
TEST_F(Builder, QualifiedAndPlainTags) {
  NODEOBJECT *p = Build("Setup", {";start(Setup)", ";title(Other) no", ";title( Setup ) no", ";TITLE(setup) x",
                                  ";action(Other) no", ";Action(SETUP)   yes", "t", ";end()", ";end(Other)",
                                  ";End(setup)"});
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->Title, "x");
  auto Got = qvm::Drain();
  ASSERT_EQ(Numbers(Got), (std::vector<ULONG>{UM_ACTION, UM_NEWNODE}));
  EXPECT_EQ(Got[0].Data1, "yes");
}

// The inner node's start and end lines vanish from the outer node's text, but its plain ;action()
// acts for the outer node too. The title qualified with Inner does not, so Outer falls back to its
// own name.
TEST_F(Builder, NestedNodesShareTextAndPlainTagsOnly) {
  std::vector<std::string> Source = {";start(Outer)", "outer 1",     ";start(Inner)", ";title(Inner) Inner title",
                                     ";action() inner plain",       "inner text",    ";end(Inner)",
                                     "outer 2",       ";end(Outer)"};
  NODEOBJECT *pOuter = Build("Outer", Source);
  ASSERT_NE(pOuter, nullptr);
  EXPECT_STREQ(pOuter->Title, "Outer");
  EXPECT_EQ(qvm::LinesOf(pOuter), (std::vector<std::string>{"outer 1", "inner text", "outer 2", "<null>"}));
  auto Got = qvm::Drain();
  ASSERT_EQ(Numbers(Got), (std::vector<ULONG>{UM_ACTION, UM_NEWNODE}));
  NODEOBJECT *pInner = Build("Inner", Source);
  ASSERT_NE(pInner, nullptr);
  EXPECT_STREQ(pInner->Title, "Inner title");
  EXPECT_EQ(qvm::LinesOf(pInner), (std::vector<std::string>{"inner text", "<null>"}));
}

TEST_F(Builder, TextLinesAndTrailingEmptyLines) {
  NODEOBJECT *p = Build("N", {";start(N)", " ;not a tag", "", "~link~ x", "", "", "", ";end(N)"});
  ASSERT_NE(p, nullptr);
  // A leading blank turns a tag into text. The three empty lines at the end shrink to one, which
  // takes the last slot; a node ending in text has a null entry there instead.
  EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{" ;not a tag", "", "link x", ""}));
  EXPECT_EQ(p->MaxLines, 4u);
  // One more than the longest line: " ;not a tag" has 11 characters.
  EXPECT_EQ(p->LongestLine, 12u);
  auto Links = qvm::MarksOf(p->hHotSpots);
  ASSERT_EQ(Links.size(), 1u);
  // Rows count from 1, so "link x" at index 2 is row 3.
  EXPECT_EQ(Links[0].Row, 3u);
  EXPECT_EQ(p->hHighLights, 0u);  // an empty list is dropped
  qvm::Drain();
  p = Build("M", {";start(M)", "", "", ";end(M)"});  // empty lines only: one empty display line
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{""}));
  EXPECT_EQ(p->hHotSpots, 0u);
}

// LF, CR and CR LF each end a line, even mixed in one node, and the end line is recognised when
// the file stops right after it.
TEST_F(Builder, EndLineWithoutLineEndAndOtherLineEnds) {
  NODEOBJECT *p = BuildBytes("N", ";start(N)\nLF line\rCR line\r\nlast\r\n;end(N)");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{"LF line", "CR line", "last", "<null>"}));
}

TEST_F(Builder, APieceOfAnOverLongLineIsTextNeverATag) {
  // 65000 x's fill the reader's buffer, so each ';' text after them is a later piece of the
  // same line: no action is posted, the end line in a piece does not end the node.
  const std::string Fill(MyMaxSize, 'x');
  NODEOBJECT *p = Build("N", {";start(N)", Fill + ";action() boom", Fill + ";end(N)", "more",
                              Fill + ";title() T", ";end(N)"});
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->Title, "N");
  EXPECT_EQ(Numbers(qvm::Drain()), (std::vector<ULONG>{UM_NEWNODE}));
  auto Lines = qvm::LinesOf(p);
  EXPECT_NE(std::find(Lines.begin(), Lines.end(), ";action() boom"), Lines.end());
  // "more" follows the piece reading ";end(N)", so finding it proves that the node was not closed
  // there.
  EXPECT_NE(std::find(Lines.begin(), Lines.end(), "more"), Lines.end());
  // After a line of exactly one buffer the tag is a line of its own and acts.
  p = Build("N", {";start(N)", Fill, ";action() boom", "t", ";end(N)"});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Numbers(qvm::Drain()), (std::vector<ULONG>{UM_ACTION, UM_NEWNODE}));
}

// A node without any line to display returns null and sends no UM_NEWNODE, yet its tags still act.
// This is not an error, so no box appears.
TEST_F(Builder, NodeOfTagsOnlyPostsItsMessagesButNoNode) {
  EXPECT_EQ(Build("N", {";start(N)", ";action() A", ";end(N)"}), nullptr);
  auto Got = qvm::Drain();
  ASSERT_EQ(Numbers(Got), (std::vector<ULONG>{UM_ACTION}));
  EXPECT_TRUE(qvm::MessageBoxes().empty());
}

// The action comes before the point where the missing end is noticed and still is not posted:
// messages are held back until the whole node has been read.
TEST_F(Builder, MissingEndLinePostsNothing) {
  EXPECT_EQ(Build("N", {";start(N)", ";action() A", "text", ";end()", "more"}), nullptr);
  EXPECT_TRUE(qvm::Drain().empty());
  auto Boxes = qvm::MessageBoxes();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].text, ";End(...) Missing");
  EXPECT_EQ(Boxes[0].caption, "Quorvane/PM - Not Found - Error ");
}

// Level 2 is below view=5, so the node is refused, and the action already read before the level
// line is dropped with the one after it. In the second build view=2 equals the reader's level,
// which is enough.
TEST_F(Builder, LevelAfterAnActionRefusesWithoutRunningIt) {
  ReaderAtLevel(2);
  EXPECT_EQ(Build("N", {";start(N)", ";action() X", ";seclvl() view=5", ";action() Y", "t", ";end(N)"}), nullptr);
  EXPECT_TRUE(qvm::Drain().empty());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Not Authorized to View This"}));
  NODEOBJECT *p = Build("N", {";start(N)", ";seclvl() view=2 edit=3", ";seclvl() view=9", "t", ";end(N)"});
  ASSERT_NE(p, nullptr);  // the first level line counts
  EXPECT_EQ(p->ViewSecLvl, 2);
  EXPECT_EQ(p->EditSecLvl, 3);
}

TEST_F(Builder, NodePasswordStopsReadingWhenWrong) {
  qvm::AnswerPassWord("nope");
  EXPECT_EQ(Build("N", {";start(N)", ";pwreq() sesame", ";action() X", "t", ";end(N)"}), nullptr);
  EXPECT_TRUE(qvm::Drain().empty());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Not Authorized to View This"}));
  pmtest::TdClearShown();
  // The node's password is compared without regard to case. One answer is queued, and the check
  // for pending answers below shows that it was used.
  qvm::AnswerPassWord("SESAME");
  NODEOBJECT *p = Build("N", {";start(N)", ";pwreq() sesame", ";pwreq() other", ";action() X", "t", ";end(N)"});
  ASSERT_NE(p, nullptr);  // a second ;pwreq() line is a comment
  EXPECT_EQ(Numbers(qvm::Drain()), (std::vector<ULONG>{UM_ACTION, UM_NEWNODE}));
  EXPECT_EQ(pmtest::TdPendingAnswers(), 0u);
}

// For a tag given twice the first line counts. The node's own ;text() sets just the background
// (blue, 9), so the foreground still comes from the type Warn in the profile (lred, 2).
TEST_F(Builder, OnceOnlyTagsAndTargets) {
  Write("T.pro", CrLf({";type() Warn", ";text() fg=lred", ";type() Calm", ";text() fg=green"}));
  GetProfile(Dir.c_str(), "T.TXT", 0);
  NODEOBJECT *p = Build("N", {";start(N)", ";type() Warn", ";type() Calm", ";text() bg=blue", ";text() bg=red",
                              ";cursor() fg=white", ";cursor() fg=black", ";indxf() IDX.TXT Index",
                              ";indxf() X.TXT", ";toc() /d/TOC.TXT", ";toc() Y.TXT", ";lastupdate()  May 1 ",
                              ";lastupdate() later", ";box() fg=red", ";record() x", ";LeafNode()", "t", ";end(N)"});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->NOA.RegBgClr, 9);
  EXPECT_EQ(p->NOA.CursorFgClr, -2);
  EXPECT_EQ(p->NOA.RegFgClr, 2);  // from the first type
  ASSERT_NE(p->pIndex, nullptr);
  EXPECT_STREQ(p->pIndex->pFileName, "IDX.TXT");
  EXPECT_STREQ(p->pIndex->pNodeName, "Index");
  // A target without a directory gets the folder of the document, and one without a node name gets
  // the name of the node being built, as the ;toc() target below shows.
  EXPECT_EQ(std::string(p->pIndex->pDirName), Dir);
  // The index record stays with the node. The record sent with UM_FILE has DeleteReq set instead,
  // and its receiver frees it.
  EXPECT_FALSE(p->pIndex->DeleteReq);
  ASSERT_NE(p->pToc, nullptr);
  EXPECT_STREQ(p->pToc->pDirName, "/d/");
  EXPECT_STREQ(p->pToc->pNodeName, "N");
  EXPECT_STREQ(p->pLastUpDate, "May 1 ");
}

// With a ;file() tag the node's own text is discarded: BldNode returns null and UM_FILE takes the
// place of UM_NEWNODE, still behind the messages of the other tags. The first ;file() line counts.
TEST_F(Builder, FileTagStandsForAnotherNodeAndShowHasNoEffect) {
  EXPECT_EQ(Build("N", {";start(N)", ";action() A", ";file() OTHER.TXT Target", ";file() SECOND.TXT",
                        ";show() MISSING.TXT", "t", ";end(N)"}),
            nullptr);
  auto Got = qvm::Drain();
  ASSERT_EQ(Numbers(Got), (std::vector<ULONG>{UM_ACTION, UM_FILE}));
  EXPECT_EQ(Got[1].FileName, "OTHER.TXT");
  EXPECT_EQ(Got[1].FileNode, "Target");
  EXPECT_EQ(Got[1].FileDir, Dir);
  EXPECT_TRUE(Got[1].FileDeleteReq);
  EXPECT_TRUE(qvm::MessageBoxes().empty());  // the ;show() file was not looked for
}

// Unlike the tags that count once, a later ;show() replaces an earlier one, so NONE.TXT is not
// missed. The file's lines are taken as they are: tildes stay and make no links, and LongestLine
// is 15 + 1 for the first line.
TEST_F(Builder, ShowNodeTakesAnotherFileWithoutLinks) {
  Write("SUB/PAGE.TXT", CrLf({"a ~tilde~ stays", "x"}));
  NODEOBJECT *p = Build("N", {";start(N)", ";show() NONE.TXT", ";show() " + Dir + "SUB/PAGE.TXT", "ignored ~text~",
                              ";action() A", ";end(N)"});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->NodeType, SHOWFILE_NODE);
  EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{"a ~tilde~ stays", "x", "<null>"}));
  EXPECT_EQ(p->LongestLine, 16u);
  EXPECT_EQ(p->hHotSpots, 0u);
  EXPECT_EQ(Numbers(qvm::Drain()), (std::vector<ULONG>{UM_ACTION, UM_NEWNODE}));
}

TEST_F(Builder, ShowFileWithoutDirectoryComesFromTheSearchPath) {
  Write("PATHDIR/PAGE2.TXT", CrLf({"from the path"}));
  hQVPath = CreateList();
  // NOWHERE/ does not exist; the search has to go on to the next folder. The names are strdup'd
  // because TearDown frees them with the list.
  AddToEnd(hQVPath, strdup((Dir + "NOWHERE/").c_str()));
  AddToEnd(hQVPath, strdup((Dir + "PATHDIR/").c_str()));
  CurrentDocument().hQVPath = hQVPath;  // the document searches the program's path
  NODEOBJECT *p = Build("N", {";start(N)", ";show() PAGE2.TXT", ";end(N)"});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{"from the path", "<null>"}));
}

TEST_F(Builder, ShowFileNamesOfAnyLength) {
  // Long file names and long folders are shown; only a file that is not there is Not Found.
  Write("installation-notes.txt", "notes\r\n");
  Write(std::string(100, 'd') + "/A.TXT", "deep\r\n");
  const std::pair<std::string, std::string> Shown[] = {
      {Dir + "installation-notes.txt", "notes"}, {Dir + std::string(100, 'd') + "/A.TXT", "deep"}};
  for (const auto &[Name, Line] : Shown) {
    NODEOBJECT *p = Build("N", {";start(N)", ";show()   " + Name, "t", ";end(N)"});
    ASSERT_NE(p, nullptr) << Name;
    EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{Line, "<null>"})) << Name;
    qvm::Drain();
  }
  EXPECT_TRUE(qvm::MessageBoxes().empty());
  // One bare name that is not on the search path, and one whose 304 characters exceed the 255
  // bytes a file name may usually have. Both end the same way: no node, the action still posted,
  // and a box giving the name in full without the blanks before it.
  for (const std::string Name : {std::string("NOSUCH.TXT"), Dir + std::string(300, 'n') + ".TXT"}) {
    pmtest::TdClearShown();
    EXPECT_EQ(Build("N", {";start(N)", ";show()   " + Name, ";action() A", "t", ";end(N)"}), nullptr) << Name;
    EXPECT_EQ(Numbers(qvm::Drain()), (std::vector<ULONG>{UM_ACTION})) << Name;
    auto Boxes = qvm::MessageBoxes();
    ASSERT_EQ(Boxes.size(), 1u) << Name;
    EXPECT_EQ(Boxes[0].text, Name);
    EXPECT_EQ(Boxes[0].caption, "Quorvane/PM - Not Found - Error ");
  }
}

TEST_F(Builder, MessagesThatCannotBePostedAreFreedAndNoNodeIsReturned) {
  // A window is made and destroyed to get a handle that was once valid, so posting to it fails.
  // SetUp puts the recording window back for the next test.
  HWND hwndGone = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "gone", 0, 0, 0, 10, 10, 0, HWND_TOP, 7, nullptr, nullptr);
  ASSERT_NE(hwndGone, 0u);
  WinDestroyWindow(hwndGone);
  hwnd = hwndGone;  // the node, its action and its ;file() target go nowhere and are freed
  EXPECT_EQ(Build("N", {";start(N)", ";action() A", "t", ";end(N)"}), nullptr);
  EXPECT_EQ(Build("F", {";start(F)", ";file() X.TXT", ";end(F)"}), nullptr);
  EXPECT_TRUE(qvm::Drain().empty());
}

}  // namespace
