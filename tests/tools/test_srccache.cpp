// The source cache of the tree walk: files located and read once, nodes found as a scan from
// the top of the file finds them.
#include <gtest/gtest.h>

#include "runner.h"
#include "tools/srccache.h"

using namespace qvtest;

TEST(SourceCache, FindsTheFirstStartLineOfANameWithoutRegardToCase) {
  ScratchDir dir;
  dir.Write("F.TXT", CrLf({
      "text", ";start(Setup) trailing", ";START(setup)", ";start(A)B)", ";start(Set", ";start()",
      " ;start(Lead)", ";start(" + std::string(200, 'x') + ")",
  }));
  SOURCECACHE *pCache = CreateSourceCache(1u << 20);
  ASSERT_NE(pCache, nullptr);
  const CACHEDFILE *pFile = FindSourceFile(pCache, "F.TXT", (dir.path() + "/").c_str());
  ASSERT_NE(pFile, nullptr);
  EXPECT_EQ(CachedLines(pFile)->NumLines, 8u);
  struct Case {
    std::string Name;
    long Line;
  } cases[] = {{"SETUP", 1}, {"Set", -1}, {"A", 3}, {"A)B", 3}, {"", 5}, {"Lead", -1},
               {"Missing", -1}, {std::string(200, 'X'), 7}, {std::string(199, 'x'), -1}};
  for (const Case &c : cases) EXPECT_EQ(FindNodeStart(pFile, c.Name.c_str()), c.Line) << c.Name;
  DeleteSourceCache(pCache);
}

TEST(SourceCache, FilesBeyondTheBudgetAreReadAgain) {
  ScratchDir dir;
  dir.Write("A.TXT", CrLf({";start(A)", std::string(2000, 'a'), ";end(A)"}));
  dir.Write("B.TXT", CrLf({";start(B)", std::string(2000, 'b'), ";end(B)"}));
  // Each file holds over 2000 bytes, so either fits in 3000 but not both.
  SOURCECACHE *pCache = CreateSourceCache(3000);
  std::string where = dir.path() + "/";
  // Taking turns makes each file come back after the other was used. The record is read before the
  // next FindSourceFile call, which may need its room.
  for (int round = 0; round < 3; ++round) {
    for (const char *name : {"A.TXT", "B.TXT"}) {
      const CACHEDFILE *pFile = FindSourceFile(pCache, name, where.c_str());
      ASSERT_NE(pFile, nullptr);
      EXPECT_EQ(FindNodeStart(pFile, std::string(name, 1).c_str()), 0);
      EXPECT_EQ(std::string(SourceLine(CachedLines(pFile), 1)).size(), 2000u);
    }
  }
  EXPECT_EQ(FindSourceFile(pCache, "NONE.TXT", where.c_str()), nullptr);
  // A.TXT was found before in another folder, which must not make it turn up in this one.
  EXPECT_EQ(FindSourceFile(pCache, "A.TXT", ("/" + std::string(100, 'd') + "/").c_str()), nullptr);
  DeleteSourceCache(pCache);
}
