// The run's start-line indexes: one per file, made again when the file changed, dropped past a
// budget; a node's start line reached through them exactly as a scan from the top reaches it;
// and all of it from several threads at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/filebuff.h"
#include "common/scanner.h"
#include "common/startcache.h"
#include "tests/support/scratch.h"

using qvtest::CrLf;
using qvtest::ScratchDir;

namespace {

// Gives the file pPath the modification time Seconds (nanoseconds 0).
void SetModified(const std::string &Path, long Seconds) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {Seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), times, 0), 0);
}

// What reading up to the start line of Name gives: the start line and the line after it, or
// "-" for a node not found.
struct Reached {
  std::string Start;
  std::string Next;
  bool operator==(const Reached &) const = default;
};

Reached Describe(PFILEBUFFERINFO pFBI, PSZ pStart) {
  Reached r{pStart ? pStart : "-", "-"};
  if (pStart) {
    PSZ pNext = GetNextLine(pFBI, nullptr);
    r.Next = pNext ? pNext : "<end>";
    std::free(pNext);
  } else {
    EXPECT_TRUE(FBDone(pFBI)) << "a node not found leaves the reader at its end";
  }
  std::free(pStart);
  FBClose(pFBI);
  return r;
}

Reached ThroughTheCache(const std::string &Path, const std::string &Name) {
  PSZ pStart = nullptr;
  PFILEBUFFERINFO pFBI = OpenAtStartLine(Path.c_str(), Name.c_str(), &pStart);
  EXPECT_NE(pFBI, nullptr) << Path;
  if (!pFBI) return Reached{"<no reader>", ""};
  return Describe(pFBI, pStart);
}

Reached FromTheTop(const std::string &Path, const std::string &Name) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(Path.c_str());
  EXPECT_NE(pFBI, nullptr) << Path;
  return Describe(pFBI, NodeScanner(Name.c_str(), pFBI));
}

// Each test starts with an empty cache and the usual budget.
class StartCache : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyStartCache();
    SetStartCacheBudget(StartCacheDefaultBudget);
  }
  void TearDown() override { SetUp(); }
};

TEST_F(StartCache, ReachesTheLineAScanFromTheTopReaches) {
  ScratchDir dir;
  // The 70,000-byte line is cut by the reader; its second piece begins ";start(Inside)" but is
  // text, so Inside has no start line at all, and Later's is the whole line after it.
  const std::string cut = std::string(MyMaxSize, 'x') + ";start(Inside)" + std::string(4986, 'y');
  const std::string path = dir.Write(
      "F.TXT", CrLf({"before", ";start(Setup) text", "setup body", ";START(setup)", "second", cut,
                     ";start(Later)", "later body", ";start(A)B)", "ab body", " ;start(Lead)", ";start(Set",
                     "set body", ";start()", "empty body", ";start(Last)"}));
  SetModified(path, 1000000000);
  const char *names[] = {"Setup", "SETUP", "Set", "Inside", "Later", "A", "A)B", "A)", "Lead", "",
                         "Last", "Missing"};
  for (int round = 0; round < 2; ++round) {  // the first round indexes, the second reuses
    for (const char *name : names)
      EXPECT_EQ(ThroughTheCache(path, name), FromTheTop(path, name)) << "'" << name << "' round " << round;
  }
  EXPECT_EQ(ThroughTheCache(path, "Inside").Start, "-");
  EXPECT_EQ(ThroughTheCache(path, "later"), (Reached{";start(Later)", "later body"}));
  EXPECT_EQ(ThroughTheCache(path, "Last"), (Reached{";start(Last)", "<end>"}));
}

TEST_F(StartCache, AFileIsIndexedOnceAndAgainWhenItChanged) {
  ScratchDir dir;
  const std::string path = dir.Write("F.TXT", CrLf({";start(Aa)", "old", ";end(Aa)"}));
  SetModified(path, 1000000000);
  const STARTLINEINDEX *pFirst = HoldStartLines(path.c_str(), nullptr);
  ASSERT_NE(pFirst, nullptr);
  const STARTLINEINDEX *pSame = HoldStartLines((dir.path() + "/f.txt").c_str(), nullptr);
  EXPECT_EQ(pSame, pFirst) << "every name of one file shares its index";
  ReleaseStartLines(pSame);
  EXPECT_EQ(ThroughTheCache(path, "aa"), (Reached{";start(Aa)", "old"}));

  struct Change {
    const char *What;
    std::vector<std::string> Lines;
    long Modified;
  } changes[] = {
      {"same size, another time", {";start(Bb)", "new", ";end(Bb)"}, 1000000001},
      {"another size, the time before", {";start(Cc)", "longer", ";end(Cc)"}, 1000000001},
  };
  const STARTLINEINDEX *pBefore = pFirst;
  for (const Change &c : changes) {
    dir.Write("F.TXT", CrLf(c.Lines));
    SetModified(path, c.Modified);
    const STARTLINEINDEX *pNow = HoldStartLines(path.c_str(), nullptr);
    ASSERT_NE(pNow, nullptr) << c.What;
    EXPECT_NE(pNow, pBefore) << c.What;
    STARTLINE line{};
    EXPECT_TRUE(FindStartLine(pNow, c.Lines[0].substr(7, 2).c_str(), &line)) << c.What;
    EXPECT_EQ(ThroughTheCache(path, c.Lines[0].substr(7, 2)), (Reached{c.Lines[0], c.Lines[1]})) << c.What;
    EXPECT_EQ(ThroughTheCache(path, "Aa").Start, "-") << c.What;
    ReleaseStartLines(pBefore);
    pBefore = pNow;
  }
  // A held index stays readable after it was replaced.
  STARTLINE line{};
  EXPECT_TRUE(FindStartLine(pBefore, "cc", &line));
  ReleaseStartLines(pBefore);
  EXPECT_EQ(HoldStartLines((dir.path() + "/NONE.TXT").c_str(), nullptr), nullptr);
}

// Rewritten with its size and time as before: the index points at a line that is no longer the
// node's start line, which is noticed, and the file is read from its top.
TEST_F(StartCache, AnIndexTheStampCannotTellIsOutOfDateIsNotTrusted) {
  ScratchDir dir;
  const std::string path = dir.Write("F.TXT", CrLf({";start(One)", "1", ";start(Two)", "2"}));
  SetModified(path, 1000000000);
  EXPECT_EQ(ThroughTheCache(path, "Two"), (Reached{";start(Two)", "2"}));
  dir.Write("F.TXT", CrLf({";start(Two)", "2", ";start(One)", "1"}));
  SetModified(path, 1000000000);
  EXPECT_EQ(ThroughTheCache(path, "Two"), (Reached{";start(Two)", "2"}));
  EXPECT_EQ(ThroughTheCache(path, "One"), (Reached{";start(One)", "1"}));
}

// A file's time moves in steps: written twice within one step, it keeps its size and time. An
// index of a file written moments before is not kept, so the second version is read.
TEST_F(StartCache, AFileWrittenMomentsAgoIsReadAgainAtEachFetch) {
  ScratchDir dir;
  const long now = static_cast<long>(time(nullptr));
  const std::string path = dir.Write("F.TXT", CrLf({";start(Aa)", "1"}));
  SetModified(path, now);
  EXPECT_EQ(ThroughTheCache(path, "Aa"), (Reached{";start(Aa)", "1"}));
  EXPECT_EQ(ThroughTheCache(path, "Bb").Start, "-");
  dir.Write("F.TXT", CrLf({";start(Bb)", "2"}));
  SetModified(path, now);
  EXPECT_EQ(ThroughTheCache(path, "Bb"), (Reached{";start(Bb)", "2"}));
  EXPECT_EQ(ThroughTheCache(path, "Aa").Start, "-");
  EXPECT_EQ(StartCacheBytes(), 0u);
}

TEST_F(StartCache, TheLeastRecentlyUsedIndexesGoPastTheBudget) {
  ScratchDir dir;
  std::vector<std::string> paths;
  for (const char *name : {"A.TXT", "B.TXT", "C.TXT"}) {
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) lines.push_back(";start(" + std::string(name) + std::to_string(i) + ")");
    paths.push_back(dir.Write(name, CrLf(lines)));
    SetModified(paths.back(), 1000000000);
  }
  const STARTLINEINDEX *pA = HoldStartLines(paths[0].c_str(), nullptr);
  ASSERT_NE(pA, nullptr);
  const std::size_t one = StartCacheBytes();
  ASSERT_GT(one, 0u);
  SetStartCacheBudget(one * 2 + one / 2);  // room for two of the three
  const STARTLINEINDEX *pB = HoldStartLines(paths[1].c_str(), nullptr);
  ReleaseStartLines(HoldStartLines(paths[0].c_str(), nullptr));  // A used after B
  const STARTLINEINDEX *pC = HoldStartLines(paths[2].c_str(), nullptr);
  EXPECT_LE(StartCacheBytes(), one * 2 + one / 2);
  const STARTLINEINDEX *pA2 = HoldStartLines(paths[0].c_str(), nullptr);
  const STARTLINEINDEX *pB2 = HoldStartLines(paths[1].c_str(), nullptr);
  EXPECT_EQ(pA2, pA) << "A was kept";
  EXPECT_NE(pB2, pB) << "B, used least recently, was dropped and indexed again";
  STARTLINE line{};
  EXPECT_TRUE(FindStartLine(pB, "B.TXT7", &line)) << "a dropped index lives on while held";
  for (const STARTLINEINDEX *p : {pA, pB, pC, pA2, pB2}) ReleaseStartLines(p);

  // A budget smaller than one index keeps the one used last.
  SetStartCacheBudget(1);
  EXPECT_EQ(ThroughTheCache(paths[2], "C.TXT9"), (Reached{";start(C.TXT9)", ";start(C.TXT10)"}));
  EXPECT_EQ(StartCacheBytes(), one);
  const STARTLINEINDEX *pC2 = HoldStartLines(paths[2].c_str(), nullptr);
  EXPECT_EQ(StartCacheBytes(), one);
  ReleaseStartLines(pC2);
  EmptyStartCache();
  EXPECT_EQ(StartCacheBytes(), 0u);
}

// Readers in several threads fetch nodes of files that are rewritten meanwhile, under a budget
// that keeps dropping indexes: each fetch gives the node's start line of some version of its
// file, whole and followed by that node's own body line.
TEST_F(StartCache, ThreadsShareTheIndexesWhileFilesChange) {
  ScratchDir dir;
  constexpr int kFiles = 4, kNodes = 300, kReaders = 6;
  std::vector<std::string> paths;
  auto lines = [&](int file, int version) {
    std::vector<std::string> l;
    for (int i = 0; i < kNodes; ++i) {
      const int k = version % 2 ? kNodes - 1 - i : i;  // odd versions reverse the order
      l.push_back(";start(N" + std::to_string(k) + ")");
      l.push_back("body " + std::to_string(file) + "/" + std::to_string(k));
    }
    return CrLf(l);
  };
  for (int f = 0; f < kFiles; ++f) {
    paths.push_back(dir.Write("F" + std::to_string(f) + ".TXT", lines(f, 0)));
    SetModified(paths.back(), 1000000000);
  }
  SetStartCacheBudget(1);
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&, r] {
      for (int i = 0; i < 400; ++i) {
        const int f = (r + i) % kFiles, k = (i * 37 + r) % kNodes;
        const Reached got = ThroughTheCache(paths[f], "n" + std::to_string(k));
        const std::string body = "body " + std::to_string(f) + "/" + std::to_string(k);
        if (got.Start != ";start(N" + std::to_string(k) + ")" || got.Next != body)
          wrong++;
      }
    });
  }
  // Rewritten in place as a new file renamed over the old, so a reader sees one version whole.
  std::thread writer([&] {
    for (int v = 1; !stop; ++v) {
      const int f = v % kFiles;
      const std::string tmp = dir.Write("NEW.TMP", lines(f, v));
      SetModified(tmp, 1000000000 + v);  // long ago, so that its index is kept
      std::rename(tmp.c_str(), paths[f].c_str());
      if (v % 7 == 0) EmptyStartCache();
    }
  });
  for (std::thread &t : readers) t.join();
  stop = true;
  writer.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
