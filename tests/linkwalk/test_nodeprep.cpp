// Files made ready ahead of the walk: every node read in advance is what ReadNode reads from
// its start line; reading in advance stops on nested start lines; the workers hand over the
// files a file's file tags name, and only regular files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/filebuff.h"
#include "common/startlines.h"
#include "linkwalk/nodeprep.h"
#include "linkwalk/nodereader.h"
#include "linkwalk/readahead.h"
#include "tests/support/scratch.h"

namespace {

using qvtest::CrLf;
using qvtest::ScratchDir;

// What one read of a node gave, comparable as a whole.
struct Seen {
  bool End, Leaf, Title, FileTag, Shown;
  std::string TitleText, FileTagText, Redirect;
  std::size_t TextLines;
  std::vector<std::string> Lines, Links;
  bool operator==(const Seen &) const = default;
};

Seen SeenOf(NodeParts &Parts, NodeText Keep) {
  if (Keep == NodeText::Kept && IsShownNode(Parts))
    ExtractNodeLinks(Parts);
  Seen s{Parts.bEnd, Parts.bLeafNode, Parts.bTitle, Parts.bFileTag, IsShownNode(Parts),
         Parts.pTitle ? Parts.pTitle : "<none>", Parts.FileTagText, "", Parts.TextLines, {}, {}};
  if (Parts.pRedirect)
    s.Redirect = std::string(Parts.pRedirect->pDirName) + "|" + Parts.pRedirect->pFileName + "|" +
                 Parts.pRedirect->pNodeName;
  for (const auto &[Offset, Len] : Parts.Lines) s.Lines.emplace_back(Parts.Text.Data() + Offset, Len);
  for (const auto &[Offset, Len] : Parts.Links) s.Links.emplace_back(Parts.LinkNames, Offset, Len);
  return s;
}

// Node Name read as the walk reads it without help: found by the index, read by ReadNode.
Seen ReadDirectly(PFILEBUFFERINFO pFBI, const STARTLINEINDEX *pIndex, const char *pName,
                  NodeText Keep) {
  STARTLINE Start{};
  EXPECT_TRUE(FindStartLine(pIndex, pName, &Start)) << pName;
  EXPECT_TRUE(FBSeekLine(pFBI, Start.Offset));
  ULONG Len = 0;
  FBNextLineInPlace(pFBI, &Len);
  NodeParts Parts;
  ReadNode(pFBI, pName, "dir/", Parts, Keep);
  return SeenOf(Parts, Keep);
}

const std::vector<std::string> TrickyNodes = {
    ";start(N)", ";title(Other) not mine", ";TITLE(n) Node N", "see ~P~ and ^Q;;q.hlp^",
    ";leafnode()", "`lit` text", "", ";end(Other)", ";END(N)", "after the end",
    ";start(R)", ";file() sub/two.txt T", ";file() three.txt", "not shown", ";end(R)",
    ";start(S)", ";file()", ";end(S)",
    ";start(Hid;;den)", "x ~y~", ";end(Hid;;den)",
    ";start(Empty)", ";title() only a title", ";end(Empty)",
    ";start(Pre)fix) and more", "text of ~Pre~", ";end(Pre)", ";end(Pre)fix)",
    ";start(N)", "a second N, never found", ";end(N)",
    ";start(Open)", "no ~end~"};

TEST(PreparedNodes, EveryNodeIsWhatReadNodeReads) {
  ScratchDir dir;
  const std::string path = dir.Write("ONE.TXT", CrLf(TrickyNodes));
  struct Case {
    const char *Name;   // as a link names it: letter case may differ from the start line
    bool Prepared;      // taken as read in advance (else read again by ReadNode)
  } cases[] = {{"N", true},     {"n", true},   {"R", true},        {"s", true},
               {"Hid;;den", true}, {"EMPTY", true}, {"Pre", true}, {"Pre)fix", false},
               {"Open", true}};
  for (NodeText Keep : {NodeText::Kept, NodeText::LinksOnly}) {
    PFILEBUFFERINFO pFBI = PrimeFileBuffer(path.c_str());
    ASSERT_NE(pFBI, nullptr);
    STARTLINEINDEX *pIndex = IndexStartLines(pFBI, FALSE);
    PreparedNodes Ready;
    Ready.Prepare(pFBI, pIndex, Keep);
    for (const Case &c : cases) {
      ULONG k = 0;
      ASSERT_TRUE(FindStartLineEntry(pIndex, c.Name, &k)) << c.Name;
      NodeParts Parts;
      const bool Loaded = Ready.Load(k, std::string(c.Name).size(), Parts);
      EXPECT_EQ(Loaded, c.Prepared) << c.Name;
      if (!Loaded)
        continue;
      ResolveFileTag(Parts, c.Name, "dir/");
      EXPECT_EQ(SeenOf(Parts, Keep), ReadDirectly(pFBI, pIndex, c.Name, Keep)) << c.Name;
    }
    FreeStartLineIndex(pIndex);
    FBClose(pFBI);
  }
}

TEST(PreparedNodes, NestedStartLinesAreReadAheadOnlySoFar) {
  // Each node runs to the file's end: reading all in advance would read the file once per node.
  std::vector<std::string> Lines;
  for (int i = 0; i < 400; i++) Lines.push_back(";start(L" + std::to_string(i) + ")");
  ScratchDir dir;
  const std::string path = dir.Write("NEST.TXT", CrLf(Lines));
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(path.c_str());
  STARTLINEINDEX *pIndex = IndexStartLines(pFBI, FALSE);
  PreparedNodes Ready;
  Ready.Prepare(pFBI, pIndex, NodeText::LinksOnly);
  NodeParts Parts;
  EXPECT_TRUE(Ready.Load(0, 2, Parts));
  EXPECT_FALSE(Parts.bEnd);
  EXPECT_FALSE(Ready.Load(399, 4, Parts)) << "the last nodes are left to ReadNode";
  FreeStartLineIndex(pIndex);
  FBClose(pFBI);
}

TEST(ReadAhead, FilesNamedByFileTagsAreHandedOverReady) {
  ScratchDir dir;
  const std::string top = dir.path() + "/";
  dir.Write("A.TXT", CrLf({";start(A)", ";file() B.TXT B", ";end(A)", ";start(A2)",
                           ";FILE(A2) sub/C.TXT", ";end(A2)", ";start(A3)", ";file() DIR.TXT",
                           ";end(A3)"}));
  dir.Write("B.TXT", CrLf({";start(B)", "to ~B2~", ";end(B)", ";start(B2)", "x", ";end(B2)"}));
  dir.Write("sub/C.TXT", CrLf({";start(A2)", "c", ";end(A2)"}));
  dir.Write("DIR.TXT/x", "a folder, never read ahead");

  std::unique_ptr<PreparedFile> pA = PrepareFile(top + "A.TXT", top, false, NodeText::LinksOnly);
  ASSERT_NE(pA, nullptr);
  // A target with a folder of its own names it as written, as the walk looks for it first.
  EXPECT_EQ(pA->Targets, (std::vector<std::string>{top + "B.TXT", "sub/C.TXT", top + "DIR.TXT"}));
  EXPECT_EQ(pA->pNodes, nullptr) << "nodes are read in advance only when asked";

  ReadAhead Ahead(NodeText::LinksOnly);
  Ahead.Opened(pA->Path, {0}, pA->Targets, false);
  Ahead.WaitIdle();
  ReadAhead::Order At;
  std::unique_ptr<PreparedFile> pB = Ahead.Take(top + "B.TXT", &At);
  if (pB) {  // a machine of one processor reads nothing ahead
    EXPECT_EQ(At, (ReadAhead::Order{0, 0}));
    ULONG k = 0;
    ASSERT_TRUE(FindStartLineEntry(pB->pStarts, "B2", &k));
    NodeParts Parts;
    ASSERT_NE(pB->pNodes, nullptr);
    ASSERT_TRUE(pB->pNodes->Load(k, 2, Parts));
    EXPECT_TRUE(Parts.bEnd);
    EXPECT_EQ(Parts.TextLines, 1u);
    EXPECT_EQ(Ahead.Take(top + "DIR.TXT", &At), nullptr) << "a folder is left to the walk";
    EXPECT_EQ(Ahead.Take(top + "B.TXT", &At), nullptr) << "handed over once";
  }
  EXPECT_EQ(Ahead.Take(top + "NONE.TXT", &At), nullptr);
  EXPECT_TRUE(At.empty()) << "a file not expected has no place";
}

}  // namespace
