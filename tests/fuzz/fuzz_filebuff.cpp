// Fuzz target: the line reader. The input's first byte chooses how the file is made (bit 0:
// the rest as it is, or repeated past the 65000-byte buffer so that chunk boundaries fall
// everywhere; bits 2-7: where a repeated file ends) and how lines are taken (bit 1: into the
// caller's buffer rather than as new strings).
// The lines handed out must be the file's lines: ended by CR LF, LF or CR, a final Ctrl-Z
// dropped, a file of zero bytes one empty line. Lines near the buffer's size may be cut into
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

std::vector<std::string> ExpectedLines(const std::string &file) {
  if (file.empty()) return {""};
  std::string data = file;
  if (data.back() == '\x1a') data.pop_back();
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\r' && data[i] != '\n') {
      line += data[i];
      continue;
    }
    if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// What a C string copy of a line shows: up to its first NUL.
std::string UpToNul(const std::string &line) { return line.substr(0, line.find('\0')); }

std::vector<std::string> ReadLines(const std::string &path, std::size_t fileSize, bool intoBuffer) {
  PFILEBUFFERINFO reader = PrimeFileBuffer(path.c_str());
  Expect(reader != nullptr);
  Expect(!FBDone(reader));
  std::vector<std::string> lines;
  std::vector<char> buffer(MyMaxSize + 1);
  while (!FBDone(reader)) {
    PSZ line = GetNextLine(reader, intoBuffer ? buffer.data() : nullptr);
    if (line == nullptr) break;
    lines.emplace_back(line);
    Expect(lines.back().size() <= MyMaxSize);
    if (!intoBuffer) std::free(line);
    Expect(lines.size() <= fileSize + 1); // never an endless stream
  }
  Expect(GetNextLine(reader, nullptr) == nullptr); // completed stays completed
  Expect(FBDone(reader));
  FBClose(reader);
  return lines;
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string all;
  for (const auto &line : lines) all += line;
  return all;
}

void CheckFile(const std::string &file, bool intoBuffer) {
  const std::string path = qvfuzz::WriteScratch("lines.txt", file.data(), file.size());
  const std::vector<std::string> expected = ExpectedLines(file);
  bool longLine = false;
  for (const auto &line : expected) longLine = longLine || line.size() + 2 >= MyMaxSize;
  const std::vector<std::string> got = ReadLines(path, file.size(), intoBuffer);
  if (!longLine) {
    Expect(got.size() == expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) Expect(got[i] == UpToNul(expected[i]));
  } else if (file.find('\0') == std::string::npos) {
    Expect(Joined(got) == Joined(expected));
  }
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
  while (stretched.size() < kStretched) stretched += rest;
  stretched.resize(kStretched - (data[0] >> 2) * 97); // vary where the file ends
  CheckFile(stretched, intoBuffer);
  return 0;
}
