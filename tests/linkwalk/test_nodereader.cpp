// One node read from a reader positioned after its start line: its tags, its shown lines and
// its links in text order; a file tag's target; a node without its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/filebuff.h"
#include "common/scanner.h"
#include "linkwalk/nodereader.h"
#include "tests/support/scratch.h"

namespace {

using qvtest::CrLf;
using qvtest::ScratchDir;

struct ReadResult {
  bool End, Leaf, Shown;
  std::string Title, Redirect;
  std::vector<std::string> Lines, Links;
};

ReadResult Read(const std::string &Path, const char *pNode, NodeText Keep = NodeText::Shown) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(Path.c_str());
  EXPECT_NE(pFBI, nullptr);
  std::free(NodeScanner(pNode, pFBI));
  NodeParts Parts;
  ReadNode(pFBI, pNode, "dir/", Parts, Keep);
  FBClose(pFBI);
  ReadResult r{Parts.bEnd, Parts.bLeafNode, IsShownNode(Parts), std::string(NodeTitle(Parts, pNode)), "", {}, {}};
  if (Parts.pRedirect)
    r.Redirect = std::string(Parts.pRedirect->pDirName) + "|" + Parts.pRedirect->pFileName + "|" +
                 Parts.pRedirect->pNodeName;
  for (const auto &[Offset, Len] : Parts.Lines) r.Lines.emplace_back(Parts.Text.Data() + Offset, Len);
  for (const auto &[Offset, Len] : Parts.Links) r.Links.emplace_back(Parts.LinkNames, Offset, Len);
  return r;
}

using Strings = std::vector<std::string>;

TEST(NodeReader, TagsLinesAndLinksOfOneNode) {
  static const char NulNode[] = ";start(Nul)\r\n~a~ b\0 ~c~\r\n;title() T\0 x\r\n~d\0~\r\n;end(Nul)";
  ScratchDir dir;
  const std::string path = dir.Write(
      "ONE.TXT",
      CrLf({";start(N)", ";title(Other) not mine", ";TITLE(n) Node N", ";title() second", "see ~P~ and ^Q;;q.hlp^",
            "; a comment", "", ";leafnode()", "`lit` text", ";end(Other)", ";END(N)", "after the end",
            ";start(R)", ";file() sub/two.txt T", ";file() three.txt", "not shown", ";end(R)",
            ";start(Hid;;den)", "x", ";end(Hid;;den)",
            std::string(NulNode, sizeof NulNode - 1), ";start(Open)", "no end"}));
  struct Case {
    const char *Node;
    bool End, Leaf, Shown;
    std::string Title, Redirect;
    Strings Lines, Links;
  } cases[] = {
      {"N", true, true, true, "Node N", "", {"see P and  Q ", "", "lit text"}, {"P", "Q;;q.hlp"}},
      {"R", true, false, false, "R", "sub/|two.txt|T", {"not shown"}, {}},
      {"Hid;;den", true, false, true, "Hid", "", {"x"}, {}},
      {"Open", false, false, false, "Open", "", {"no end"}, {}},
      {"Nul", true, false, true, "T", "", {"a b", "d"}, {"a", "d"}},   // a NUL ends a line
  };
  for (const Case &c : cases) {
    const ReadResult r = Read(path, c.Node);
    EXPECT_EQ(r.End, c.End) << c.Node;
    EXPECT_EQ(r.Leaf, c.Leaf) << c.Node;
    EXPECT_EQ(r.Shown, c.Shown) << c.Node;
    EXPECT_EQ(r.Title, c.Title) << c.Node;
    EXPECT_EQ(r.Redirect, c.Redirect) << c.Node;
    EXPECT_EQ(r.Lines, c.Lines) << c.Node;
    EXPECT_EQ(r.Links, c.Links) << c.Node;
    // Read for its links only, a node keeps no line and gives the same links and verdicts.
    const ReadResult l = Read(path, c.Node, NodeText::LinksOnly);
    EXPECT_EQ(l.Shown, c.Shown) << c.Node;
    EXPECT_EQ(l.Title, c.Title) << c.Node;
    EXPECT_EQ(l.Redirect, c.Redirect) << c.Node;
    EXPECT_TRUE(l.Lines.empty()) << c.Node;
    EXPECT_EQ(l.Links, c.Links) << c.Node;
  }
}

// Whether a line holds a NUL is known for each fill of the reader as a whole: a node whose NUL
// comes in a later fill than the file's first, NUL-free one is still cut at it, and a NUL-free
// node after a fill with a NUL keeps its lines whole.
TEST(NodeReader, ANulInALaterFillStillEndsItsLine) {
  static const char NulNode[] = ";start(Late)\r\n~a~ b\0 ~c~\r\nwhole\r\n;end(Late)\r\n";
  static const char CleanNode[] = ";start(Clean)\r\n~e~ f ~g~\r\n;end(Clean)\r\n";
  const std::string Filler = CrLf(std::vector<std::string>(8000, "filler line, no node here"));
  ASSERT_GT(Filler.size(), static_cast<std::size_t>(MyMaxSize));
  ScratchDir dir;
  const std::string late = dir.Write("LATE.TXT", Filler + std::string(NulNode, sizeof NulNode - 1));
  const std::string clean =
      dir.Write("CLEAN.TXT", std::string(NulNode, sizeof NulNode - 1) + Filler + CleanNode);
  const ReadResult l = Read(late, "Late");
  EXPECT_EQ(l.Lines, (Strings{"a b", "whole"}));
  EXPECT_EQ(l.Links, (Strings{"a"}));
  const ReadResult c = Read(clean, "Clean");
  EXPECT_EQ(c.Lines, (Strings{"e f g"}));
  EXPECT_EQ(c.Links, (Strings{"e", "g"}));
}

}  // namespace
