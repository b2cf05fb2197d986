// Path conventions: separators, letter-case fallback, the program's path, command-line words.
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/os.h"
#include "scratchdir.h"

namespace {

// Checks how names become paths: letter case and separators, the directory cache behind
// QvResolvePath, the program's own path, and the splitting of command lines. Resolve and Split
// wrap the C-style calls for the tests: they copy the result into C++ strings and release it, with
// free for a path and QvFreeArgv for a word list. Resolve turns a null result into "<null>", so
// failed lookups can stand in the same tables as successful ones.
std::string Resolve(const std::string &path, BOOL lastMayBeNew = FALSE) {
  PSZ resolved = QvResolvePath(path.c_str(), lastMayBeNew);
  std::string result = resolved ? resolved : "<null>";
  std::free(resolved);
  return result;
}

TEST(OsPath, SeparatorsAreEitherSlash) {
  EXPECT_TRUE(QvIsSeparator('/'));
  EXPECT_TRUE(QvIsSeparator('\\'));
  EXPECT_FALSE(QvIsSeparator(':'));
  // A writable array, not a pointer to a literal, because the separators are changed in place. The
  // null call further down must simply return.
  char path[] = "D\\DOCS\\sub/file.txt";
  QvNormalizeSeparators(path);
  EXPECT_STREQ(path, "D/DOCS/sub/file.txt");
  QvNormalizeSeparators(nullptr);
}

TEST(OsPath, ResolvesEachComponentWithoutRegardToCase) {
  ScratchDir dir;
  dir.Write("Guide/Chapter1/intro.txt", "x");
  struct Case {
    std::string asked, expected;
  };
  // Only letter case and separators are put right. A doubled slash becomes one, but ".", ".." and
  // a trailing slash stay as asked: "guide//chapter1/./intro.txt" gives
  // "Guide/Chapter1/./intro.txt".
  const std::vector<Case> cases = {
      {dir / "Guide/Chapter1/intro.txt", dir / "Guide/Chapter1/intro.txt"},
      {dir / "GUIDE/chapter1/INTRO.TXT", dir / "Guide/Chapter1/intro.txt"},
      {dir / "guide\\CHAPTER1\\Intro.txt", dir / "Guide/Chapter1/intro.txt"},
      {dir / "guide//chapter1/./intro.txt", dir / "Guide/Chapter1/./intro.txt"},
      {dir / "GUIDE/CHAPTER1/", dir / "Guide/Chapter1/"},
      {dir / "Guide/Chapter1/INTRO.TXT", dir / "Guide/Chapter1/intro.txt"},
      {dir / "Guide/CHAPTER1/", dir / "Guide/Chapter1/"},
      {dir / "Guide/Chapter1/../CHAPTER1/Intro.txt", dir / "Guide/Chapter1/../Chapter1/intro.txt"},
      {dir / "Guide/Chapter1/intro.txt/INNER", "<null>"},  // a file is no directory
      {dir / "guide/missing.txt", "<null>"},
      {dir / "Guide/missing.txt", "<null>"},
      {dir / "missing/intro.txt", "<null>"},
      {"", "<null>"},
  };
  for (const Case &c : cases) EXPECT_EQ(Resolve(c.asked), c.expected) << c.asked;
  EXPECT_EQ(QvResolvePath(nullptr, FALSE), nullptr);
}

TEST(OsPath, NewLastNameKeepsItsSpellingInsideResolvedDirectories) {
  ScratchDir dir;
  dir.Write("Out/existing.TXT", "x");
  // TRUE lets only the last name be missing. "New.txt" keeps its spelling behind the corrected
  // "Out", "EXISTING.txt" still takes the spelling found on disk, and a missing directory fails as
  // before.
  EXPECT_EQ(Resolve(dir / "OUT/New.txt", TRUE), dir / "Out/New.txt");
  EXPECT_EQ(Resolve(dir / "OUT/EXISTING.txt", TRUE), dir / "Out/existing.TXT");
  EXPECT_EQ(Resolve(dir / "NOPE/New.txt", TRUE), "<null>");
}

TEST(OsPath, ExactNameWinsThenTheFirstInByteOrder) {
  ScratchDir dir;
  // Three separate files, which needs a file system that tells letter case apart.
  dir.Write("readme", "lower");
  dir.Write("README", "upper");
  dir.Write("ReadMe", "mixed");
  EXPECT_EQ(Resolve(dir / "ReadMe"), dir / "ReadMe");
  // "rEADME" matches all three and is spelled like none of them, so the byte order has to decide;
  // capitals sort before small letters.
  EXPECT_EQ(Resolve(dir / "rEADME"), dir / "README");  // "README" < "ReadMe" < "readme"
}

TEST(OsPath, CacheFollowsChangesInTheDirectory) {
  ScratchDir dir;
  dir.Write("first.txt", "x");
  EXPECT_EQ(Resolve(dir / "FIRST.TXT"), dir / "first.txt");
  // The lookup above may have cached the directory's names. After the rename the old name must be
  // gone and the new one found without any call to forget the cache.
  std::filesystem::rename(dir / "first.txt", dir / "Second.txt");
  EXPECT_EQ(Resolve(dir / "FIRST.TXT"), "<null>");
  EXPECT_EQ(Resolve(dir / "SECOND.TXT"), dir / "Second.txt");
  dir.Write("third.txt", "x");
  EXPECT_EQ(Resolve(dir / "THIRD.TXT"), dir / "third.txt");
  // Dropping the cache must not change an answer; the names are simply read again.
  QvForgetDirectoryCache();
  EXPECT_EQ(Resolve(dir / "THIRD.TXT"), dir / "third.txt");
}

TEST(OsPath, ThreadsShareTheCacheSafely) {
  // The print thread resolves names while the window thread does; the directory changes under
  // both. Every lookup of an existing file must still find it.
  ScratchDir dir;
  dir.Write("Shared/Page.txt", "x");
  // The threads only count their misses; the check runs in the main thread once all have been
  // joined. The join also keeps the locals they capture by reference alive long enough.
  std::atomic<int> misses{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        if (Resolve(dir / "SHARED/PAGE.TXT") != dir / "Shared/Page.txt") ++misses;
      }
    });
  }
  // 100 new files go into the very directory in which four threads make 300 lookups each, so its
  // cached names keep going out of date.
  for (int i = 0; i < 100; ++i) dir.Write("Shared/extra" + std::to_string(i) + ".txt", "y");
  for (std::thread &reader : readers) reader.join();
  EXPECT_EQ(misses.load(), 0);
  // The last file made must be visible, so the cache may not be left at a state from the middle of
  // the run.
  EXPECT_EQ(Resolve(dir / "shared/EXTRA99.TXT"), dir / "Shared/extra99.txt");
}

TEST(OsPath, RelativeNamesResolveFromTheCurrentDirectory) {
  ScratchDir dir;
  dir.Write("Docs/Main.txt", "x");
  ScopedCwd cwd(dir.path());
  // The result stays relative; the current directory is not put in front.
  EXPECT_EQ(Resolve("docs/main.txt"), "Docs/Main.txt");
  EXPECT_EQ(Resolve("DOCS"), "Docs");
}

TEST(OsPath, ProgramPathFromArgvZeroPathOrProc) {
  // Nothing here creates this file: a name with a directory in it is returned without being looked
  // up.
  PSZ p = QvProgramPath("/opt/quorvane/bin/qvpm");
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "/opt/quorvane/bin/qvpm");  // taken as it is, no extension added
  std::free(p);

  ScratchDir dir;
  dir.Write("bin/qvtool", "#!/bin/sh\n");
  {
    // The first PATH entry does not exist, so the search has to go on to the second.
    ScopedEnv path("PATH", (dir.path() + "/nothere:" + dir.path() + "/bin").c_str());
    p = QvProgramPath("qvtool");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p), dir / "bin/qvtool");
    std::free(p);

    // When PATH has no match, the answer is the running executable, as /proc/self/exe names it.
    p = QvProgramPath("not-on-the-path");
    ASSERT_NE(p, nullptr);
    char self[PATH_MAX];
    // readlink does not terminate the buffer, so the string below is built from the length.
    ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(len, 0);
    EXPECT_EQ(std::string(p), std::string(self, len));
    std::free(p);
  }
  p = QvProgramPath(nullptr);
  ASSERT_NE(p, nullptr);
  std::free(p);
}

// A null vector and an empty one both give no words, so the table below does not tell which of
// them a blank line returns.
std::vector<std::string> Split(const char *line) {
  std::vector<std::string> words;
  char **argv = QvSplitCommandLine(line);
  for (char **w = argv; w != nullptr && *w != nullptr; ++w) words.emplace_back(*w);
  QvFreeArgv(argv);
  return words;
}

TEST(OsPath, CommandLinesSplitOnBlanksWithQuotesGrouping) {
  struct Case {
    const char *line;
    std::vector<std::string> words;
  };
  // Double quotes group and then vanish, even inside a word: a"b c"d is the one word "ab cd". An
  // empty pair makes an empty word, and a missing end quote takes in the rest of the line. Single
  // quotes and shell characters are ordinary text.
  const std::vector<Case> cases = {
      {"prog", {"prog"}},
      {"  prog   a  b  ", {"prog", "a", "b"}},
      {"edit \"My Docs/guide.txt\" 'L", {"edit", "My Docs/guide.txt", "'L"}},
      {"a\"b c\"d", {"ab cd"}},
      {"prog \"\" x", {"prog", "", "x"}},
      {"prog \"unterminated rest", {"prog", "unterminated rest"}},
      {"prog a\tb", {"prog", "a\tb"}},  // a blank is the space character only
      {"prog ; rm -rf / | cat $HOME", {"prog", ";", "rm", "-rf", "/", "|", "cat", "$HOME"}},
      {"", {}},
      {"    ", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(Split(c.line), c.words) << c.line;
  EXPECT_EQ(QvSplitCommandLine(nullptr), nullptr);
  QvFreeArgv(nullptr);
}

}  // namespace
