// The document walk behind the document search and Go to node, its matching and the go-to
// filter, on a small document of three files, a lookup file and protected nodes.
#include <gtest/gtest.h>

#include <re2/re2.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "listhndl/listhndl.h"
#include "tests/support/scratch.h"
#include "viewer/features/docsearch.h"
#include "viewer/features/docwalk.h"
#include "viewer/features/heldhits.h"
#include "viewer/features/namefilter.h"

namespace {

class DocWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = qvtest::NewTempDir("docwalk.");
    Write("main.txt", {";start(Main)", ";title() The main page", "See ~the other file;;Other~ and ^Inner^.",
                       ";end(Main)", ";start(Other)", ";file() other.txt Other Start", ";end(Other)",
                       ";start(Locked)", ";pwreq() secret", "a needle behind a password", ";end(Locked)",
                       ";start(Level)", ";seclvl() view=2", "a needle for level two", ";end(Level)",
                       ";start(Unfinished)", "a needle in a node without its end"});
    Write("other.txt", {";start(Other Start)", "first line", "", "Needle in CAPITALS, needle again",
                        ";start(Inner)", ";title(Inner) Inside", "inner needle", ";end(Inner)", "outer tail",
                        ";end(Other Start)", ";start(Shown)", ";show() " + Dir + "shown.dat", "not shown", ";end(Shown)"});
    Write("shown.dat", {"the ~file~ shown as it is, needle"});
    Write("late.txt", {";start(Late)", "a late needle, \xC3\xA9t\xC3\xA9 needle", ";end(Late)"});
    Start = DocWalkStart{Dir, "main.txt", {";file(Late) late.txt", "a comment line"}, 0, {}};
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  void Write(const std::string &Name, const std::vector<std::string> &Lines) {
    qvtest::WriteFileBytes(Dir + Name, qvtest::CrLf(Lines));
  }
  std::shared_ptr<const DocSnapshot> Walk(DocWalkProgress *pProgress = nullptr) {
    return WalkDocument(*Cache, Start, nullptr, pProgress);
  }
  const DocNode *NodeNamed(const DocSnapshot &Snap, const std::string &Name) {
    for (const auto &File : Snap.Files)
      for (const DocNode &Node : File->Nodes)
        if (Node.Name == Name) return &Node;
    return nullptr;
  }
  // "file node row col len" for each hit of Text.
  std::vector<std::string> Hits(const DocSnapshot &Snap, const std::string &Text, bool Case, bool Regex,
                                BYTE Level = 0, bool PassWordGiven = false, int *pSkipped = nullptr) {
    std::string Why;
    auto Pattern = CompileFind(Text, Case, Regex, &Why);
    EXPECT_TRUE(Pattern) << Why;
    std::vector<std::string> Out;
    if (!Pattern) return Out;
    FindInSnapshot(Snap, *Pattern, Level, PassWordGiven, nullptr, [&](const DocHit *pHit) {
      if (!pHit) {
        if (pSkipped) ++*pSkipped;
        return true;
      }
      const DocFile &File = *Snap.Files[pHit->File];
      const DocNode &Node = File.Nodes[pHit->Node];
      Out.push_back(File.Name + " " + Node.Name + " " + std::to_string(Node.Lines[pHit->Line].Row) + " " +
                    std::to_string(pHit->Col) + " " + std::to_string(pHit->Len));
      return true;
    });
    return Out;
  }

  std::string Dir;
  std::shared_ptr<DocCache> Cache = NewDocCache();
  DocWalkStart Start;
};

TEST_F(DocWalk, VisitsFileTagsThenTheLookupFilesAndReadsNodesAsShown) {
  auto Snap = Walk();
  ASSERT_TRUE(Snap);
  std::vector<std::string> Files;
  for (const auto &File : Snap->Files) Files.push_back(File->Name);
  EXPECT_EQ(Files, (std::vector<std::string>{"main.txt", "other.txt", "late.txt"}));

  const DocNode *pMain = NodeNamed(*Snap, "Main");
  ASSERT_TRUE(pMain);
  EXPECT_EQ(pMain->Title, "The main page");
  ASSERT_EQ(pMain->Lines.size(), 1u);
  EXPECT_EQ(LineText(*pMain, pMain->Lines[0]), "See the other file and  Inner .");  // markers gone
  EXPECT_EQ(pMain->StartLine, 1u);

  const DocNode *pOther = NodeNamed(*Snap, "Other");
  ASSERT_TRUE(pOther);
  EXPECT_TRUE(pOther->Redirect);
  EXPECT_TRUE(pOther->Lines.empty());
  EXPECT_EQ(NodeNamed(*Snap, "Unfinished"), nullptr);  // shows nothing: not in the document

  const DocNode *pStart = NodeNamed(*Snap, "Other Start");
  ASSERT_TRUE(pStart);
  EXPECT_EQ(pStart->StartLine, 1u);
  std::vector<ULONG> Rows;
  for (const DocLine &L : pStart->Lines) Rows.push_back(L.Row);
  EXPECT_EQ(Rows, (std::vector<ULONG>{0, 2, 3, 4}));  // the inner node's text is its own text too
  const DocNode *pInner = NodeNamed(*Snap, "Inner");
  ASSERT_TRUE(pInner);
  EXPECT_EQ(pInner->Title, "Inside");
  EXPECT_EQ(pInner->StartLine, 5u);
  const DocNode *pShown = NodeNamed(*Snap, "Shown");
  ASSERT_TRUE(pShown);
  ASSERT_EQ(pShown->Lines.size(), 1u);
  EXPECT_EQ(LineText(*pShown, pShown->Lines[0]), "the ~file~ shown as it is, needle");  // as the file has it
}

TEST_F(DocWalk, UnchangedFilesAreNotReadAgainAndAChangedOneIs) {
  DocWalkProgress First, Second, Third;
  auto Snap1 = Walk(&First);
  EXPECT_EQ(First.FilesRead.load(), 3u);
  auto Snap2 = Walk(&Second);
  EXPECT_EQ(Second.FilesRead.load(), 0u);
  EXPECT_EQ(Snap1->Files[1], Snap2->Files[1]);  // the very same record
  Write("other.txt", {";start(Other Start)", "changed needle", ";end(Other Start)"});
  struct utimbuf Later{2000000000, 2000000000};
  utime((Dir + "other.txt").c_str(), &Later);
  auto Snap3 = Walk(&Third);
  EXPECT_EQ(Third.FilesRead.load(), 1u);
  EXPECT_EQ(Hits(*Snap3, "needle", false, false, 0, false).size(), 3u);  // other.txt's one and late.txt's two
}

// Two documents with one starting file but different search paths: each walk finds the files
// (and the ;show() file) of its own path, though both share one cache.
TEST_F(DocWalk, FilesAreLocatedAlongTheDocumentsOwnSearchPath) {
  for (const char *Sub : {"doc", "one", "two"}) std::filesystem::create_directories(Dir + Sub);
  Write("doc/start.txt", {";start(Start)", "~Lib~", ";end(Start)", ";start(Lib)", ";file() lib.txt Lib", ";end(Lib)"});
  for (const char *Shelf : {"one", "two"}) {
    Write(std::string(Shelf) + "/lib.txt", {";start(Lib)", std::string("the ") + Shelf + " library", ";end(Lib)",
                                            ";start(Page)", ";show() page.dat", ";end(Page)"});
    Write(std::string(Shelf) + "/page.dat", {std::string("the ") + Shelf + " page"});
  }
  for (const std::string Shelf : {"one", "two"}) {
    const ULONG hPath = CreateList();
    AddToEnd(hPath, strdup((Dir + "nowhere/").c_str()));
    AddToEnd(hPath, strdup((Dir + Shelf + "/").c_str()));
    const DocWalkStart Own{Dir + "doc/", "start.txt", {}, hPath, {}};
    auto Snap = WalkDocument(*Cache, Own, nullptr, nullptr);
    DeleteCompleteList(hPath);
    ASSERT_TRUE(Snap);
    ASSERT_EQ(Snap->Files.size(), 2u) << Shelf;
    EXPECT_EQ(Snap->Files[1]->Dir, Dir + Shelf + "/");
    EXPECT_EQ(Hits(*Snap, Shelf, false, false), (std::vector<std::string>{"lib.txt Lib 0 4 3", "lib.txt Page 0 4 3"}))
        << Shelf;
  }
  // Without a search path, only the starting file's folder is looked in.
  auto Bare = WalkDocument(*Cache, DocWalkStart{Dir + "doc/", "start.txt", {}, 0, {}}, nullptr, nullptr);
  ASSERT_TRUE(Bare);
  EXPECT_EQ(Bare->Files.size(), 1u);
}

TEST_F(DocWalk, FilesOutsideTheAllowedFoldersAreCountedNotRead) {
  for (const char *Sub : {"doc", "away"}) std::filesystem::create_directories(Dir + Sub);
  Write("doc/start.txt", {";start(Start)", "~Far~ ~Page~", ";end(Start)", ";start(Far)",
                          ";file() " + Dir + "away/far.txt Far", ";end(Far)", ";start(Page)",
                          ";show() " + Dir + "away/page.dat", ";end(Page)"});
  Write("away/far.txt", {";start(Far)", "a far needle", ";end(Far)"});
  Write("away/page.dat", {"a shown needle"});
  DocWalkStart Limited{Dir + "doc/", "start.txt", {}, 0, {}};
  Limited.Limit = DocReadLimit{false, {std::filesystem::canonical(Dir + "doc").string()}};
  DocWalkProgress Progress;
  auto Snap = WalkDocument(*Cache, Limited, nullptr, &Progress);
  ASSERT_TRUE(Snap);
  EXPECT_EQ(Snap->Files.size(), 1u);
  EXPECT_EQ(Progress.FilesOutside.load(), 1u);
  EXPECT_TRUE(Hits(*Snap, "needle", false, false).empty());
  // Once the document may read anywhere, the same cache gives both files and the shown text.
  Limited.Limit = DocReadLimit{};
  auto Whole = WalkDocument(*Cache, Limited, nullptr, nullptr);
  ASSERT_TRUE(Whole);
  EXPECT_EQ(Whole->Files.size(), 2u);
  EXPECT_EQ(Hits(*Whole, "needle", false, false),
            (std::vector<std::string>{"start.txt Page 0 8 6", "far.txt Far 0 6 6"}));
}

// A huge ;show() file is read as the window shows it: its first part only, then the line that
// says the rest is left out. The file is sparse: a line, a GiB of NUL bytes with a needle
// half-way that lies past the bound.
TEST_F(DocWalk, AHugeShownFileIsSearchedOnlyUpToWhereItsShownTextEnds) {
  const std::string Huge = Dir + "huge.dat";
  Write("huge.dat", {"the first needle"});
  ASSERT_EQ(truncate(Huge.c_str(), 1LL << 30), 0);
  {
    std::fstream Out(Huge, std::ios::in | std::ios::out | std::ios::binary);
    Out.seekp(512LL << 20);
    Out << "\na needle past the bound\n";
    ASSERT_TRUE(Out.good());
  }
  Write("main.txt", {";start(Main)", ";show() " + Huge, ";end(Main)"});
  Start.LookUpLines.clear();
  auto Snap = Walk();
  ASSERT_TRUE(Snap);
  EXPECT_EQ(Hits(*Snap, "needle", false, false), (std::vector<std::string>{"main.txt Main 0 10 6"}));
  const DocNode *pMain = NodeNamed(*Snap, "Main");
  ASSERT_TRUE(pMain);
  ASSERT_GE(pMain->Lines.size(), 2u);
  EXPECT_EQ(LineText(*pMain, pMain->Lines.back()).rfind("[The rest of the file is left out: shown are its first ", 0), 0u)
      << LineText(*pMain, pMain->Lines.back());
  EXPECT_LT(pMain->Text.size(), 1u << 20);  // the NUL pieces show nothing
  std::filesystem::remove(Huge);
}

TEST_F(DocWalk, MatchingByWordCaseAndExpression) {
  auto Snap = Walk();
  struct Case {
    const char *Text;
    bool MatchCase, Regex;
    std::vector<std::string> Want;
  } Cases[] = {
      {"needle", false, false,
       {"other.txt Other Start 2 0 6", "other.txt Other Start 2 20 6", "other.txt Other Start 3 6 6",
        "other.txt Inner 0 6 6", "other.txt Shown 0 27 6", "late.txt Late 0 7 6", "late.txt Late 0 19 6"}},
      {"Needle", true, false, {"other.txt Other Start 2 0 6"}},
      {"n[e]+dle a", false, true, {"other.txt Other Start 2 20 8"}},
      {"\xC3\x89T\xC3\x89", false, false, {"late.txt Late 0 15 3"}},  // columns count characters
      {"x*", false, true, {}},                                          // empty matches are no hits
  };
  for (const Case &C : Cases) EXPECT_EQ(Hits(*Snap, C.Text, C.MatchCase, C.Regex), C.Want) << C.Text;
  std::string Why;
  EXPECT_FALSE(CompileFind("(unclosed", false, true, &Why));
  EXPECT_FALSE(Why.empty());
  EXPECT_TRUE(CompileFind("(unclosed", false, false, &Why));  // a plain word takes any text
}

// Lines as shown, whatever path their bytes take: plain ASCII as it stands, markup rewritten, a
// NUL ending the line, code page 850 turned into UTF-8 (judged on the shown form, so a stray byte
// in a hidden part leaves the line UTF-8), and nodes that overlap or hold a ;show() tag after
// lines of text.
TEST_F(DocWalk, LinesAreReadAsShownWhateverTheyHold) {
  Write("tricky.txt", {";start(Outer)", "plain line", "`high` ^caret^ ~link;;hidden~", std::string("cut\0off", 7),
                       "caf\x82 in code page 850", "~a;;b\xFF~ stays UTF-8 \xE2\x80\x98q\xE2\x80\x99",
                       ";start(Inner)", "both take this", ";end(Outer)", "only the inner one", ";end(Inner)",
                       ";start(Late show)", "text before the tag", ";show() " + Dir + "shown.dat", ";end(Late show)",
                       ";start(After)", "the room is free again", ";end(After)"});
  auto Snap = WalkDocument(*Cache, DocWalkStart{Dir, "tricky.txt", {}, 0, {}}, nullptr, nullptr);
  ASSERT_TRUE(Snap);
  auto Shown = [&](const char *Name) {
    std::vector<std::string> Out;
    if (const DocNode *pNode = NodeNamed(*Snap, Name))
      for (const DocLine &L : pNode->Lines) Out.push_back(std::to_string(L.Row) + " " + LineText(*pNode, L));
    return Out;
  };
  EXPECT_EQ(Shown("Outer"), (std::vector<std::string>{"0 plain line", "1 high  caret  link", "2 cut",
                                                      "3 caf\xC3\xA9 in code page 850",
                                                      "4 a stays UTF-8 \xE2\x80\x98q\xE2\x80\x99", "5 both take this"}));
  EXPECT_EQ(Shown("Inner"), (std::vector<std::string>{"0 both take this", "1 only the inner one"}));
  EXPECT_EQ(Shown("Late show"), (std::vector<std::string>{"0 the ~file~ shown as it is, needle"}));
  EXPECT_EQ(Shown("After"), (std::vector<std::string>{"0 the room is free again"}));
}

// A plain word is found without RE2 where that finds the same: the hits of each word equal those
// of the word written as a regular expression (which RE2 always matches), in the fixture and in
// a node holding the characters RE2's case folding adds to 'k' and 's'.
TEST_F(DocWalk, PlainWordsFindWhatTheSameWordAsAnExpressionFinds) {
  Write("late.txt", {";start(Late)", "a late needle, \xC3\xA9t\xC3\xA9 needle", "5 \xE2\x84\xAA and \xC5\xBFo on",
                     "NEEDLE at the end: needle", "needle", ";end(Late)"});
  auto Snap = Walk();
  ASSERT_TRUE(Snap);
  for (const char *Word : {"needle", "NEEDLE", "e", "le a", "k", "so", "5 k", "\xC3\xA9t\xC3\xA9"})
    for (bool Case : {false, true}) {
      const std::vector<std::string> Plain = Hits(*Snap, Word, Case, false);
      EXPECT_EQ(Plain, Hits(*Snap, RE2::QuoteMeta(Word), Case, true)) << Word << " case " << Case;
      if (std::string(Word) == "k") {
        EXPECT_EQ(Plain.size(), Case ? 0u : 1u);  // the Kelvin sign
      }
    }
}

TEST_F(DocWalk, ProtectedNodesAreNotSearchedAndCounted) {
  auto Snap = Walk();
  int Skipped = 0;
  EXPECT_EQ(Hits(*Snap, "needle", false, false, 0, false, &Skipped).size(), 7u);
  EXPECT_EQ(Skipped, 2);  // the password node and the level-two node
  Skipped = 0;
  std::vector<std::string> AtTwo = Hits(*Snap, "needle for level", false, false, 2, true, &Skipped);
  EXPECT_EQ(AtTwo, (std::vector<std::string>{"main.txt Level 0 2 16"}));
  EXPECT_EQ(Skipped, 1);  // a password node is never searched
}

// "file node line col len" of a hit, and the hits of one file as FindInFile gives them.
std::string HitText(const DocHit &H) {
  return std::to_string(H.File) + " " + std::to_string(H.Node) + " " + std::to_string(H.Line) + " " +
         std::to_string(H.Col) + " " + std::to_string(H.Len);
}
FileHits MatchFile(const DocFile &File, const FindPattern &Pattern) {
  FileHits Found;
  FindInFile(File, 0, Pattern, 0, false, nullptr, [&](const DocHit *pHit) {
    if (pHit) Found.Hits.push_back(*pHit);
    else Found.Skipped++;
    return true;
  });
  return Found;
}

// A search kept whole serves a later one for every file the walk finds unchanged: the walk
// hands those on without the crew's work, only the changed file is matched, and the hits put
// together are those of a search from scratch.
TEST_F(DocWalk, HeldHitsServeTheUnchangedFilesAndAChangedOneIsMatchedAgain) {
  std::string Why;
  const auto Pattern = CompileFind("needle", false, false, &Why);
  ASSERT_TRUE(Pattern) << Why;
  auto Snap1 = Walk();
  ASSERT_TRUE(Snap1);
  std::vector<DocHit> Hits1;
  std::vector<ULONG> Skipped1;
  for (ULONG f = 0; f < Snap1->Files.size(); f++) {
    FileHits Found = MatchFile(*Snap1->Files[f], *Pattern);
    for (DocHit &H : Found.Hits) Hits1.push_back(DocHit{f, H.Node, H.Line, H.Col, H.Len});
    Skipped1.push_back(Found.Skipped);
  }
  const HeldHits Held(Snap1, Hits1, Skipped1);
  ASSERT_TRUE(Held.Of(Snap1->Files[0].get()));
  EXPECT_EQ(Held.Of(Snap1->Files[0].get())->Skipped, 2u);  // the password node and the level-two node
  EXPECT_EQ(Held.Of(Snap1->Files[2].get())->Hits.size(), 2u);

  Write("other.txt", {";start(Other Start)", "changed needle, needle", ";end(Other Start)"});
  struct utimbuf Later{2000000000, 2000000000};
  utime((Dir + "other.txt").c_str(), &Later);
  std::mutex Lock;
  std::vector<std::string> Matched;
  std::vector<std::string> Together;
  ULONG SkippedTogether = 0, f = 0;
  auto Snap2 = WalkDocument(
      *Cache, Start, nullptr, nullptr,
      [&](const std::shared_ptr<const DocFile> &File) {
        const FileHits *pHeld = Held.Of(File.get());
        const FileHits Found = pHeld ? *pHeld : MatchFile(*File, *Pattern);
        for (const DocHit &H : Found.Hits) Together.push_back(HitText(DocHit{f, H.Node, H.Line, H.Col, H.Len}));
        SkippedTogether += Found.Skipped;
        f++;
      },
      [&](const std::shared_ptr<const DocFile> &File) {
        std::lock_guard<std::mutex> Guard(Lock);
        Matched.push_back(File->Name);
      },
      [&](const DocFile &File) { return !Held.Of(&File); });
  ASSERT_TRUE(Snap2);
  EXPECT_EQ(Matched, (std::vector<std::string>{"other.txt"}));
  EXPECT_EQ(Held.Of(Snap2->Files[1].get()), nullptr);  // the changed file is a new record
  std::vector<std::string> Fresh;
  ULONG SkippedFresh = 0;
  FindInSnapshot(*Snap2, *Pattern, 0, false, nullptr, [&](const DocHit *pHit) {
    if (pHit) Fresh.push_back(HitText(*pHit));
    else SkippedFresh++;
    return true;
  });
  EXPECT_EQ(Together, Fresh);
  EXPECT_EQ(Fresh.size(), 4u);  // other.txt's two, late.txt's two
  EXPECT_EQ(SkippedTogether, SkippedFresh);

  // A list that does not cover its snapshot's files holds nothing.
  const HeldHits Partial(Snap1, Hits1, std::vector<ULONG>(1, 0));
  EXPECT_EQ(Partial.Of(Snap1->Files[0].get()), nullptr);
}

// Walks of several documents at once, each from its own thread, share the reading crew: each
// gets its own files, in its own order, each file's work done once.
TEST_F(DocWalk, WalksAtOnceShareTheReadingCrew) {
  constexpr int Docs = 4, Chapters = 12;
  std::vector<DocWalkStart> Starts;
  for (int d = 0; d < Docs; d++) {
    const std::string Sub = Dir + "doc" + std::to_string(d) + "/";
    std::filesystem::create_directory(Sub);
    std::vector<std::string> Main;
    for (int c = 0; c < Chapters; c++)
      Main.insert(Main.end(), {";start(L" + std::to_string(c) + ")", ";file() c" + std::to_string(c) + ".txt C",
                               ";end(L" + std::to_string(c) + ")"});
    qvtest::WriteFileBytes(Sub + "main.txt", qvtest::CrLf(Main));
    for (int c = 0; c < Chapters; c++)
      qvtest::WriteFileBytes(Sub + "c" + std::to_string(c) + ".txt",
                             qvtest::CrLf({";start(C)", "document " + std::to_string(d) + " chapter " + std::to_string(c), ";end(C)"}));
    Starts.push_back(DocWalkStart{Sub, "main.txt", {}, 0, {}});
  }
  std::vector<std::vector<std::string>> Order(Docs);
  std::vector<int> Work(Docs, 0);
  std::vector<std::thread> Walkers;
  for (int d = 0; d < Docs; d++)
    Walkers.emplace_back([&, d] {
      auto Own = NewDocCache();
      std::mutex Lock;
      auto Snap = WalkDocument(*Own, Starts[d], nullptr, nullptr, nullptr, [&](const std::shared_ptr<const DocFile> &) {
        std::lock_guard<std::mutex> Guard(Lock);
        Work[d]++;
      });
      if (!Snap) return;
      for (const auto &File : Snap->Files) {
        const DocNode &First = File->Nodes[0];
        Order[d].push_back(File->Name + ": " + (First.Lines.empty() ? std::string() : LineText(First, First.Lines[0])));
      }
    });
  for (std::thread &t : Walkers) t.join();
  for (int d = 0; d < Docs; d++) {
    std::vector<std::string> Want = {"main.txt: "};
    for (int c = 0; c < Chapters; c++)
      Want.push_back("c" + std::to_string(c) + ".txt: document " + std::to_string(d) + " chapter " + std::to_string(c));
    EXPECT_EQ(Order[d], Want) << "document " << d;
    EXPECT_EQ(Work[d], 1 + Chapters) << "document " << d;
  }
}

// A generated file of many nodes, as bytes, and what a walk must read from it: per node in
// start-line order "name|title|start line|;file() target" then "row file-line text" per line.
// Line ends vary (CR LF, LF, lone CR), every fifth node holds a node of its own, and with
// Enclosed every node lies inside one node that spans the whole file.
struct Generated {
  std::string Bytes;
  std::vector<std::string> Expected;
};

Generated ManyNodes(int Nodes, bool Enclosed) {
  Generated G;
  ULONG LineNo = 0, WholeRow = 0;
  std::vector<std::string> Whole;  // the enclosing node's lines
  auto Put = [&](const std::string &Line, int k) {
    G.Bytes += Line + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r");
    return ++LineNo;
  };
  // A text line: the node's own unless it is a ;file() node, the inner node's when it is open.
  auto Text = [&](std::vector<std::string> *pLines, ULONG &Row, const std::string &Line, int k, ULONG *pInnerRow,
                  std::vector<std::string> *pInner) {
    const ULONG At = Put(Line, k);
    if (!Line.empty() && pLines) pLines->push_back(std::to_string(Row) + " " + std::to_string(At) + " " + Line);
    Row++;
    if (!Line.empty() && Enclosed) Whole.push_back(std::to_string(WholeRow) + " " + std::to_string(At) + " " + Line);
    WholeRow++;
    if (pInner) {
      if (!Line.empty()) pInner->push_back(std::to_string(*pInnerRow) + " " + std::to_string(At) + " " + Line);
      ++*pInnerRow;
    }
  };
  if (Enclosed) Put(";start(Whole)", 0);
  std::vector<std::string> PerNode;
  for (int k = 0; k < Nodes; k++) {
    const std::string Name = "Node " + std::to_string(k);
    const ULONG Start = Put(";start(" + Name + ")", k);
    Put(";title(" + Name + ") Title " + std::to_string(k), k);  // its own: not the enclosing node's
    std::string Target;
    if (k % 11 == 0) Put(";file(" + Name + ") " + (Target = "elsewhere" + std::to_string(k) + ".txt Top"), k);
    std::vector<std::string> Lines, Inner;
    ULONG Row = 0, InnerRow = 0, InnerStart = 0;
    for (int j = 0; j < 40; j++) {
      if (k % 5 == 0 && j == 20) InnerStart = Put(";start(Inner " + std::to_string(k) + ")", k);
      const bool InInner = k % 5 == 0 && j >= 20 && j < 25;
      std::string Line = j % 9 == 4 ? "" : "line " + std::to_string(j) + " of node " + std::to_string(k) + " caf\xC3\xA9 and more words";
      Text(Target.empty() ? &Lines : nullptr, Row, Line, k, &InnerRow, InInner ? &Inner : nullptr);  // a ;file() node has no text
      if (k % 5 == 0 && j == 24) Put(";end(Inner " + std::to_string(k) + ")", k);
    }
    Put(";end(" + Name + ")", k);
    std::vector<std::string> Out = {Name + "|Title " + std::to_string(k) + "|" + std::to_string(Start) + "|" + Target};
    Out.insert(Out.end(), Lines.begin(), Lines.end());
    if (k % 5 == 0) {
      Out.push_back("Inner " + std::to_string(k) + "|Inner " + std::to_string(k) + "|" + std::to_string(InnerStart) + "|");
      Out.insert(Out.end(), Inner.begin(), Inner.end());
    }
    PerNode.insert(PerNode.end(), Out.begin(), Out.end());
  }
  if (Enclosed) {
    Put(";end(Whole)", 0);
    G.Expected = {"Whole|Whole|1|"};
    G.Expected.insert(G.Expected.end(), Whole.begin(), Whole.end());
  }
  G.Expected.insert(G.Expected.end(), PerNode.begin(), PerNode.end());
  return G;
}

std::vector<std::string> Read(const DocFile &File) {
  std::vector<std::string> Out;
  size_t Tag = 0;
  for (const DocNode &Node : File.Nodes) {
    std::string Target = Node.Redirect && Tag < File.FileTags.size() ? File.FileTags[Tag++] : "";
    Out.push_back(Node.Name + "|" + Node.Title + "|" + std::to_string(Node.StartLine) + "|" + Target);
    for (const DocLine &L : Node.Lines)
      Out.push_back(std::to_string(L.Row) + " " + std::to_string(L.FileLine) + " " + LineText(Node, L));
  }
  return Out;
}

// A file of several hundred kilobytes is read in parts side by side, each from a start line; the
// nodes, their lines and line numbers are those of a reading from the first line to the last,
// also where every start line lies inside a node that spans the file.
TEST_F(DocWalk, ALargeFileIsReadAsOneReadingFromItsFirstLineWouldReadIt) {
  for (bool Enclosed : {false, true}) {
    const Generated G = ManyNodes(900, Enclosed);
    ASSERT_GT(G.Bytes.size(), 700000u);
    qvtest::WriteFileBytes(Dir + "large.txt", G.Bytes);
    auto Own = NewDocCache();
    auto Snap = WalkDocument(*Own, DocWalkStart{Dir, "large.txt", {}, 0, {}}, nullptr, nullptr);
    ASSERT_TRUE(Snap);
    ASSERT_FALSE(Snap->Files.empty());
    EXPECT_EQ(Read(*Snap->Files[0]), G.Expected) << "enclosed " << Enclosed;
  }
}

TEST_F(DocWalk, GoToListTakesWordsInAnyOrderBestFirst) {
  DocSnapshot Snap;
  auto File = std::make_shared<DocFile>();
  File->Name = "f.txt";
  for (const char *Title : {"Invoking grep", "Output control", "General output control", "Controlling output"})
  {
    DocNode Node;
    Node.Name = Node.Title = Title;
    File->Nodes.push_back(Node);
  }
  Snap.Files.push_back(File);
  const std::vector<NameEntry> Entries = NameEntriesOf(Snap);
  auto Titles = [&](const std::vector<ULONG> &Idx) {
    std::vector<std::string> Out;
    for (ULONG k : Idx) Out.push_back(Snap.Files[0]->Nodes[Entries[k].Node].Title);
    return Out;
  };
  EXPECT_EQ(Titles(FilterNames(Entries, "output", nullptr)),
            (std::vector<std::string>{"Output control", "General output control", "Controlling output"}));
  EXPECT_EQ(Titles(FilterNames(Entries, "CONTROL", nullptr)),
            (std::vector<std::string>{"Controlling output", "Output control", "General output control"}));
  EXPECT_EQ(Titles(FilterNames(Entries, "control general", nullptr)),
            (std::vector<std::string>{"General output control"}));  // words in any order
  const std::vector<ULONG> Gen = FilterNames(Entries, "gen", nullptr);
  EXPECT_EQ(Titles(FilterNames(Entries, "gene", &Gen)), (std::vector<std::string>{"General output control"}));
  EXPECT_EQ(FilterNames(Entries, "", nullptr).size(), 4u);
}

}  // namespace
