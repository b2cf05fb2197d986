// Fuzz target: the lookup file. The input's first line is a node name to look up, the rest the
// lookup file. Every entry the file holds must be found (the first of a node counts), and an
// answer must be a name from the table.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/secfile.h"
#include "fuzzscratch.h"

namespace {

using qvfuzz::Expect;

std::string Lower(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The lines of the lookup file as the reader hands them out (CR LF, LF or CR ends a line; a
// UTF-8 byte order mark opening the file is no text).
std::vector<std::string> Lines(const std::string &file) {
  std::vector<std::string> lines;
  std::string line;
  const std::size_t start = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (std::size_t i = start; i < file.size(); ++i) {
    if (file[i] != '\r' && file[i] != '\n') {
      line += file[i];
      continue;
    }
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void CheckEntries(const std::string &file) {
  if (file.find('\0') != std::string::npos || file.find('\x1a') != std::string::npos) return;
  std::vector<std::string> seen;
  for (const std::string &line : Lines(file)) {
    if (Lower(line.substr(0, 6)) != ";file(") continue;
    const std::size_t close = line.find(')', 6);
    if (close == std::string::npos) continue;
    const std::string node = line.substr(6, close - 6);
    if (node.find(')') != std::string::npos || close + 1 > QvMaxLookUpKey) continue;
    bool earlier = false;
    for (const std::string &other : seen) earlier = earlier || Lower(other) == Lower(node);
    seen.push_back(node);
    PCSZ answer = ScanLookUpFile(node.c_str());
    if (earlier) continue; // an earlier entry of the same node answers
    const std::size_t nameStart = line.find_first_not_of(' ', close + 1);
    const std::string fileName = nameStart == std::string::npos ? "" : line.substr(nameStart);
    Expect(answer != nullptr && fileName == answer);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto [name, file] = qvfuzz::SplitFirstLine(data, size);
  qvfuzz::WriteScratch("LOOKUP.LST", file.data(), file.size());

  const std::string dir = qvfuzz::ScratchDir() + "/";
  LoadLookUpFile(";lookUpfile() LOOKUP.LST", dir.c_str());
  if (PCSZ answer = ScanLookUpFile(name.c_str())) Expect(std::strlen(answer) <= file.size());
  CheckEntries(file);
  Expect(ScanLookUpFile(nullptr) == nullptr);
  return 0;
}
