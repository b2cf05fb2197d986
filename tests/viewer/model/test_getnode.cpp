// Fetching nodes: the first node of a document with its profile, links through the lookup
// table, short links, and every failure message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "common/linktarg.h"
#include "common/qvpath.h"
#include "listhndl/listhndl.h"
#include "modeltest.h"

namespace {

using qvm::CrLf;

// A document of three files with a profile, a password file and a lookup file.
class Fetch : public ::testing::Test {
 protected:
  HWND hwnd = 0;
  std::string Dir;
  std::string Sub;
  void SetUp() override {
    qvm::ResetModel();
    hwnd = qvm::RecordingWindow();
    Sub = std::string("get_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    Dir = qvm::TempDir() + Sub;
    Write("MAIN.TXT", CrLf({"lines before the first node", ";start(Main) text after the name", ";title() Main page",
                            "See ~Setup~ and ~Hidden~.", ";end(Main)", ";start(Secret)", ";seclvl() view=2",
                            "secret", ";end(Secret)", ";start(Jump)", ";file() INSTALL.TXT Setup",
                            ";end(Jump)", ";start(Lost)", ";action() A", "t", ";end(Lost)"}));
    Write("INSTALL.TXT", CrLf({";start(Setup)", "How to install", ";end(Setup)"}));
    Write("OTHER.TXT", CrLf({";start(Hidden)", "only here", ";end(Hidden)"}));
    Write("PW.TXT", CrLf({"reader", "author"}));
    Write("DOC.LKP", CrLf({";file(Setup)   INSTALL.TXT", ";file(Gone) MISSING.TXT"}));
    Write("MAIN.pro", CrLf({";defaults()", ";text() fg=white bg=blue", ";pwfile() PW.TXT",
                            ";lookUpfile() DOC.LKP"}));
  }
  void TearDown() override {
    DeleteCompleteList(hQVPath);
    hQVPath = 0;
    qvm::ResetModel();
  }
  void Write(const std::string &Name, const std::string &Bytes) { qvm::WriteFile(Sub + Name, Bytes); }
  // Gives the file Name the modification time Seconds; a time long past lets its start-line
  // index be kept for later fetches.
  void SetModified(const std::string &Name, long Seconds = 1000000000) {
    const struct timespec Times[2] = {{0, UTIME_OMIT}, {Seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (Dir + Name).c_str(), Times, 0), 0);
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const auto &B : qvm::MessageBoxes()) t.push_back(B.text);
    return t;
  }
  NODEOBJECT *First() { return GetFirstNode((Dir + "MAIN.TXT").c_str(), qvm::Hmq(), hwnd); }
};

TEST_F(Fetch, FirstNodeWithTheProfileOfTheDocument) {
  NODEOBJECT *p = First();
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->FullNodeName, "Main");  // the name ends at the first ')'
  EXPECT_STREQ(p->Title, "Main page");
  EXPECT_EQ(p->NOA.RegFgClr, -2);
  EXPECT_EQ(p->NOA.RegBgClr, 9);
  ASSERT_NE(p->DirObj, nullptr);
  EXPECT_EQ(std::string(p->DirObj->DirName), Dir);
  EXPECT_STREQ(p->FileObj->FileName, "MAIN.TXT");
  EXPECT_EQ(ListSize(CurrentDocument().hPassWords), 2u);
  auto Got = qvm::Drain();
  ASSERT_EQ(Got.size(), 1u);
  EXPECT_EQ(Got[0].Msg, UM_NEWNODE);
  EXPECT_EQ(Got[0].pNodeObj, p);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Fetch, BareStartingFileNameIsInTheCurrentDirectory) {
  char Old[4096];
  ASSERT_NE(getcwd(Old, sizeof(Old)), nullptr);
  ASSERT_EQ(chdir(Dir.c_str()), 0);
  NODEOBJECT *p = GetFirstNode("MAIN.TXT", qvm::Hmq(), hwnd);
  ASSERT_EQ(chdir(Old), 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p->DirObj->DirName), Dir);
}

TEST_F(Fetch, StartingFileFailures) {
  EXPECT_EQ(GetFirstNode((Dir + "NONE.TXT").c_str(), qvm::Hmq(), hwnd), nullptr);
  Write("EMPTY.TXT", CrLf({"no node here", ";end(x)"}));
  EXPECT_EQ(GetFirstNode((Dir + "EMPTY.TXT").c_str(), qvm::Hmq(), hwnd), nullptr);
  Write("TAGS.TXT", CrLf({";start(T)", ";action() A", ";end(T)"}));
  EXPECT_EQ(GetFirstNode((Dir + "TAGS.TXT").c_str(), qvm::Hmq(), hwnd), nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"File Not Found\n" + Dir + "NONE.TXT: no such file",
                                               ";start(...) Not Found\n" + Dir + "EMPTY.TXT: no node start line"}));
  for (const auto &B : qvm::MessageBoxes()) EXPECT_EQ(B.caption, "Quorvane/PM - Error ");
}

TEST_F(Fetch, FilesAndFoldersWhoseNamesDifferInCaseStayApart) {
  Write("case.txt", CrLf({";start(N)", "lower", ";end(N)"}));
  Write("CASE.TXT", CrLf({";start(N)", "upper", ";end(N)"}));
  Write("Guide/y.txt", CrLf({";start(Y)", "big G", ";end(Y)"}));
  Write("guide/y.txt", CrLf({";start(Y)", "small g", ";end(Y)"}));
  Write("only.txt", CrLf({";start(O)", "one", ";end(O)"}));
  NODEOBJECT *pLower = GetNode("case.txt", Dir.c_str(), "N", qvm::Hmq(), hwnd);
  NODEOBJECT *pUpper = GetNode("CASE.TXT", Dir.c_str(), "N", qvm::Hmq(), hwnd);
  ASSERT_NE(pLower, nullptr);
  ASSERT_NE(pUpper, nullptr);
  EXPECT_STREQ(pUpper->FileObj->FileName, "CASE.TXT");
  EXPECT_NE(pLower->FileObj, pUpper->FileObj);
  EXPECT_EQ(qvm::LinesOf(pUpper), (std::vector<std::string>{"upper", "<null>"}));
  NODEOBJECT *pBig = GetNode("y.txt", (Dir + "Guide/").c_str(), "Y", qvm::Hmq(), hwnd);
  NODEOBJECT *pSmall = GetNode("y.txt", (Dir + "guide/").c_str(), "Y", qvm::Hmq(), hwnd);
  ASSERT_NE(pBig, nullptr);
  ASSERT_NE(pSmall, nullptr);
  EXPECT_EQ(std::string(pSmall->DirObj->DirName), Dir + "guide/");
  // The next fetch from the node's own place reaches its own folder.
  NODEOBJECT *pAgain = GetNode(pSmall->FileObj->FileName, pSmall->DirObj->DirName, "Y", qvm::Hmq(), hwnd);
  ASSERT_NE(pAgain, nullptr);
  EXPECT_EQ(qvm::LinesOf(pAgain), (std::vector<std::string>{"small g", "<null>"}));
  // A name that opens its file without regard to case is kept as the file is spelt.
  NODEOBJECT *pOnly = GetNode("ONLY.TXT", Dir.c_str(), "O", qvm::Hmq(), hwnd);
  ASSERT_NE(pOnly, nullptr);
  EXPECT_STREQ(pOnly->FileObj->FileName, "only.txt");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Fetch, DeepDocumentsAndFirstNodeNamesOfAnyLength) {
  // A document 130 bytes and more below the test's folder opens; its first node's name is taken
  // whole, however long, and a link reaches it by that name.
  const std::string Deep = std::string(120, 'p') + "/";
  const std::string Name99(99, 'n'), Name300(300, 'n');
  Write(Deep + "DOC99.TXT", CrLf({";start(" + Name99 + ")", "ninety-nine", ";end(" + Name99 + ")"}));
  Write(Deep + "DOC300.TXT", CrLf({";start(" + Name300 + ")", "three hundred", ";end(" + Name300 + ")"}));
  for (const std::string &Name : {Name99, Name300}) {
    const std::string File = "DOC" + std::to_string(Name.size()) + ".TXT";
    NODEOBJECT *p = GetFirstNode((Dir + Deep + File).c_str(), qvm::Hmq(), hwnd);
    ASSERT_NE(p, nullptr) << File;
    EXPECT_EQ(std::string(p->FullNodeName), Name);
    EXPECT_EQ(std::string(p->DirObj->DirName), Dir + Deep);
    NODEOBJECT *pLinked = GetNode(File.c_str(), (Dir + Deep).c_str(), Name.c_str(), qvm::Hmq(), hwnd);
    ASSERT_NE(pLinked, nullptr) << File;
    EXPECT_EQ(std::string(pLinked->FullNodeName), Name);
  }
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(qvm::MessageBoxes().empty());
}

TEST_F(Fetch, LinkThroughTheLookUpTable) {
  First();
  NODEOBJECT *p = GetNode("MAIN.TXT", Dir.c_str(), "setup", qvm::Hmq(), hwnd);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->FileObj->FileName, "INSTALL.TXT");  // its own links resolve there
  EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{"How to install", "<null>"}));
}

TEST_F(Fetch, NodeInNoFileTheLinkReaches) {
  First();
  EXPECT_EQ(GetNode("MAIN.TXT", Dir.c_str(), "Hidden", qvm::Hmq(), hwnd), nullptr);
  EXPECT_EQ(GetNode("MAIN.TXT", Dir.c_str(), "Gone", qvm::Hmq(), hwnd), nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{Dir + "MAIN.TXT\r\nMAIN.TXT\r\nHidden", "\r\nMAIN.TXT\r\nGone"}));
  for (const auto &B : qvm::MessageBoxes()) EXPECT_EQ(B.caption, "Quorvane/PM - Not Found - Error ");
}

TEST_F(Fetch, LinkedFileNotFound) {
  EXPECT_EQ(GetNode("NOPE.TXT", Dir.c_str(), "X", qvm::Hmq(), hwnd), nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"\r\nNOPE.TXT"}));
}

TEST_F(Fetch, ShortLinksTrimTheEndsOfLinkNames) {
  EXPECT_EQ(GetNode("INSTALL.TXT", Dir.c_str(), "  Setup ", qvm::Hmq(), hwnd), nullptr);
  Write("MAIN.pro", CrLf({";shortlinks()"}));
  First();
  NODEOBJECT *p = GetNode("INSTALL.TXT", Dir.c_str(), "  Setup ", qvm::Hmq(), hwnd);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->FullNodeName, "Setup");
}

// A long name is looked for whole: a node whose name begins with it is not it, and a name
// no node has is Not Found as any other.
TEST_F(Fetch, LongLinkNamesAreLookedForWhole) {
  const std::string Name(200, 'n'), Longer = Name + "x", Prefix = Name.substr(0, 79);
  Write("LONG.TXT", CrLf({";start(" + Longer + ")", "longer", ";end(" + Longer + ")", ";start(" + Name + ")",
                          "two hundred", ";end(" + Name + ")", ";start(" + Prefix + ")", "prefix",
                          ";end(" + Prefix + ")"}));
  const struct {
    std::string Link, Line;
  } Cases[] = {{Name, "two hundred"}, {Longer, "longer"}, {Prefix, "prefix"}};
  for (const auto &C : Cases) {
    NODEOBJECT *p = GetNode("LONG.TXT", Dir.c_str(), C.Link.c_str(), qvm::Hmq(), hwnd);
    ASSERT_NE(p, nullptr) << C.Link.size();
    EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{C.Line, "<null>"}));
  }
  EXPECT_TRUE(Texts().empty());
  const std::string Missing = Name + "y";
  EXPECT_EQ(GetNode("LONG.TXT", Dir.c_str(), Missing.c_str(), qvm::Hmq(), hwnd), nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{Dir + "LONG.TXT\r\nLONG.TXT\r\n" + Missing}));
}

TEST_F(Fetch, RefusedAndFileNodesYieldNothing) {
  First();
  qvm::AnswerPassWord("reader");
  EXPECT_EQ(GetNode("MAIN.TXT", Dir.c_str(), "Secret", qvm::Hmq(), hwnd), nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Not Authorized to View This"}));
  EXPECT_EQ(GetNode("MAIN.TXT", Dir.c_str(), "Jump", qvm::Hmq(), hwnd), nullptr);
  qvm::Drain();
  EXPECT_EQ(ListSize(hFileObjects), 1u);  // only the first node is tied
}

TEST_F(Fetch, ReaderLevelFromThePasswordFileOfTheProfile) {
  First();
  qvm::AnswerPassWord("AUTHOR");
  NODEOBJECT *p = GetNode("MAIN.TXT", Dir.c_str(), "Secret", qvm::Hmq(), hwnd);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ViewSecLvl, 2);
  EXPECT_EQ(CurrentDocument().UserSecurityLevel, 2);
  EXPECT_TRUE(Texts().empty());
  auto Got = qvm::Drain();
  ASSERT_EQ(Got.size(), 2u);  // the first node, then this one
  EXPECT_EQ(Got[1].pNodeObj, p);
}

TEST_F(Fetch, FileFuncFetchesTheTargetAndFreesAOneShotRecord) {
  NewFile *pNF = CreateNewFile("INSTALL.TXT Setup", "Jump", Dir.c_str(), TRUE);
  NODEOBJECT *p = FileFunc(pNF, nullptr, qvm::Hmq(), hwnd);  // freed here: ASan reports a leak otherwise
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->FullNodeName, "Setup");
  NewFile *pKept = CreateNewFile("INSTALL.TXT Setup", "Jump", Dir.c_str(), FALSE);
  EXPECT_NE(FileFunc(pKept, nullptr, qvm::Hmq(), hwnd), nullptr);
  EXPECT_STREQ(pKept->pNodeName, "Setup");  // still the caller's
  FreeNewFile(pKept);
  EXPECT_EQ(FileFunc(nullptr, nullptr, qvm::Hmq(), hwnd), nullptr);
}

TEST_F(Fetch, FileFoundAlongTheSearchPath) {
  Write("PATH/FAR.TXT", CrLf({";start(Far)", "far away", ";end(Far)"}));
  hQVPath = CreateList();
  AddToEnd(hQVPath, strdup((Dir + "PATH/").c_str()));
  CurrentDocument().hQVPath = hQVPath;  // the document searches the program's path
  NODEOBJECT *p = GetNode("FAR.TXT", Dir.c_str(), "Far", qvm::Hmq(), hwnd);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p->DirObj->DirName), Dir + "PATH/");
}

// A file's start lines are noted once for the run; a fetch that follows a change to the file
// on disk reads the file as it is now. Each version holds Setup twice, the first one moving.
TEST_F(Fetch, AFileChangedOnDiskIsReadAgain) {
  auto Fetched = [&] {
    NODEOBJECT *p = GetNode("INSTALL.TXT", Dir.c_str(), "setup", qvm::Hmq(), hwnd);
    return p ? qvm::LinesOf(p).front() : std::string("<none>");
  };
  Write("INSTALL.TXT", CrLf({";start(Other)", "xxx", ";end(Other)", ";start(Setup)", "one", ";end(Setup)"}));
  SetModified("INSTALL.TXT", 1000000000);
  EXPECT_EQ(Fetched(), "one");
  EXPECT_EQ(Fetched(), "one");
  struct Change {
    const char *What;
    std::vector<std::string> Lines;
    long Modified;
  } Changes[] = {
      {"same size, another time",
       {";start(Setup)", "two", ";end(Setup)", ";start(Setup)", "one", ";end(Setup)"}, 1000000001},
      {"another size, the same time",
       {"a line before", ";start(Setup)", "three", ";end(Setup)", ";start(Setup)", "one", ";end(Setup)"},
       1000000001},
  };
  for (const Change &C : Changes) {
    Write("INSTALL.TXT", CrLf(C.Lines));
    SetModified("INSTALL.TXT", C.Modified);
    EXPECT_EQ(Fetched(), C.Lines[C.Lines[0][0] == ';' ? 1 : 2]) << C.What;
  }
  EXPECT_TRUE(Texts().empty());
}

// The second piece of a line cut for its length begins with a start line's text: it is text,
// so that node is in no file, and the node after the cut line is found whole.
TEST_F(Fetch, AStartLineInsideACutLineIsNoStartLine) {
  const std::string Cut = std::string(MyMaxSize, 'x') + ";start(Inside)";
  Write("CUT.TXT", CrLf({";start(Before)", Cut, ";end(Before)", ";start(After)", "after", ";end(After)"}));
  SetModified("CUT.TXT");
  for (int Round = 0; Round < 2; ++Round) {
    EXPECT_EQ(GetNode("CUT.TXT", Dir.c_str(), "Inside", qvm::Hmq(), hwnd), nullptr);
    NODEOBJECT *p = GetNode("CUT.TXT", Dir.c_str(), "after", qvm::Hmq(), hwnd);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(qvm::LinesOf(p).front(), "after");
  }
  EXPECT_EQ(Texts(), (std::vector<std::string>(2, Dir + "CUT.TXT\r\nCUT.TXT\r\nInside")));
}

// Fetch after fetch from one file, in no order, each gives its own node: the first node of its
// name (letter case ignored), never one whose name merely begins the same way.
TEST_F(Fetch, ManyFetchesFromOneFileEachGiveTheirNode) {
  constexpr int Nodes = 1500;
  std::vector<std::string> Lines;
  for (int k = 0; k < Nodes; ++k) {
    const std::string Name = "Node " + std::to_string(k);
    Lines.insert(Lines.end(), {";start(" + Name + ")", "text of " + std::to_string(k), ";end(" + Name + ")"});
  }
  Lines.insert(Lines.end(), {";start(NODE 7)", "a second node 7", ";end(NODE 7)"});
  Write("MANY.TXT", CrLf(Lines));
  SetModified("MANY.TXT");
  std::vector<int> Order(Nodes);
  for (int k = 0; k < Nodes; ++k) Order[k] = k;
  std::shuffle(Order.begin(), Order.end(), std::mt19937(5));
  int Wrong = 0;
  for (int k : Order) {
    NODEOBJECT *p = GetNode("MANY.TXT", Dir.c_str(), ("node " + std::to_string(k)).c_str(), qvm::Hmq(), hwnd);
    if (!p || qvm::LinesOf(p).front() != "text of " + std::to_string(k)) ++Wrong;
    if (p) qvm::Drain();  // released at the end
  }
  EXPECT_EQ(Wrong, 0);
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
