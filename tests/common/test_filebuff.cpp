// The line reader: line ends, chunked reads, the end-of-file mark, bad and vanishing files.
#include "common/filebuff.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/os/os.h"
#include "tests/support/scratch.h"

namespace {

using Lines = std::vector<std::string>;

class FileBuffTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }

  // Writes the bytes exactly as given: every CR and LF of a fixture is spelled out.
  std::string Write(const std::string &bytes, const std::string &name = "f.txt") {
    return scratch_.Write(name, bytes);
  }

  // Every line handed out while FBDone is false; also checks the reader's invariants.
  static Lines ReadAll(PFILEBUFFERINFO f) {
    Lines lines;
    int guard = 0;
    while (!FBDone(f) && ++guard < 10'000'000) {
      PSZ line = GetNextLine(f, nullptr);
      EXPECT_LE(f->CurrLinePos, f->LastLinePos + 2);
      EXPECT_EQ(f->pFileBuffer[f->BufferSize], 0);
      if (line == nullptr) {
        EXPECT_TRUE(FBDone(f)) << "null only at the end";
        break;
      }
      lines.emplace_back(line);
      std::free(line);
    }
    EXPECT_EQ(GetNextLine(f, nullptr), nullptr);  // completed: nothing more, nothing read
    return lines;
  }

  Lines ReadFile(const std::string &bytes) {
    PFILEBUFFERINFO f = PrimeFileBuffer(Write(bytes).c_str());
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return {};
    Lines lines = ReadAll(f);
    FBClose(f);
    return lines;
  }

  qvtest::ScratchDir scratch_;
  const std::string &dir_ = scratch_.path();
};

// The lines a file holds: CR LF, LF and CR each end one; text after the last end is a line; a
// file without data is one empty line; a final Ctrl-Z is no text.
Lines Reference(std::string bytes) {
  if (!bytes.empty() && bytes.back() == '\x1a') bytes.pop_back();
  if (bytes.empty()) return {""};
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    bytes.erase(0, 3);
    if (bytes.empty()) return {};
  }
  Lines lines;
  std::string current;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

// Lines in short: the count, then each line's length and first characters (for long lines).
std::string Summary(const Lines &lines) {
  std::string out = std::to_string(lines.size()) + " lines:";
  for (const std::string &line : lines) {
    out += " [" + std::to_string(line.size()) + " " + line.substr(0, 12) + "]";
  }
  return out;
}

// A file of numbered lines of at least `bytes` bytes, each ended by `end`.
std::string NumberedLines(const std::string &word, std::size_t bytes, const char *end) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) text += word + " " + std::to_string(i) + end;
  return text;
}

// A read that ended early gave the file's first lines, each once and in order, the last one
// possibly cut short.
void ExpectEarlyEndOf(const Lines &lines, const Lines &all) {
  ASSERT_FALSE(lines.empty());
  ASSERT_LE(lines.size(), all.size());
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], all[i]) << i;
  EXPECT_EQ(all[lines.size() - 1].rfind(lines.back(), 0), 0u);
}

struct LineCase {
  const char *what;
  std::string bytes;
  Lines lines;
};

TEST_F(FileBuffTest, LineEndsOfSmallFiles) {
  const std::vector<LineCase> cases = {
      {"CR LF lines", "abc\r\ndef\r\n", {"abc", "def"}},
      {"no final line end", "abc\r\ndef", {"abc", "def"}},
      {"one empty line at the end", "abc\r\n\r\n", {"abc", ""}},
      {"Ctrl-Z mark is not text", "abc\r\n\x1a", {"abc"}},
      {"Ctrl-Z right after text", "abc\x1a", {"abc"}},
      {"Ctrl-Z inside stays", "a\x1a" "b\r\n", {"a\x1a" "b"}},
      {"LF lines", "abc\ndef\n", {"abc", "def"}},
      {"lone CR swallows nothing", "abc\rdef", {"abc", "def"}},
      {"CR CR is two ends", "a\r\rb", {"a", "", "b"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"mixed ends", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"only a line end", "\r\n", {""}},
      {"only a CR", "\r", {""}},
      {"one line", "abc", {"abc"}},
      {"zero bytes", "", {""}},
      {"only the mark", "\x1a", {""}},
      {"blanks and tabs are text", "  \t x \r\n", {"  \t x "}},
      {"UTF-8 and code page 850 bytes pass", "caf\xC3\xA9\r\nna\x8Fve", {"caf\xC3\xA9", "na\x8Fve"}},
      {"a UTF-8 byte order mark opening the file is no text", "\xEF\xBB\xBF;start(A)\r\nx", {";start(A)", "x"}},
      {"the mark later in the file is text", "a\r\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
      {"the mark and a line end", "\xEF\xBB\xBF\r\n", {""}},
      {"the mark alone", "\xEF\xBB\xBF", {}},
      {"only part of the mark is text", "\xEF\xBB" "a", {"\xEF\xBB" "a"}},
  };
  for (const LineCase &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadFile(c.bytes), c.lines);
    EXPECT_EQ(Reference(c.bytes), c.lines);  // the model agrees with the cases
  }
}

TEST_F(FileBuffTest, DoneOnlyAfterTheLastLineIsTaken) {
  PFILEBUFFERINFO f = PrimeFileBuffer(Write("only line").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(FBDone(f));
  PSZ line = GetNextLine(f, nullptr);
  EXPECT_STREQ(line, "only line");
  std::free(line);
  EXPECT_TRUE(FBDone(f));
  EXPECT_EQ(GetNextLine(f, nullptr), nullptr);
  FBClose(f);
}

TEST_F(FileBuffTest, CopiesIntoTheCallersBufferWhenGivenOne) {
  PFILEBUFFERINFO f = PrimeFileBuffer(Write("first\r\nsecond").c_str());
  ASSERT_NE(f, nullptr);
  char buf[32];
  EXPECT_EQ(GetNextLine(f, buf), buf);
  EXPECT_STREQ(buf, "first");
  EXPECT_EQ(GetNextLine(f, buf), buf);
  EXPECT_STREQ(buf, "second");
  EXPECT_TRUE(FBDone(f));
  FBClose(f);
}

TEST_F(FileBuffTest, ExactlyOneBufferReadsOnceOneByteMoreNeedsTwo) {
  // 65000 bytes: lines of 99 characters and CR LF, then a last line without an end.
  std::string body;
  while (body.size() + 101 <= MyMaxSize) body += std::string(99, 'a' + body.size() % 26) + "\r\n";
  std::string exact = body + std::string(MyMaxSize - body.size(), 'z');
  ASSERT_EQ(exact.size(), MyMaxSize);
  PFILEBUFFERINFO f = PrimeFileBuffer(Write(exact).c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->BufferSize, MyMaxSize);
  EXPECT_TRUE(f->fl.bReadItAll);  // one read took it all
  EXPECT_EQ(f->AmountRead, MyMaxSize);
  EXPECT_EQ(Summary(ReadAll(f)), Summary(Reference(exact)));
  FBClose(f);

  // One byte more: the last line now spans the chunk boundary and comes out whole.
  std::string plusOne = exact + "y";
  f = PrimeFileBuffer(Write(plusOne).c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->BufferSize, MyMaxSize);
  EXPECT_FALSE(f->fl.bReadItAll);
  EXPECT_EQ(f->AmountRead, MyMaxSize);
  Lines lines = ReadAll(f);
  EXPECT_EQ(Summary(lines), Summary(Reference(plusOne)));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), std::string(MyMaxSize - body.size(), 'z') + "y");
  EXPECT_EQ(f->AmountRead, MyMaxSize + 1);
  FBClose(f);
}

TEST_F(FileBuffTest, LineEndsAtTheChunkBoundary) {
  // Byte 64999 is the chunk's last; the cases put each kind of line end around it.
  const std::string head(MyMaxSize - 1 - 10, 'h');
  const std::vector<std::pair<const char *, std::string>> cases = {
      {"CR LF split across the boundary", head + "0123456789" + "\r\n" + "next\r\n"},
      {"lone CR closes the chunk", head + "0123456789" + "\r" + "next\r\n"},
      {"CR CR at the boundary", head + "0123456789" + "\r\r" + "next"},
      {"LF closes the chunk", head + "0123456789" + "\n" + "next\n"},
      {"CR LF just before the boundary", head + "012345678" + "\r\n" + "next"},
      {"CR LF right after the boundary", head + "0123456789x" + "\r\n" + "next"},
      {"empty lines across", head + "0123456789" + "\r\n\r\n\r\n" + "next"},
  };
  for (const auto &[what, bytes] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Summary(ReadFile(bytes)), Summary(Reference(bytes)));
  }
}

TEST_F(FileBuffTest, LinesLongerThanTheBufferComeOutInPiecesWithoutLoss) {
  // A megabyte line in a larger file is handed out in pieces of at most MyMaxSize bytes; the
  // pieces put together are the line, and what follows comes out as usual.
  std::mt19937 random(7);
  std::string big(1 << 20, '\0');
  for (char &c : big) c = static_cast<char>('a' + random() % 26);
  std::string bytes = "before\r\n" + big + "\r\nafter\r\n";
  Lines lines = ReadFile(bytes);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "before");
  EXPECT_EQ(lines.back(), "after");
  std::string joined;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), MyMaxSize);
    joined += lines[i];
  }
  EXPECT_EQ(joined, big);
}

TEST_F(FileBuffTest, PieceEndingInCrAtTheChunkEndKeepsItsLf) {
  // The first chunk is 64999 x's and a CR, with no other line end: it is one piece that ends
  // at the CR, and the LF opening the next chunk belongs to that CR.
  std::string bytes = std::string(MyMaxSize - 1, 'x') + "\r\n" + "tail\r\n";
  EXPECT_EQ(Summary(ReadFile(bytes)), Summary({std::string(MyMaxSize - 1, 'x'), "tail"}));
  std::string lone = std::string(MyMaxSize - 1, 'x') + "\r" + "tail";
  EXPECT_EQ(Summary(ReadFile(lone)), Summary({std::string(MyMaxSize - 1, 'x'), "tail"}));
  std::string last = std::string(MyMaxSize - 1, 'x') + "\r\n";  // nothing after the LF
  EXPECT_EQ(Summary(ReadFile(last)), Summary({std::string(MyMaxSize - 1, 'x')}));
}

TEST_F(FileBuffTest, LineEndRightAfterACutPieceEndsThatPiece) {
  // Lines of exactly one or two buffers: the pieces fill whole chunks, and the line end that
  // opens the following chunk closes the last piece instead of making an empty line.
  const std::string one(MyMaxSize, 'y'), two(2 * MyMaxSize, 'y');
  for (const char *end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(std::string("line end ") + (end[0] == '\r' ? (end[1] ? "CR LF" : "CR") : "LF"));
    EXPECT_EQ(Summary(ReadFile(one + end + "z")), Summary({one, "z"}));
    EXPECT_EQ(Summary(ReadFile(two + end + "z")), Summary({one, one, "z"}));
    EXPECT_EQ(Summary(ReadFile(one + end + end + "z")), Summary({one, "", "z"}));
    EXPECT_EQ(Summary(ReadFile(one + end)), Summary({one}));
    // The owed line end is the next chunk's only one: skipping it leaves no complete line
    // held, and the reader fills again instead of handing out an empty line.
    const std::string w(MyMaxSize, 'w');
    EXPECT_EQ(Summary(ReadFile("ab\n" + one + end + w + "\n")), Summary({"ab", one, w}));
  }
}

TEST_F(FileBuffTest, OnlyALinesFirstPieceIsUnmarked) {
  // Joining every marked piece to the line before it gives back the file's lines exactly: a
  // mark on a first piece would merge two lines, a missing one would split a line in two.
  std::mt19937 random(2024);
  const char *ends[] = {"\r\n", "\n", "\r"};
  const std::size_t lengths[] = {0, 5, MyMaxSize - 1, MyMaxSize, MyMaxSize + 1, 2 * MyMaxSize,
                                 2 * MyMaxSize + 3, 150'000};
  for (int round = 0; round < 40; ++round) {
    std::string bytes = round % 5 == 0 ? "\xEF\xBB\xBF" : "";
    for (int line = 0; line < 6; ++line) {
      bytes += std::string(lengths[random() % std::size(lengths)], ';');
      bytes += ends[random() % std::size(ends)];
    }
    if (round % 3 == 0) bytes += ";last without a line end";
    SCOPED_TRACE("round " + std::to_string(round));
    PFILEBUFFERINFO f = PrimeFileBuffer(Write(bytes).c_str());
    ASSERT_NE(f, nullptr);
    Lines joined;
    while (!FBDone(f)) {
      PSZ line = GetNextLine(f, nullptr);
      if (line == nullptr) break;
      if (FBContinuedPiece(f))
        joined.back() += line;  // a first piece always comes before
      else
        joined.emplace_back(line);
      std::free(line);
    }
    FBClose(f);
    EXPECT_EQ(Summary(joined), Summary(Reference(bytes)));
  }
  EXPECT_FALSE(FBContinuedPiece(nullptr));
}

TEST_F(FileBuffTest, RandomFilesAgreeWithTheModel) {
  // Files of many sizes around the buffer with every kind of line end, lines kept shorter than
  // the buffer so that the model needs no pieces.
  std::mt19937 random(12345);
  const char alphabet[] = "ab \r\n\r\n;~";
  for (int round = 0; round < 60; ++round) {
    std::size_t size = (round % 3 == 0) ? MyMaxSize - 5 + random() % 10
                                        : random() % (3 * MyMaxSize);
    std::string bytes(size, 'x');
    for (char &c : bytes) c = alphabet[random() % (sizeof alphabet - 1)];
    if (round % 4 == 0 && size > 0) bytes.back() = '\x1a';
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(size) + " bytes");
    EXPECT_EQ(Summary(ReadFile(bytes)), Summary(Reference(bytes)));
  }
}

TEST_F(FileBuffTest, BinaryFilesEndCleanly) {
  std::mt19937 random(99);
  for (std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{MyMaxSize},
                           std::size_t{200'000}}) {
    std::string bytes(size, '\0');
    for (char &c : bytes) c = static_cast<char>(random());
    PFILEBUFFERINFO f = PrimeFileBuffer(Write(bytes).c_str());
    ASSERT_NE(f, nullptr);
    ReadAll(f);  // a line ends at its first NUL; nothing overruns, the loop ends
    EXPECT_TRUE(FBDone(f));
    FBClose(f);
  }
}

TEST_F(FileBuffTest, FileThatShrinksWhileReadEndsAtWhatWasHeld) {
  std::string bytes = NumberedLines("line", 3 * MyMaxSize, "\r\n");
  std::string path = Write(bytes);
  PFILEBUFFERINFO f = PrimeFileBuffer(path.c_str());
  ASSERT_NE(f, nullptr);
  std::filesystem::resize_file(path, 0);
  ExpectEarlyEndOf(ReadAll(f), Reference(bytes));
  FBClose(f);
}

TEST_F(FileBuffTest, FileRemovedAfterOpeningIsStillReadWhole) {
  std::string bytes = NumberedLines("text", 2 * MyMaxSize, "\n");
  std::string path = Write(bytes);
  PFILEBUFFERINFO f = PrimeFileBuffer(path.c_str());
  ASSERT_NE(f, nullptr);
  std::filesystem::remove(path);
  EXPECT_EQ(Summary(ReadAll(f)), Summary(Reference(bytes)));
  FBClose(f);
}

TEST_F(FileBuffTest, FailingFillEndsTheFileInsteadOfRepeatingTheBuffer) {
  std::string bytes = NumberedLines("row", 3 * MyMaxSize, "\r\n");
  PFILEBUFFERINFO f = PrimeFileBuffer(Write(bytes).c_str());
  ASSERT_NE(f, nullptr);
  DosClose(f->CurrentFhd);  // every later read fails
  f->CurrentFhd = QV_INVALID_HFILE;
  Lines lines = ReadAll(f);
  Lines all = Reference(bytes);
  ExpectEarlyEndOf(lines, all);
  EXPECT_LT(lines.size(), all.size());
  EXPECT_EQ(ReadMore(f), NO_ERROR);  // a further fill does nothing
  EXPECT_TRUE(FBDone(f));
  FBClose(f);
}

TEST_F(FileBuffTest, EarlyFillKeepsTheLinesNotYetTaken) {
  std::string bytes = NumberedLines("entry", 3 * MyMaxSize, "\r\n");
  PFILEBUFFERINFO f = PrimeFileBuffer(Write(bytes).c_str());
  ASSERT_NE(f, nullptr);
  Lines lines;
  for (int i = 0; i < 2; ++i) {
    PSZ line = GetNextLine(f, nullptr);
    ASSERT_NE(line, nullptr);
    lines.emplace_back(line);
    std::free(line);
  }
  EXPECT_EQ(ReadMore(f), NO_ERROR);  // asked for before the buffer's lines are used up
  for (const std::string &line : ReadAll(f)) lines.push_back(line);
  EXPECT_EQ(Summary(lines), Summary(Reference(bytes)));  // short lines: shown whole
  FBClose(f);
}

TEST_F(FileBuffTest, FilesThatCannotBeReadGiveNull) {
  EXPECT_EQ(PrimeFileBuffer((dir_ + "/missing.txt").c_str()), nullptr);
  EXPECT_EQ(PrimeFileBuffer(dir_.c_str()), nullptr);  // a directory
  EXPECT_EQ(PrimeFileBuffer(""), nullptr);
  EXPECT_EQ(PrimeFileBuffer(nullptr), nullptr);
  FBClose(nullptr);
  EXPECT_EQ(GetNextLine(nullptr, nullptr), nullptr);
  EXPECT_TRUE(FBDone(nullptr));
  EXPECT_EQ(ReadMore(nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(FileBuffTest, OpensNamesInAnyCaseWithBackslashes) {
  std::filesystem::create_directory(dir_ + "/Docs");
  Write(";start(Main)\r\ntext\r\n;end(Main)\r\n", "Docs/main.txt");
  PFILEBUFFERINFO f = PrimeFileBuffer((dir_ + "\\DOCS\\MAIN.TXT").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ReadAll(f), (Lines{";start(Main)", "text", ";end(Main)"}));
  FBClose(f);
}

}  // namespace
