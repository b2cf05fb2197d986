// The start-line index of a file: the start line a scan from the top stops at, by node name,
// with its offset and line number as the line reader gives them; a changed file is told.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/filebuff.h"
#include "common/scanner.h"
#include "common/startlines.h"
#include "tests/support/scratch.h"

using qvtest::CrLf;
using qvtest::ScratchDir;

namespace {

// What a reader going through the file from its top gives for each line: the line, its offset
// and its number. The reference the index must agree with.
struct ReadLine {
  std::string Text;
  ULONG Offset;
  ULONG LineNo;
};

std::vector<ReadLine> ReadAll(const std::string &Path) {
  std::vector<ReadLine> lines;
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(Path.c_str());
  EXPECT_NE(pFBI, nullptr);
  while (!FBDone(pFBI)) {
    const ULONG offset = FBLineOffset(pFBI);
    PSZ pLine = GetNextLine(pFBI, nullptr);
    if (!pLine) continue;
    lines.push_back(ReadLine{pLine, offset, static_cast<ULONG>(lines.size() + 1)});
    free(pLine);
  }
  FBClose(pFBI);
  return lines;
}

// The line a scan from the top stops at for Name; null when none.
const ReadLine *ScanFor(const std::vector<ReadLine> &Lines, const std::string &Name) {
  for (const ReadLine &line : Lines)
    if (IsStartLineOf(line.Text.c_str(), Name.c_str())) return &line;
  return nullptr;
}

struct Found {
  bool Has;
  ULONG LineNo;
};

Found Find(const STARTLINEINDEX *pIndex, const std::string &Name) {
  STARTLINE line{0, 0};
  const bool has = FindStartLine(pIndex, Name.c_str(), &line) != FALSE;
  return Found{has, line.LineNo};
}

TEST(StartLines, FindsTheLineAScanFromTheTopStopsAt) {
  ScratchDir dir;
  const std::string longName(120, 'L');
  const std::string path = dir.Write(
      "F.TXT", CrLf({"text", ";start(Setup) trailing", ";START(setup)", ";start(A)B)", ";start(Set",
                     ";start()", " ;start(Lead)", ";start(" + longName + ")", ";start(Dup)",
                     "between", ";start(dup)", ";Start(  Blank )x"}));
  STARTLINEINDEX *pIndex = IndexStartLinesOf(path.c_str());
  ASSERT_NE(pIndex, nullptr);
  struct Case {
    std::string Name;
    bool Has;
    ULONG LineNo;
  } cases[] = {
      {"SETUP", true, 2},       // letter case ignored; text after the ')' allowed
      {"Set", false, 0},        // a whole name: Set is not Setup, and ";start(Set" has no ')'
      {"A", true, 4},           // every ')' ends a name
      {"A)B", true, 4},
      {"A)", false, 0},
      {"", true, 6},            // the empty name
      {"Lead", false, 0},       // a start line begins the line
      {longName, true, 8},      // names of any length
      {longName.substr(0, 88), false, 0},
      {"DUP", true, 9},         // the first of two
      {"  Blank ", true, 12},   // blanks are part of the name
      {"Blank", false, 0},
      {"Missing", false, 0},
  };
  for (const Case &c : cases) {
    const Found f = Find(pIndex, c.Name);
    EXPECT_EQ(f.Has, c.Has) << c.Name;
    if (c.Has) {
      EXPECT_EQ(f.LineNo, c.LineNo) << c.Name;
    }
  }
  FreeStartLineIndex(pIndex);
}

TEST(StartLines, ListsTheStartLinesInFileOrderWithTheirNames) {
  ScratchDir dir;
  const std::string path =
      dir.Write("F.TXT", CrLf({";start(One)", "x", ";start(A)B) text", ";start(NoClose", ";START(one)"}));
  STARTLINEINDEX *pIndex = IndexStartLinesOf(path.c_str());
  ASSERT_NE(pIndex, nullptr);
  ASSERT_EQ(StartLineCount(pIndex), 3u);
  const std::vector<std::pair<std::string, STARTLINE>> expected = {
      {"One", {0, 1}}, {"A", {16, 3}}, {"one", {50, 5}}};
  for (ULONG k = 0; k < 3; ++k) {
    ULONG len = 0;
    PCSZ pName = StartLineName(pIndex, k, &len);
    EXPECT_EQ(std::string(pName, len), expected[k].first);
    EXPECT_EQ(StartLineAt(pIndex, k).Offset, expected[k].second.Offset) << k;
    EXPECT_EQ(StartLineAt(pIndex, k).LineNo, expected[k].second.LineNo) << k;
  }
  FreeStartLineIndex(pIndex);
}

// Offsets and line numbers agree with a reader's through every line end, fills of the
// reader's buffer and lines cut into pieces.
// Lines of a random mix: start lines (their names into *pNames), long lines of ';' (cut in
// pieces when over one buffer), text with a NUL now and then, and every kind of line end.
std::string RandomLines(std::mt19937 &Random, int Count, unsigned LongEvery, std::vector<std::string> *pNames) {
  const char *ends[] = {"\r\n", "\n", "\r"};
  std::string bytes;
  for (int i = 0; i < Count; ++i) {
    const int kind = static_cast<int>(Random() % 10);
    if (kind < 3) {
      pNames->push_back("N" + std::to_string(i));
      bytes += ";start(" + pNames->back() + ")";
    } else if (kind == 3) {
      bytes += std::string(Random() % LongEvery == 0 ? 70000 : 300, ';');  // long lines, cut in pieces
    } else if (kind == 4) {
      bytes += std::string(";st\0art(") + ";sta";  // a NUL, and a key cut short by the line end
    } else {
      bytes += std::string(Random() % 90, 't');
    }
    bytes += ends[Random() % 3];
  }
  return bytes;
}

// Every start line of the file at Path is found at the offset and line number the reader
// gives it.
void ExpectTheReadersLines(const std::string &Path, const std::vector<std::string> &Names) {
  const std::vector<ReadLine> lines = ReadAll(Path);
  STARTLINEINDEX *pIndex = IndexStartLinesOf(Path.c_str());
  ASSERT_NE(pIndex, nullptr);
  ASSERT_EQ(StartLineCount(pIndex), Names.size());
  for (const std::string &name : Names) {
    const ReadLine *pExpected = ScanFor(lines, name);
    ASSERT_NE(pExpected, nullptr) << name;
    STARTLINE got{0, 0};
    ASSERT_TRUE(FindStartLine(pIndex, name.c_str(), &got)) << name;
    EXPECT_EQ(got.Offset, pExpected->Offset) << name;
    EXPECT_EQ(got.LineNo, pExpected->LineNo) << name;
  }
  FreeStartLineIndex(pIndex);
  // Indexed without line numbers, the same lines at the same offsets, every number 0.
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(Path.c_str());
  ASSERT_NE(pFBI, nullptr);
  pIndex = IndexStartLines(pFBI, FALSE);
  EXPECT_TRUE(FBDone(pFBI));
  FBClose(pFBI);
  ASSERT_NE(pIndex, nullptr);
  ASSERT_EQ(StartLineCount(pIndex), Names.size());
  for (const std::string &name : Names) {
    STARTLINE got{0, 1};
    ASSERT_TRUE(FindStartLine(pIndex, name.c_str(), &got)) << name;
    EXPECT_EQ(got.Offset, ScanFor(lines, name)->Offset) << name;
    EXPECT_EQ(got.LineNo, 0u) << name;
  }
  FreeStartLineIndex(pIndex);
}

TEST(StartLines, OffsetsAndLineNumbersAreTheReadersOwn) {
  std::mt19937 random(17);
  std::vector<std::string> names;
  ScratchDir dir;
  ExpectTheReadersLines(dir.Write("BIG.TXT", RandomLines(random, 4000, 3, &names)), names);
}

TEST(StartLines, OffsetsAndLineNumbersInAFileHeldWhole) {
  // Files of one buffer or less, with or without a byte order mark, a start line first, a
  // Ctrl-Z mark or a line end at the very end.
  std::mt19937 random(29);
  ScratchDir dir;
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> names;
    std::string bytes = round % 4 == 0 ? "\xEF\xBB\xBF" : "";
    if (round % 3 == 0) {
      names.push_back("First");
      bytes += ";START(First)\r";
    }
    bytes += RandomLines(random, 150, 1000000, &names);
    if (round % 5 == 1) bytes += "\x1A";
    if (round % 5 == 2) bytes += ";start(Last)";
    if (round % 5 == 2) names.push_back("Last");
    ASSERT_LE(bytes.size(), MyMaxSize);
    ExpectTheReadersLines(dir.Write("HELD" + std::to_string(round) + ".TXT", bytes), names);
  }
}

TEST(StartLines, TellsAChangedFile) {
  ScratchDir dir;
  const std::string path = dir.Write("F.TXT", CrLf({";start(A)", ";end(A)"}));
  STARTLINEINDEX *pIndex = IndexStartLinesOf(path.c_str());
  ASSERT_NE(pIndex, nullptr);
  EXPECT_EQ(StartLinesStamp(pIndex).Size, 20u);
  EXPECT_TRUE(StartLinesCurrent(pIndex, path.c_str()));
  EXPECT_TRUE(StartLinesCurrent(pIndex, (dir.path() + "/f.txt").c_str()));  // case matched
  struct Change {
    const char *What;
    std::string Bytes;  // written over the file; same size means only its time changes
  } changes[] = {{"longer", CrLf({";start(A)", "x", ";end(A)"})},
                 {"same size, newer", CrLf({";start(B)", ";end(B)"})}};
  for (const Change &c : changes) {
    dir.Write("F.TXT", c.Bytes);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1234567890, 5}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_FALSE(StartLinesCurrent(pIndex, path.c_str())) << c.What;
  }
  EXPECT_FALSE(StartLinesCurrent(pIndex, (dir.path() + "/NONE.TXT").c_str()));
  STARTLINEINDEX *pAgain = IndexStartLinesOf(path.c_str());
  ASSERT_NE(pAgain, nullptr);
  EXPECT_TRUE(StartLinesCurrent(pAgain, path.c_str()));
  EXPECT_TRUE(Find(pAgain, "b").Has);
  EXPECT_FALSE(Find(pAgain, "a").Has);
  FreeStartLineIndex(pAgain);
  FreeStartLineIndex(pIndex);
  EXPECT_EQ(IndexStartLinesOf((dir.path() + "/NONE.TXT").c_str()), nullptr);
}

}  // namespace
