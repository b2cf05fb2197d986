// Links and highlights marked in text lines, and finding a link by row and column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "listhndl/listhndl.h"
#include "modeltest.h"

namespace {

// One expected link or highlight: Col counts from 0 in the shown text, Len is the number of
// characters shown, and Target keeps the hidden part too.
struct Mark {
  USHORT Col;
  USHORT Len;
  std::string Target;
};

struct LinkCase {
  std::string Source;
  std::string Shown;
  std::vector<Mark> Links;
  std::vector<Mark> HighLights;
};

// A node with empty link and highlight lists, as TextListToArray makes them.
struct MarkedNode {
  NODEOBJECT *p = NewNodeObject("Test");
  MarkedNode() {
    p->hHotSpots = CreateList();
    p->hHighLights = CreateList();
  }
  ~MarkedNode() { DiscardNodeObject(p); }
};

// Leaves the row out, so that expected marks can be written as three values; tests that care about
// rows check them separately.
std::vector<Mark> Marks(ULONG hList) {
  std::vector<Mark> Out;
  for (const auto &m : qvm::MarksOf(hList)) Out.push_back({m.Col, m.Len, m.HotSpot});
  return Out;
}

// Comparing vectors of marks with EXPECT_EQ needs this operator.
bool operator==(const Mark &a, const Mark &b) { return a.Col == b.Col && a.Len == b.Len && a.Target == b.Target; }

// GoogleTest finds this by its name and argument type, and prints a failing mark readably instead
// of as raw bytes.
void PrintTo(const Mark &m, std::ostream *os) { *os << "{" << m.Col << "," << m.Len << ",\"" << m.Target << "\"}"; }

TEST(LocateLinks, MarkupIsRewrittenAndRecorded) {
  // Tildes vanish from the shown text while a closed pair of carets turns into blanks, so columns
  // differ. "See ~Intro;;N1~ now" shows Intro at column 4, straight after "See "; "^Intro;;N1^"
  // shows it at column 1, after the blank left by the caret. In both, Len is 5 because ";;N1" is
  // hidden, yet the target is "Intro;;N1".
  const LinkCase Cases[] = {
      {"abc^def^ghi", "abc def ghi", {{4, 3, "def"}}, {}},
      {"See ~Intro;;N1~ now", "See Intro now", {{4, 5, "Intro;;N1"}}, {}},
      {"`Note` here", "Note here", {}, {{0, 4, "Note"}}},
      {"go ~there", "go there", {{3, 5, "there"}}, {}},
      {"~a^b~", "a^b", {{0, 3, "a^b"}}, {}},
      {"^Intro;;N1^", " Intro ", {{1, 5, "Intro;;N1"}}, {}},
      {"~~", "", {{0, 0, ""}}, {}},
      {"plain text", "plain text", {}, {}},
      {"`a;;b` x", "a;;b x", {}, {{0, 4, "a;;b"}}},          // ;; is text in a highlight
      {"`a~b` ~c`d~", "a~b c`d", {{4, 3, "c`d"}}, {{0, 3, "a~b"}}},
      {"~one~~two~", "onetwo", {{0, 3, "one"}, {3, 3, "two"}}, {}},
      {"~x;;hidden", "x", {{0, 1, "x;;hidden"}}, {}},         // hidden part to the end
      {"^open", " open", {{1, 4, "open"}}, {}},               // no closing caret: no blank
      {"`", "", {}, {{0, 0, ""}}},
  };
  for (const auto &c : Cases) {
    MarkedNode N;
    // LocateLinks rewrites the line in place, so it gets a copy. The string object keeps its old
    // size when the text shrinks, which is why the result is read through c_str(), up to the
    // terminating zero.
    std::string Line = c.Source;
    ULONG Result = LocateLinks(N.p, Line.data(), 3);
    EXPECT_EQ(std::string(Line.c_str()), c.Shown) << c.Source;
    // The result is the number of characters shown plus one: 12 for "abc def ghi", 1 for an empty
    // line.
    EXPECT_EQ(Result, c.Shown.size() + 1) << c.Source;
    EXPECT_EQ(Marks(N.p->hHotSpots), c.Links) << c.Source;
    EXPECT_EQ(Marks(N.p->hHighLights), c.HighLights) << c.Source;
    for (const auto &m : qvm::MarksOf(N.p->hHotSpots)) EXPECT_EQ(m.Row, 3u);
  }
}

TEST(LocateLinks, ColumnsCountCharactersOfUtf8AndCodePage850Lines) {
  {
    MarkedNode N;
    std::string Line = "\xC3\xA9t\xC3\xA9 ~caf\xC3\xA9~ x";  // "été ~café~ x" in UTF-8
    EXPECT_EQ(LocateLinks(N.p, Line.data(), 1), 11u);       // "été café x" is 10 characters
    auto L = Marks(N.p->hHotSpots);
    ASSERT_EQ(L.size(), 1u);
    // The text before the link is 4 characters but 6 bytes, as each é takes two; a column counted
    // in bytes would be 6.
    EXPECT_EQ(L[0].Col, 4);
    EXPECT_EQ(L[0].Len, 4);
    EXPECT_EQ(L[0].Target, "caf\xC3\xA9");
  }
  {
    MarkedNode N;
    std::string Line = "\x82\x82 ~\x82x~";  // code page 850 bytes: one character each
    // These bytes are not valid UTF-8, so each counts as one character: 5 shown, plus one.
    EXPECT_EQ(LocateLinks(N.p, Line.data(), 1), 6u);
    auto L = Marks(N.p->hHotSpots);
    ASSERT_EQ(L.size(), 1u);
    EXPECT_EQ(L[0].Col, 3);
    EXPECT_EQ(L[0].Len, 2);
  }
}

// Targets are node names to match, so they are kept whole: two links that share their first
// 255 characters lead to two nodes.
TEST(LocateLinks, LongTargetsAreRecordedWhole) {
  MarkedNode N;
  std::string Line = "~" + std::string(300, 'a') + "~ and ~" + std::string(100, 'b') + ";;" +
                     std::string(200, 'c') + "~ ~" + std::string(255, 'a') + "x~";
  LocateLinks(N.p, Line.data(), 1);
  auto L = Marks(N.p->hHotSpots);
  ASSERT_EQ(L.size(), 3u);
  EXPECT_EQ(L[0].Target, std::string(300, 'a'));
  EXPECT_EQ(L[0].Len, 300);
  EXPECT_EQ(L[1].Target, std::string(100, 'b') + ";;" + std::string(200, 'c'));
  EXPECT_EQ(L[1].Len, 100);  // the hidden part is not shown
  // The first link shows 300 characters and " and " adds 5.
  EXPECT_EQ(L[1].Col, 305);
  EXPECT_EQ(L[2].Target, std::string(255, 'a') + "x");
}

TEST(LinkLookUp, HitsFromTheCharacterBeforeThroughTheLast) {
  MarkedNode N;
  std::string Line = "ab ~cd~~ef~ gh";  // shown "ab cdef gh": cd at 3-4, ef at 5-6
  LocateLinks(N.p, Line.data(), 2);
  ULONG Before = ElementNumber(N.p->hHotSpots);
  // A link answers for the columns from Col through Col + Len, both included: cd at 3 with length
  // 2 holds 3 to 5, and ef at 5 holds 5 to 7. Where the ranges meet, the link recorded first wins.
  struct {
    ULONG Row, Col;
    const char *Target;
  } Cases[] = {{2, 2, nullptr}, {2, 3, "cd"}, {2, 4, "cd"}, {2, 5, "cd"},  // both hold 5: first
               {2, 6, "ef"},    {2, 7, "ef"}, {2, 8, nullptr}, {1, 4, nullptr}, {3, 4, nullptr}};
  for (const auto &c : Cases) {
    HOTSPOTSTEXT *p = LinkLookUp(c.Row, c.Col, N.p);
    if (!c.Target)
      EXPECT_EQ(p, nullptr) << c.Row << "," << c.Col;
    else
      EXPECT_TRUE(p && std::string(p->HotSpot) == c.Target) << c.Row << "," << c.Col;
  }
  EXPECT_EQ(ElementNumber(N.p->hHotSpots), Before);  // the node's own cursor stays
}

TEST(LinkLookUp, EmptyLinkAndNodesWithoutLinks) {
  MarkedNode N;
  // The empty link sits at column 2 with length 0, so its range is that one column.
  std::string Line = "xy~~z";
  LocateLinks(N.p, Line.data(), 1);
  EXPECT_NE(LinkLookUp(1, 2, N.p), nullptr);
  EXPECT_EQ(LinkLookUp(1, 1, N.p), nullptr);
  EXPECT_EQ(LinkLookUp(1, 3, N.p), nullptr);
  // A new node has no link list at all (hHotSpots is 0), which is a different case from an empty
  // list.
  NODEOBJECT *pBare = NewNodeObject("Bare");
  EXPECT_EQ(LinkLookUp(1, 1, pBare), nullptr);
  EXPECT_EQ(LinkLookUp(1, 1, nullptr), nullptr);
  DiscardNodeObject(pBare);
}

TEST(LinkLookUp, RowsBeyond65535AreNotFoldedOntoEarlierRows) {
  MarkedNode N;
  std::string Early = "~early~", Late = "~late~";
  // This row is 4464, which is what 70000 becomes when cut to 16 bits. With such a cut the search
  // would meet "early" first.
  LocateLinks(N.p, Early.data(), 70000 - 65536);
  LocateLinks(N.p, Late.data(), 70000);
  HOTSPOTSTEXT *p = LinkLookUp(70000, 1, N.p);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->HotSpot, "late");
}

TEST(SetToHotSpot, LeavesTheShadowOnTheMatchingLinkOrTheLast) {
  MarkedNode N;
  std::string Line1 = "~a~ ~b~", Line2 = "~c~";
  LocateLinks(N.p, Line1.data(), 1);
  LocateLinks(N.p, Line2.data(), 2);
  PVOID pFirst = nullptr;
  // The shadow list runs over the same links with a cursor of its own, and that cursor is what
  // SetToHotSpot moves.
  ULONG hShadow = CreateShadowList(N.p->hHotSpots, &pFirst);
  auto *pB = static_cast<HOTSPOTSTEXT *>(GetElement(N.p->hHotSpots, 2));
  SetToHotSpot(pB, hShadow);
  EXPECT_EQ(ElementNumber(hShadow), 2u);
  // No link lies on row 9, so the search runs through to the end and stays on the third and last
  // link.
  HOTSPOTSTEXT Elsewhere{9, 0, 0, nullptr};
  SetToHotSpot(&Elsewhere, hShadow);
  EXPECT_EQ(ElementNumber(hShadow), 3u);
  // The links themselves still belong to the node, so only the shadow's control data is deleted
  // here.
  DeleteListControlOnly(hShadow);
}

}  // namespace
