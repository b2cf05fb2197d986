// Fuzz target: the line reader. The input's first byte chooses how the file is made (bit 0:
// the rest as it is, or repeated past the 65000-byte buffer so that chunk boundaries fall
// everywhere; bits 2-7: where a repeated file ends) and how lines are taken (bit 1: into the
// caller's buffer rather than as new strings).
// The lines handed out must be the file's lines: ended by CR LF, LF or CR, a final Ctrl-Z
// dropped, a UTF-8 byte order mark opening the file skipped, a file without any text one empty
// line (a file of the mark alone has none). Lines near the buffer's size may be cut into
// pieces; then only their bytes in order are compared.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/filebuff.h"
#include "fuzzscratch.h"

namespace {

using qvfuzz::Expect;

constexpr std::size_t kStretched = 70000; // bytes of a file made of a repeated input: two fills

struct Span {
  std::size_t start, length; // one expected line, as a place in the file
};

std::vector<Span> ExpectedLines(const std::string &file) {
  std::size_t end = file.size();
  if (end > 0 && file[end - 1] == '\x1a') --end;
  if (end == 0) return {{0, 0}}; // no text at all: one empty line
  std::vector<Span> lines;
  std::size_t start = 0;
  if (end >= 3 && file.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3; // the mark is no text
  for (std::size_t i = start; i < end; ++i) {
    if (file[i] != '\r' && file[i] != '\n') continue;
    lines.push_back({start, i - start});
    if (file[i] == '\r' && i + 1 < end && file[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < end) lines.push_back({start, end - start});
  return lines;
}

// Whether line is what a C string copy of the span shows: its bytes up to a first NUL.
bool SameLine(const std::string &file, const Span &span, const char *line) {
  const char *expected = file.data() + span.start;
  const std::size_t shown = strnlen(expected, span.length);
  return std::strlen(line) == shown && std::memcmp(line, expected, shown) == 0;
}

void CheckFile(const std::string &file, bool intoBuffer) {
  const std::string path = qvfuzz::WriteScratch("lines.txt", file.data(), file.size());
  const std::vector<Span> expected = ExpectedLines(file);
  bool longLine = false;
  std::string expectedBytes;
  for (const Span &span : expected) {
    longLine = longLine || span.length + 2 >= MyMaxSize;
    expectedBytes.append(file, span.start, span.length);
  }

  PFILEBUFFERINFO reader = PrimeFileBuffer(path.c_str());
  Expect(reader != nullptr);
  Expect(!FBDone(reader));
  std::vector<char> buffer(intoBuffer ? MyMaxSize + 1 : 0);
  std::size_t count = 0;
  std::string gotBytes;
  while (!FBDone(reader)) {
    PSZ line = GetNextLine(reader, intoBuffer ? buffer.data() : nullptr);
    if (line == nullptr) break;
    Expect(std::strlen(line) <= MyMaxSize);
    Expect(count <= file.size()); // never an endless stream
    if (longLine) gotBytes += line;
    else Expect(count < expected.size() && SameLine(file, expected[count], line));
    ++count;
    if (!intoBuffer) std::free(line);
  }
  Expect(GetNextLine(reader, nullptr) == nullptr); // completed stays completed
  Expect(FBDone(reader));
  FBClose(reader);

  if (!longLine) Expect(count == expected.size());
  else if (file.find('\0') == std::string::npos) Expect(gotBytes == expectedBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) {
    CheckFile({}, false);
    return 0;
  }
  const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  const bool intoBuffer = (data[0] & 2) != 0;
  if ((data[0] & 1) == 0 || rest.empty()) {
    CheckFile(rest, intoBuffer);
    return 0;
  }
  std::string stretched;
  stretched.reserve(kStretched + rest.size());
  while (stretched.size() < kStretched) stretched += rest;
  stretched.resize(kStretched - (data[0] >> 2) * 97); // vary where the file ends
  CheckFile(stretched, intoBuffer);
  return 0;
}
