// Print All's tree walk over small documents, its output compared byte for byte.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "common/scanner.h"
#include "common/secfile.h"
#include "linkwalk/linkrecord.h"
#include "listhndl/listhndl.h"
#include "platform/os/os.h"
#include "printfix.h"
#include "viewer/model/options.h"
#include "viewer/print/printall.h"
#include "viewer/print/printnodes.h"
#include "viewer/print/printwalk.h"
#include "viewer/window/inimap.h"

namespace {

using qvpt::CrLf;
using qvpt::TitleLine;

const std::string &Dir() {
  static const std::string D = qvpt::MakeScratchDir();
  return D;
}

struct Stop {
  std::atomic<USHORT> Quit{FALSE};
  ULONG After = 0;        // set Quit once this many records were counted; 0: never
  ULONG LastCount = 0;
};

void CountAndMaybeStop(ULONG NodeCount, void *pContext) {
  auto *pStop = static_cast<Stop *>(pContext);
  pStop->LastCount = NodeCount;
  if (pStop->After && NodeCount >= pStop->After)
    pStop->Quit = TRUE;
}

// Walks from node Node of File in the scratch directory into a fresh output file.
std::string Walk(const std::string &File, const std::string &Node, Stop *pStop = nullptr) {
  Stop Local;
  Stop *p = pStop ? pStop : &Local;
  const std::string Out = Dir() + "walk.out";
  APIRET rc = 1;
  HFILE h = OpenOutPut(Out.c_str(), FILEDEST, &rc);
  EXPECT_EQ(rc, NO_ERROR);
  PrintTree(CreateLinkRecord(Dir().c_str(), File.c_str(), Node.c_str()), h, &p->Quit,
            CountAndMaybeStop, p);
  DosClose(h);
  return qvpt::ReadBytes(Out);
}

// One, Two, Three and Four of the classic order, with a cycle back to One written in other
// letter case, a self link, a leaf node and a caret link.
void WriteOrderDoc() {
  qvpt::WriteCrLf(Dir() + "order.txt", {
      ";start(One)",
      ";title()   The One",
      "One goes to ~Two~ and ~Three~.",
      ";end(One)",
      ";start(Two)",
      "Two goes to ~Four~ and back to ~one~.",
      "",
      ";end(Two)",
      ";start(Three)",
      "Three names ~Three~ itself.",
      ";end(three)",
      ";start(Four)",
      "Four has a ^Leaf^ below.",
      ";end(Four)",
      ";start(Leaf)",
      ";LeafNode()",
      "Leaf names ~Hidden~, which is not followed.",
      ";end(Leaf)",
      ";start(Hidden)",
      "never printed",
      ";end(Hidden)",
  });
}

const std::vector<std::string> OrderOne = {"One goes to Two and Three."};
const std::vector<std::string> OrderTwo = {"Two goes to Four and back to one.", ""};
const std::vector<std::string> OrderFour = {"Four has a  Leaf  below."};
const std::vector<std::string> OrderLeaf = {"Leaf names Hidden, which is not followed."};
const std::vector<std::string> OrderThree = {"Three names Three itself."};

std::string OrderExpected() {
  return TitleLine("The One", 77) + CrLf(OrderOne) + TitleLine("Two", 77) + CrLf(OrderTwo) +
         TitleLine("Four", 77) + CrLf(OrderFour) + TitleLine("Leaf", 77) + CrLf(OrderLeaf) +
         TitleLine("Three", 77) + CrLf(OrderThree);
}

TEST(PrintTree, DepthFirstInLinkOrderEachNodeOnce) {
  WriteOrderDoc();
  Stop S;
  EXPECT_EQ(Walk("order.txt", "One", &S), OrderExpected());
  EXPECT_EQ(S.LastCount, 5u);  // the link back to "one" is a duplicate and is not counted
}

TEST(PrintTree, CancelEndsTheOutputAfterAWholeNode) {
  WriteOrderDoc();
  Stop S;
  S.After = 2;
  EXPECT_EQ(Walk("order.txt", "One", &S),
            TitleLine("The One", 77) + CrLf(OrderOne) + TitleLine("Two", 77) + CrLf(OrderTwo));
  EXPECT_EQ(S.LastCount, 2u);
}

TEST(PrintTree, FileTagsMissingPlacesAndNodesWithoutEnd) {
  qvpt::WriteCrLf(Dir() + "main.txt", {
      ";start(Top)",
      "Top: ~Jump~ ~Nowhere~ ~Gone~ ~Open~ ~Empty~",
      ";end(Top)",
      ";start(Jump)",
      "this text is not printed",
      ";file() other.txt Target",
      ";end(Jump)",
      ";start(Gone)",
      ";file(Gone) missing.txt",
      ";end(Gone)",
      ";start(Empty)",
      ";title(Nothing)",
      ";end(Empty)",
      ";start(Open)",
      "no end tag follows, so nothing of this is printed",
      ";end()",
  });
  qvpt::WriteCrLf(Dir() + "other.txt", {";start(Target)", "Target text", ";end(Target)"});
  Stop S;
  EXPECT_EQ(Walk("main.txt", "Top", &S),
            TitleLine("Top", 77) + CrLf({"Top: Jump Nowhere Gone Open Empty"}) +
                TitleLine("Target", 77) + CrLf({"Target text"}) +
                "File: main.txt**Node Not Found: Nowhere\r\n" +
                "File Not Found: missing.txt\r\n");
  // Top, Jump, Target, Nowhere, Gone, Open, Empty: the missing file is not counted.
  EXPECT_EQ(S.LastCount, 7u);
}

TEST(PrintTree, HiddenPartsAndTitlesAreCutAndLongNamesKeptWhole) {
  const std::string LongTitle(90, 'T');
  const std::string LongNode(100, 'N');
  const std::string LongLink(300, 'L');
  qvpt::WriteCrLf(Dir() + "cut.txt", {
      ";start(Start)",
      ";title(" + LongTitle + ")",  // the qualified form names another node: not a title
      ";title()" + LongTitle,
      "See ~Setup;;setup.hlp~ and ~" + LongNode + "~ and ~" + LongLink + "~.",
      ";end(Start)",
      ";start(Setup;;setup.hlp)",
      "Setup text",
      ";end(Setup;;setup.hlp)",
  });
  EXPECT_EQ(Walk("cut.txt", "Start"),
            LongTitle.substr(0, 77) + "\r\n" + CrLf({"See Setup and " + LongNode + " and " + LongLink + "."}) +
                TitleLine("Setup", 77) + CrLf({"Setup text"}) +
                "File: cut.txt**Node Not Found: " + LongNode + "\r\n" +
                "File: cut.txt**Node Not Found: " + LongLink + "\r\n");
}

// A title line holds 77 characters, not bytes: UTF-8 titles are padded and cut by character;
// bytes that are not UTF-8 count one each.
TEST(PrintTree, TitleLinesCountCharacters) {
  const std::string U = "\xC3\xBC";  // one character in two bytes
  std::string U80;
  for (int i = 0; i < 80; i++)
    U80 += U;
  const struct {
    std::string Title;
    std::string Line;  // the expected title line, CR LF included
  } Cases[] = {
      {"Plain", "Plain" + std::string(72, '-') + "\r\n"},
      {std::string(80, 'a'), std::string(77, 'a') + "\r\n"},
      {"Gr" + U + "n", "Gr" + U + "n" + std::string(73, '-') + "\r\n"},
      {U80, U80.substr(0, 2 * 77) + "\r\n"},
      {"Gr\xFCn", "Gr\xFCn" + std::string(73, '-') + "\r\n"},  // Latin-1: not UTF-8
      {std::string(76, 'b') + U + U, std::string(76, 'b') + U + "\r\n"},
  };
  for (const auto &c : Cases) {
    qvpt::WriteCrLf(Dir() + "titles.txt", {";start(T)", ";title() " + c.Title, "text", ";end(T)"});
    EXPECT_EQ(Walk("titles.txt", "T"), c.Line + CrLf({"text"})) << c.Title;
    std::string Listed;
    AppendTitleLine(Listed, c.Title.c_str(), 77);  // Print List's lines are cut the same way
    EXPECT_EQ(Listed, c.Line) << c.Title;
  }
}

// A node of a long name ends at its end tag, and links that share a long beginning lead to
// nodes of their own.
TEST(PrintTree, NodesOfLongNamesEndAndAreToldApart) {
  const std::string Long(100, 'N');
  const std::string Common(255, 'L');
  qvpt::WriteCrLf(Dir() + "long.txt", {
      ";start(Start)",
      "Go ~" + Long + "~, ~" + Common + "1~ and ~" + Common + "2~.",
      ";end(Start)",
      ";start(" + Long + ")",
      "long text",
      ";end(" + Long + ")",
      ";start(After)",
      "text of the next node",
      ";end(After)",
      ";start(" + Common + "1)",
      "first",
      ";end(" + Common + "1)",
      ";start(" + Common + "2)",
      "second",
      ";end(" + Common + "2)",
  });
  EXPECT_EQ(Walk("long.txt", "Start"),
            TitleLine("Start", 77) + CrLf({"Go " + Long + ", " + Common + "1 and " + Common + "2."}) +
                TitleLine(Long, 77) + CrLf({"long text"}) + TitleLine(Common, 77) + CrLf({"first"}) +
                TitleLine(Common, 77) + CrLf({"second"}));
}

TEST(PrintTree, APieceOfAnOverLongLineIsPrintedAsTextNeverATag) {
  // 65000 x's fill the line reader's buffer: each tag text after them is the same line's
  // second piece, printed as a line of the node it stands in.
  const std::string Fill(MyMaxSize, 'x');
  qvpt::WriteCrLf(Dir() + "pieces.txt", {
      ";start(Top)", "~Two~", Fill + ";end(Top)", "more", ";end(Top)",
      Fill + ";start(Two) ghost", ";start(Two)", Fill + ";title() Wrong", ";end(Two)",
  });
  EXPECT_EQ(Walk("pieces.txt", "Top"),
            TitleLine("Top", 77) + CrLf({"Two", Fill, ";end(Top)", "more"}) + TitleLine("Two", 77) +
                CrLf({Fill, ";title() Wrong"}));
}

TEST(PrintTree, LookupTableNodeIsPrintedWithItsOwnLinks) {
  qvpt::WriteCrLf(Dir() + "home.txt", {";start(Home)", "Home: ~Far~ ~far~", ";end(Home)"});
  qvpt::WriteCrLf(Dir() + "far.txt", {";start(Far)", "Far: ~Near~", ";end(Far)",
                                      ";start(Near)", "Near text", ";end(Near)"});
  qvpt::WriteCrLf(Dir() + "look.lst", {";file(Far) far.txt"});
  LoadLookUpFile(CurrentDocument().hSecondaryFile, ";lookUpfile() look.lst", Dir().c_str());
  ASSERT_NE(ScanLookUpFile(CurrentDocument().hSecondaryFile, "far"), nullptr);
  EXPECT_EQ(Walk("home.txt", "Home"),
            TitleLine("Home", 77) + CrLf({"Home: Far far"}) + TitleLine("Far", 77) + CrLf({"Far: Near"}) +
                TitleLine("Near", 77) + CrLf({"Near text"}));
}

// Start lines are found as the node scanner finds them, in a file that fits one reader buffer
// (whose start lines the walk notes once) and in one that does not.
TEST(PrintTree, StartLinesMatchInSmallAndLargeFiles) {
  const std::vector<std::string> Doc = {
      ";start(Top)", "~A~ ~A)B~ ~a~ ~Twice~ ~Last~ ~Missing~", ";end(Top)",
      ";START(a)b) text after the name", "first A", ";end(A)", ";end(A)B)",
      ";start(Twice)", "first Twice", ";end(Twice)",
      ";start(Twice)", "second Twice", ";end(Twice)",
  };
  const std::string Expected =
      TitleLine("Top", 77) + CrLf({"A A)B a Twice Last Missing"}) + TitleLine("A", 77) +
      CrLf({"first A"}) + TitleLine("A)B", 77) + CrLf({"first A"}) + TitleLine("Twice", 77) +
      CrLf({"first Twice"}) + TitleLine("Last", 77) + CrLf({"last"}) +
      "File: %s**Node Not Found: Missing\r\n";
  std::vector<std::string> Small = Doc;
  Small.insert(Small.end(), {";start(Last)", "last", ";end(Last)"});
  std::vector<std::string> Large = Doc;
  for (int i = 0; i < 1200; i++)
    Large.push_back(";comment line " + std::string(60, 'c'));
  Large.insert(Large.end(), {";start(Last)", "last", ";end(Last)"});
  qvpt::WriteCrLf(Dir() + "small.txt", Small);
  qvpt::WriteCrLf(Dir() + "large.txt", Large);
  ASSERT_GT(qvpt::ReadBytes(Dir() + "large.txt").size(), 65000u);
  auto With = [&](const char *pFile) {
    std::string E = Expected;
    E.replace(E.find("%s"), 2, pFile);
    return E;
  };
  EXPECT_EQ(Walk("small.txt", "Top"), With("small.txt"));
  EXPECT_EQ(Walk("large.txt", "Top"), With("large.txt"));
}

// Nodes of a file larger than one reader buffer, linked from its end back to its start and
// into its middle: each is found wherever the walk comes from.
TEST(PrintTree, NodesOfALargeFileAreFoundInAnyOrder) {
  std::vector<std::string> Doc = {";start(A)", "A: ~Z~ ~B~", ";end(A)",
                                  ";start(B)", "B text", ";end(B)"};
  auto Filler = [&Doc] {
    for (int i = 0; i < 1000; i++)
      Doc.push_back(";comment line " + std::string(60, 'c'));
  };
  Filler();
  Doc.insert(Doc.end(), {";start(Y)", "Y: ~B~ ~a~", ";end(Y)"});
  Filler();
  Doc.insert(Doc.end(), {";start(Z)", "Z: ~Y~", ";end(Z)"});
  qvpt::WriteCrLf(Dir() + "far.txt", Doc);
  ASSERT_GT(qvpt::ReadBytes(Dir() + "far.txt").size(), 2 * 65000u);
  Stop S;
  EXPECT_EQ(Walk("far.txt", "A", &S),
            TitleLine("A", 77) + CrLf({"A: Z B"}) + TitleLine("Z", 77) + CrLf({"Z: Y"}) +
                TitleLine("Y", 77) + CrLf({"Y: B a"}) + TitleLine("B", 77) + CrLf({"B text"}));
  EXPECT_EQ(S.LastCount, 4u);
}

// A chain of files, each left for the next one and come back to after all the others: more
// files than the walk keeps open at once.
TEST(PrintTree, FilesLeftAndComeBackToAfterManyOthers) {
  constexpr int Files = 24;
  std::string Expected, Rests;
  for (int i = 0; i < Files; i++) {
    const std::string N = std::to_string(i);
    qvpt::WriteCrLf(Dir() + "chain" + N + ".txt",
                    {";start(Top)", "top " + N + " ~Go~ ~Rest~", ";end(Top)",
                     ";start(Go)", ";file() chain" + std::to_string(i + 1) + ".txt Top", ";end(Go)",
                     ";start(Rest)", "rest " + N, ";end(Rest)"});
    Expected += TitleLine("Top", 77) + CrLf({"top " + N + " Go Rest"});
    Rests = TitleLine("Rest", 77) + CrLf({"rest " + N}) + Rests;
  }
  Expected += "File Not Found: chain" + std::to_string(Files) + ".txt\r\n" + Rests;
  Stop S;
  EXPECT_EQ(Walk("chain0.txt", "Top", &S), Expected);
  EXPECT_EQ(S.LastCount, 3u * Files);
}

TEST(PrintTree, ShortLinksIgnoreBlanksAroundNames) {
  qvpt::WriteCrLf(Dir() + "short.txt", {";start(A)", "A: ~ B ~", ";end(A)",
                                        ";start(B)", "B text", ";end(B)"});
  CurrentDocument().ShortLinks = TRUE;
  const std::string Out = Walk("short.txt", "A");
  CurrentDocument().ShortLinks = FALSE;
  EXPECT_EQ(Out, TitleLine("A", 77) + CrLf({"A:  B "}) + TitleLine("B", 77) + CrLf({"B text"}));
}

TEST(PrintTree, LineEndsOfEveryKindAndAMissingLastEnd) {
  qvpt::WriteBytes(Dir() + "ends.txt",
                   ";start(E)\r\nfirst\nsecond\rthird\r\n;end(E)\r\n;start(F)\r\nlast\r\n;end(F)");
  EXPECT_EQ(Walk("ends.txt", "E"), TitleLine("E", 77) + CrLf({"first", "second", "third"}));
  EXPECT_EQ(Walk("ends.txt", "F"), TitleLine("F", 77) + CrLf({"last"}));
}

TEST(PrintTree, OutputReplacesAnExistingFile) {
  WriteOrderDoc();
  qvpt::WriteBytes(Dir() + "walk.out", std::string(20000, 'x'));
  EXPECT_EQ(Walk("order.txt", "One"), OrderExpected());
}

TEST(PrintTree, WithoutAnOpenOutputNothingIsWalked) {
  WriteOrderDoc();
  Stop S;
  S.LastCount = 12345;  // stays as it is unless the walk counts a node
  EXPECT_EQ(PrintTree(CreateLinkRecord(Dir().c_str(), "order.txt", "One"), QV_INVALID_HFILE,
                      &S.Quit, CountAndMaybeStop, &S),
            0u);
  EXPECT_EQ(S.LastCount, 12345u);
}

// An output written over an earlier one, longer or shorter, holds nothing of it afterwards;
// with no node to start from, the earlier output is gone and nothing is written.
TEST(PrintTree, APrintOverAnEarlierOutputLeavesOnlyItsOwn) {
  WriteOrderDoc();
  const std::string Fresh = Walk("order.txt", "One");
  ASSERT_FALSE(Fresh.empty());
  struct Case {
    std::string Earlier;
    bool bFirst;
  } cases[] = {{std::string(3 * Fresh.size() + 1000, 'e'), true},
               {std::string(10, 'e'), true},
               {Fresh + "tail", true},
               {std::string(5000, 'e'), false}};
  const std::string Out = Dir() + "over.out";
  for (const Case &c : cases) {
    qvpt::WriteBytes(Out, c.Earlier);
    APIRET rc = 1;
    HFILE h = OpenOutPut(Out.c_str(), FILEDEST, &rc);
    ASSERT_EQ(rc, NO_ERROR);
    Stop S;
    APIRET WriteRc = 12345;
    PrintTree(c.bFirst ? CreateLinkRecord(Dir().c_str(), "order.txt", "One") : nullptr, h, &S.Quit,
              CountAndMaybeStop, &S, &WriteRc);
    DosClose(h);
    EXPECT_EQ(WriteRc, NO_ERROR);
    EXPECT_EQ(qvpt::ReadBytes(Out), c.bFirst ? Fresh : std::string()) << c.Earlier.size();
  }
}

// A port sent to a file adds each printout to its end: nothing it held is cut, also when the
// walk is stopped before it wrote anything.
TEST(PrintTree, APortSentToAFileKeepsWhatItHeld) {
  WriteOrderDoc();
  const std::string Fresh = Walk("order.txt", "One");
  const std::string Out = Dir() + "port.out";
  const std::string Earlier = "an earlier printout\r\n";
  setenv("LPT3", Out.c_str(), 1);
  for (const bool bStopped : {true, false}) {
    qvpt::WriteBytes(Out, Earlier);
    APIRET rc = 1;
    HFILE h = OpenOutPut("LPT3", LPT3, &rc);
    ASSERT_EQ(rc, NO_ERROR);
    Stop S;
    S.Quit = bStopped ? TRUE : FALSE;
    PrintTree(CreateLinkRecord(Dir().c_str(), "order.txt", "One"), h, &S.Quit, CountAndMaybeStop, &S);
    DosClose(h);
    EXPECT_EQ(qvpt::ReadBytes(Out), bStopped ? Earlier : Earlier + Fresh) << bStopped;
  }
  unsetenv("LPT3");
}

// A write that fails (here a full device) is reported at the end; the walk still goes through.
TEST(PrintTree, AFailedWriteIsReported) {
  WriteOrderDoc();
  struct Case {
    std::string Out;
    bool Fails;
  } cases[] = {{Dir() + "written.out", false}, {"/dev/full", true}};
  for (const Case &c : cases) {
    APIRET rc = 1;
    HFILE h = OpenOutPut(c.Out.c_str(), FILEDEST, &rc);
    ASSERT_EQ(rc, NO_ERROR) << c.Out;
    Stop S;
    APIRET WriteRc = 12345;
    PrintTree(CreateLinkRecord(Dir().c_str(), "order.txt", "One"), h, &S.Quit, CountAndMaybeStop, &S,
              &WriteRc);
    DosClose(h);
    EXPECT_EQ(WriteRc != NO_ERROR, c.Fails) << c.Out;
    EXPECT_EQ(S.LastCount, 5u) << c.Out;
  }
}

}  // namespace
