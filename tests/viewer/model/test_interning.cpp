// Interning of directories and files, and the use count of nodes.
#include <gtest/gtest.h>

#include "listhndl/listhndl.h"
#include "modeltest.h"

namespace {

// The caller owns the returned node, whose use count is 1, and must release or discard it: the
// tests below share the lists hDirObjects and hFileObjects and expect them to be empty at the end.
NODEOBJECT *Tied(const char *Dir, const char *File) {
  NODEOBJECT *p = NewNodeObject("N");
  TieDirFileToNode(p, Dir, File);
  return p;
}

TEST(Interning, NamesAreComparedExactlyAsOnDisk) {
  // case.txt and CASE.TXT in one folder are two files, Guide/ and guide/ two folders.
  NODEOBJECT *a = Tied("/docs/", "case.txt");
  NODEOBJECT *b = Tied("/docs/", "CASE.TXT");
  NODEOBJECT *c = Tied("/DOCS/", "case.txt");
  NODEOBJECT *d = Tied("/docs/", "case.txt");
  ASSERT_NE(a->DirObj, nullptr);
  EXPECT_EQ(a->DirObj, b->DirObj);
  EXPECT_EQ(a->DirObj, d->DirObj);
  EXPECT_NE(a->DirObj, c->DirObj);
  // Nodes a, b and d hold "/docs/"; c holds the separate entry "/DOCS/".
  EXPECT_EQ(a->DirObj->usecnt, 3);
  EXPECT_STREQ(c->DirObj->DirName, "/DOCS/");
  EXPECT_NE(a->FileObj, b->FileObj);
  // File entries are matched by name alone, so a and c share one although their directories
  // differ. That is why the count two lines down is 3, for a, c and d.
  EXPECT_EQ(a->FileObj, c->FileObj);
  EXPECT_EQ(a->FileObj, d->FileObj);
  EXPECT_EQ(a->FileObj->usecnt, 3);
  EXPECT_STREQ(b->FileObj->FileName, "CASE.TXT");
  EXPECT_EQ(b->FileObj->usecnt, 1);
  for (NODEOBJECT *p : {a, b, c, d}) EXPECT_TRUE(ReleaseNodeObject(p));
  EXPECT_EQ(ListSize(hDirObjects), 0u);
  EXPECT_EQ(ListSize(hFileObjects), 0u);
}

TEST(Interning, LastReleaseFreesAndANewTieStartsAgain) {
  NODEOBJECT *a = Tied("/d/", "F.TXT");
  NODEOBJECT *b = Tied("/d/", "G.TXT");
  EXPECT_EQ(ListSize(hFileObjects), 2u);
  EXPECT_EQ(GetElement(hFileObjects, 1), b->FileObj);  // newest first
  // Untying drops the entries but keeps the node, so a can be tied again below.
  BreakDirFileNode(a);
  EXPECT_EQ(a->DirObj, nullptr);
  EXPECT_EQ(a->FileObj, nullptr);
  EXPECT_EQ(ListSize(hFileObjects), 1u);
  EXPECT_EQ(b->DirObj->usecnt, 1);
  // F.TXT went with its last user, so this makes a fresh entry that takes the new spelling.
  TieDirFileToNode(a, "/d/", "f.txt");
  EXPECT_EQ(a->FileObj->usecnt, 1);
  EXPECT_STREQ(a->FileObj->FileName, "f.txt");
  // The file name is the same as before, so a tie that was not let go first would leave its count
  // at 2. The count of "/d/" falls back from 2 to b's 1.
  TieDirFileToNode(a, "/e/", "f.txt");  // tying again lets the old place go
  EXPECT_EQ(a->FileObj->usecnt, 1);
  EXPECT_EQ(b->DirObj->usecnt, 1);
  ReleaseNodeObject(a);
  ReleaseNodeObject(b);
  EXPECT_EQ(ListSize(hDirObjects), 0u);
  EXPECT_EQ(ListSize(hFileObjects), 0u);
}

TEST(NodeUse, HoldersCountAndTheLastFrees) {
  NODEOBJECT *p = Tied("/d/", "F.TXT");
  EXPECT_EQ(p->UseCount, 1);
  EXPECT_TRUE(UseNodeObject(p));
  // False means that another holder remains, so p may still be read on the next lines.
  EXPECT_FALSE(ReleaseNodeObject(p));
  EXPECT_EQ(p->UseCount, 1);
  EXPECT_EQ(p->DirObj->usecnt, 1);
  EXPECT_TRUE(ReleaseNodeObject(p));  // freed: the sanitizer run proves nothing is left
  EXPECT_EQ(ListSize(hDirObjects), 0u);
  EXPECT_FALSE(ReleaseNodeObject(nullptr));
  EXPECT_FALSE(UseNodeObject(nullptr));
}

TEST(NodeUse, CountNeverWraps) {
  NODEOBJECT *p = NewNodeObject("N");
  // The count is set straight to the highest 16-bit value; one more holder would take it round to
  // 0.
  p->UseCount = 0xFFFF;
  EXPECT_FALSE(UseNodeObject(p));
  EXPECT_EQ(p->UseCount, 0xFFFF);
  // One release would only lower so high a count, so the node is discarded whatever its count.
  DiscardNodeObject(p);
}

TEST(NewNodeObject, KeepsTheWholeNameAndTheDefaults) {
  NODEOBJECT *p = NewNodeObject("Intro;;N1");
  EXPECT_STREQ(p->FullNodeName, "Intro;;N1");
  EXPECT_EQ(p->UseCount, 1);
  EXPECT_EQ(p->NodeType, ORDINARY_NODE);
  EXPECT_EQ(p->Title, nullptr);
  EXPECT_EQ(p->hHotSpots, 0u);
  EXPECT_EQ(0, memcmp(&p->NOA, &CurrentDocument().pNodeAttDef, sizeof(p->NOA)));
  DiscardNodeObject(p);
}

}  // namespace
