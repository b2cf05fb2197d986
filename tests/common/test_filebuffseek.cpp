// Seeking the line reader to a line by its file offset: the lines from there on are the ones a
// reader that read the file from its start hands out, whatever the line ends and chunk edges.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/filebuff.h"
#include "tests/support/scratch.h"

namespace {

std::string WriteTemp(const std::string &Bytes) { return qvtest::WriteTempFile("qvfbseek.", Bytes); }

// "+" before a line that is a later piece of a cut line: a seek keeps that mark too.
std::string PieceMark(PFILEBUFFERINFO f) { return FBContinuedPiece(f) ? "+" : ""; }

struct Line {
  ULONG Offset;       // FBLineOffset before the line was taken
  std::string Text;
};

// Every line of the file as a reader from the top hands it out, with its offset.
std::vector<Line> ReadAll(PFILEBUFFERINFO f) {
  std::vector<Line> Lines;
  while (!FBDone(f)) {
    const ULONG Offset = FBLineOffset(f);
    PSZ p = GetNextLine(f, nullptr);
    if (!p) break;
    Lines.push_back({Offset, PieceMark(f) + p});
    std::free(p);
  }
  return Lines;
}

std::vector<std::string> Following(PFILEBUFFERINFO f, size_t Max) {
  std::vector<std::string> Out;
  while (Out.size() < Max && !FBDone(f)) {
    PSZ p = GetNextLine(f, nullptr);
    if (!p) break;
    Out.push_back(PieceMark(f) + p);
    std::free(p);
  }
  return Out;
}

std::vector<std::string> Texts(const std::vector<Line> &Lines, size_t From, size_t Max) {
  std::vector<std::string> Out;
  for (size_t i = From; i < Lines.size() && Out.size() < Max; i++) Out.push_back(Lines[i].Text);
  return Out;
}

// Seeks to every line, last first so that each seek goes back, and compares what follows; for
// some lines up to the file's end.
void ExpectSeeksMatch(const std::string &Bytes) {
  const std::string Path = WriteTemp(Bytes);
  PFILEBUFFERINFO f = PrimeFileBuffer(Path.c_str());
  ASSERT_NE(f, nullptr);
  const std::vector<Line> Lines = ReadAll(f);
  EXPECT_EQ(FBLineOffset(f), f->FileSize);
  for (size_t i = Lines.size(); i-- > 0;) {
    SCOPED_TRACE("line " + std::to_string(i) + " at " + std::to_string(Lines[i].Offset));
    ASSERT_TRUE(FBSeekLine(f, Lines[i].Offset));
    const size_t Max = i % 97 == 0 ? Lines.size() : 3;
    EXPECT_EQ(Following(f, Max), Texts(Lines, i, Max));
  }
  ASSERT_TRUE(FBSeekLine(f, f->FileSize));
  EXPECT_TRUE(FBDone(f) || Following(f, 1).empty());
  EXPECT_FALSE(FBSeekLine(f, f->FileSize + 1));
  FBClose(f);
  std::remove(Path.c_str());
}

std::string Repeat(const std::string &Line, int Times) {
  std::string Out;
  for (int i = 0; i < Times; i++) Out += Line + std::to_string(i) + "\r\n";
  return Out;
}

TEST(FileBuffSeek, SmallFileWithEveryKindOfLineEnd) {
  ExpectSeeksMatch("first\r\nsecond\nthird\rfourth\r\n\r\n;start(x)\r\nlast");
  ExpectSeeksMatch("abc\r\ndef\r\n\x1a");  // the end mark is not a line
}

TEST(FileBuffSeek, LargeFileReadInChunks) {
  ExpectSeeksMatch(Repeat(";start(node) " + std::string(60, 'a'), 3000));
}

TEST(FileBuffSeek, FileOpenedByAByteOrderMark) {
  // Its first line begins after the mark, also when the reader comes back to it from afar.
  const std::string Lines = Repeat(";start(node) " + std::string(60, 'a'), 3000);
  ExpectSeeksMatch("\xEF\xBB\xBF" + Lines);
  ExpectSeeksMatch("\xEF\xBB\xBF" "one\r\ntwo");
  const std::string Path = WriteTemp("\xEF\xBB\xBF" + Lines);
  PFILEBUFFERINFO f = PrimeFileBuffer(Path.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(FBLineOffset(f), 3u);
  ASSERT_EQ(Following(f, 1), std::vector<std::string>{Lines.substr(0, Lines.find('\r'))});
  while (!FBDone(f) && !Following(f, 1).empty()) {
  }
  ASSERT_TRUE(FBSeekLine(f, 3));
  EXPECT_EQ(Following(f, 1), std::vector<std::string>{Lines.substr(0, Lines.find('\r'))});
  FBClose(f);
  std::remove(Path.c_str());
}

TEST(FileBuffSeek, CrLfSplitAtAChunkEdge) {
  // A CR as the chunk's last byte, its LF the next chunk's first.
  std::string Bytes = std::string(64999, 'a') + "\r\n" + Repeat("next", 200);
  Bytes[30000] = '\r';
  Bytes[30001] = '\n';
  ExpectSeeksMatch(Bytes);
  // The same where the chunk holds no other line end: its one line is owed the LF.
  ExpectSeeksMatch(std::string(64999, 'q') + "\r\nafter\r\n" + Repeat("more", 100));
}

TEST(FileBuffSeek, LinesLongerThanTheBufferComeOutInTheSamePieces) {
  ExpectSeeksMatch(Repeat("head", 10) + std::string(150000, 'x') + "\r\n" +
                   std::string(65000, 'y') + "\r\n" + Repeat("tail", 10) +
                   std::string(65000, 'z') + "\r");
  // Each piece keeps its mark after a seek, also behind a byte order mark.
  ExpectSeeksMatch("\xEF\xBB\xBF" + std::string(150000, 'x') + "\n;a\n" + std::string(64997, 'y') +
                   ";b\r\n");
}

TEST(FileBuffSeek, FileWithoutDataStillGivesItsEmptyLine) {
  const std::string Path = WriteTemp("");
  PFILEBUFFERINFO f = PrimeFileBuffer(Path.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(FBLineOffset(f), 0u);
  ASSERT_TRUE(FBSeekLine(f, 0));
  EXPECT_EQ(Following(f, 5), std::vector<std::string>{""});
  EXPECT_TRUE(FBDone(f));
  FBClose(f);
  std::remove(Path.c_str());
  EXPECT_EQ(FBLineOffset(nullptr), 0u);
  EXPECT_FALSE(FBSeekLine(nullptr, 0));
}

}  // namespace
