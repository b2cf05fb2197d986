// The line reader and the node scanner on files far from the usual: 200 MB, one line of
// 10 MB, binary data, nothing at all, no line end at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "common/filebuff.h"
#include "common/scanner.h"
#include "stressdata.h"


namespace {

// Drives the line reader and the node scanner over generated files and checks what comes out
// against what was written. Each test builds its file in a scratch folder, large ones piece by
// piece through a callback, and then reads it back. ReadAllLines walks a file to its end and
// condenses it into a ReadResult, so the big files are judged by counts, the longest line and the
// first and last line. Scan runs one node search from a freshly opened reader. Every line the
// reader hands out is the caller's to free.
struct ReadResult {
  std::size_t lines = 0;
  std::size_t bytes = 0;
  std::size_t longest = 0;
  std::string first, last;
};

ReadResult ReadAllLines(const std::string &path) {
  ReadResult result;
  PFILEBUFFERINFO reader = PrimeFileBuffer(path.c_str());
  EXPECT_NE(reader, nullptr);
  // EXPECT_NE only records the failure, and ASSERT_NE cannot be used in a function that returns a
  // value, so the null case has to leave here.
  if (reader == nullptr) return result;
  while (!FBDone(reader)) {
    PSZ line = GetNextLine(reader, nullptr);
    if (line == nullptr) break;
    // Counts up to the first NUL, so for binary data the total can fall short of the file size.
    const std::size_t length = std::strlen(line);
    if (result.lines == 0) result.first = line;
    result.last = line;
    ++result.lines;
    result.bytes += length;
    result.longest = std::max(result.longest, length);
    std::free(line);
  }
  // The end must be lasting: one more read after it gives null again.
  EXPECT_EQ(GetNextLine(reader, nullptr), nullptr);
  FBClose(reader);
  return result;
}

// Scans the whole file for a node; returns its start line or "" when it is not there.
std::string Scan(const std::string &path, const char *node) {
  PFILEBUFFERINFO reader = PrimeFileBuffer(path.c_str());
  EXPECT_NE(reader, nullptr);
  std::string found;
  if (PSZ line = NodeScanner(node, reader)) {
    found = line;
    std::free(line);
  }
  FBClose(reader);
  return found;
}

} // namespace

TEST(StressReader, TwoHundredMegabyteFileInBoundedMemory) {
  ScratchDir dir;
  const std::string path = (dir / "BIG.TXT");
  constexpr std::size_t kLineBytes = 2000;       // text bytes per line, CR LF not counted
  // 100,005 lines of 2000 bytes are 200,010,000 bytes before any line end is counted.
  constexpr std::size_t kLines = 100 * 1000 + 5; // a little over 200 MB in all
  std::size_t written = 0;
  stress::WriteFile(path, [&](std::string &piece) {
    // Up to 500 lines, about 1 MB, go into each piece; written carries on between calls, so the
    // last piece holds just 5 lines.
    for (int i = 0; i < 500 && written < kLines; ++i, ++written) {
      std::string line = "line " + std::to_string(written) + " ";
      line.resize(kLineBytes, 'a' + written % 26);
      piece += line;
      piece += written % 7 == 3 ? "\n" : "\r\n"; // some bare LF line ends among CR LF
    }
    if (written == kLines) piece += ";start(Last) at the very end"; // no line end
    return written < kLines;
  });
  ASSERT_GT(std::filesystem::file_size(path), 200u * 1000 * 1000);

  // Taken after the file is written, so the cost of generating it is not charged to the reader.
  const long peakBefore = stress::PeakResidentKiB();
  const ReadResult result = ReadAllLines(path);
  // The unended tail counts as a line of its own.
  EXPECT_EQ(result.lines, kLines + 1);
  EXPECT_EQ(result.bytes, kLines * kLineBytes + std::strlen(";start(Last) at the very end"));
  EXPECT_EQ(result.longest, kLineBytes);
  EXPECT_EQ(result.first.substr(0, 7), "line 0 ");
  EXPECT_EQ(result.last, ";start(Last) at the very end");

  EXPECT_EQ(Scan(path, "Missing"), "");
  // The file says "Last": the name matches whatever its case, even on a final line with no line
  // end.
  EXPECT_EQ(Scan(path, "last"), ";start(Last) at the very end");
  if (stress::MemoryIsMeasurable()) {
    // One buffer of 65000 bytes and the line handed out; a few MB of slack for the allocator.
    EXPECT_LT(stress::PeakResidentKiB() - peakBefore, 8 * 1024);
  }
}

TEST(StressReader, TenMegabyteLineComesOutWholeInPieces) {
  ScratchDir dir;
  const std::string path = (dir / "LONG.TXT");
  constexpr std::size_t kLength = 10 * 1024 * 1024;
  std::size_t written = 0;
  stress::WriteFile(path, [&](std::string &piece) {
    if (written == 0) piece += "before\r\n";
    const std::size_t now = std::min<std::size_t>(1 << 20, kLength - written);
    // The letter follows from the offset in the whole line, not in the piece: the second piece
    // starts at 1048576, which is 22 modulo 26, so with 'w'.
    for (std::size_t i = 0; i < now; ++i) piece += static_cast<char>('a' + (written + i) % 26);
    written += now;
    if (written == kLength) piece += "\r\nafter\r\n";
    return written < kLength;
  });

  PFILEBUFFERINFO reader = PrimeFileBuffer(path.c_str());
  ASSERT_NE(reader, nullptr);
  std::vector<std::string> lines;
  while (!FBDone(reader)) {
    PSZ line = GetNextLine(reader, nullptr);
    if (line == nullptr) break;
    lines.emplace_back(line);
    std::free(line);
  }
  FBClose(reader);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "before");
  EXPECT_EQ(lines.back(), "after");
  std::string joined;
  // Skips "before" and "after"; everything between them is a part of the long line.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), MyMaxSize);
    joined += lines[i];
  }
  ASSERT_EQ(joined.size(), kLength) << "no byte of the long line lost or repeated";
  // A step of 4099 is 17 modulo 26, so the samples pass through all the letters and shifted text
  // would show.
  for (std::size_t i = 0; i < kLength; i += 4099) ASSERT_EQ(joined[i], 'a' + i % 26) << i;
}

TEST(StressReader, BinaryFileEndsWithoutHarm) {
  ScratchDir dir;
  const std::string path = (dir / "BINARY.DAT");
  // A fixed seed gives the same bytes on every run.
  std::mt19937 random(20261222);
  std::string bytes(4 * 1024 * 1024, '\0');
  for (char &c : bytes) c = static_cast<char>(random());
  stress::WriteFile(path, bytes);

  const ReadResult result = ReadAllLines(path);
  // Random bytes hold a line feed about once in 256, some 16,000 in 4 MiB, so this bound leaves
  // ample room.
  EXPECT_GT(result.lines, 1000u);
  EXPECT_LE(result.lines, bytes.size() + 1);
  EXPECT_LE(result.bytes, bytes.size());
  EXPECT_LE(result.longest, MyMaxSize);
  EXPECT_EQ(Scan(path, "Top"), "");
}

TEST(StressReader, EmptyFileIsOneEmptyLineAndNoNode) {
  ScratchDir dir;
  const std::string path = (dir / "EMPTY.TXT");
  stress::WriteFile(path, "");
  const ReadResult result = ReadAllLines(path);
  // Even with no bytes to read, the first call yields an empty line rather than null.
  EXPECT_EQ(result.lines, 1u);
  EXPECT_EQ(result.bytes, 0u);
  EXPECT_EQ(Scan(path, "Top"), "");
}

TEST(StressReader, FileWithoutAnyLineEnd) {
  ScratchDir dir;
  const struct {
    const char *what;
    std::string bytes;
    std::string last;
  } cases[] = {
      {"one word", "abc", "abc"},
      {"a node without its end line", ";start(Top)\r\ntext of the node", "text of the node"},
      {"a line longer than the buffer", std::string(100000, 'x'), ""},
  };
  for (const auto &c : cases) {
    const std::string path = (dir / "NOEND.TXT");
    stress::WriteFile(path, c.bytes);
    const ReadResult result = ReadAllLines(path);
    // Adds back the one CR LF that the reader strips: 11 + 16 + 2 = 29 for the node case. The
    // 100,000 x's also come out as several lines, but have no line end to add.
    EXPECT_EQ(result.bytes + (result.lines > 1 && c.bytes.find('\n') != std::string::npos ? 2 : 0),
              c.bytes.size())
        << c.what;
    // An empty last means unchecked, as where the long line is split depends on the reader.
    if (!c.last.empty()) EXPECT_EQ(result.last, c.last) << c.what;
    EXPECT_LE(result.longest, MyMaxSize) << c.what;
  }
  const std::string path = (dir / "NODE.TXT");
  stress::WriteFile(path, ";start(Top)\r\ntext of the node");
  EXPECT_EQ(Scan(path, "Top"), ";start(Top)");
}
