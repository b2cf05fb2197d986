// Fuzz target: CreateNewFile on any tag parameter, naming node and directory. The input holds
// the three texts separated by NUL bytes; the record must split the parameter as its first
// word (the file specification) and the rest (the node name).
#include <cstdint>
#include <cstring>
#include <string>

#include "common/linktarg.h"
#include "fuzzscratch.h"

namespace {

using qvfuzz::Expect;

std::string Part(const std::string &input, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = input.find('\0', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return input.substr(start, input.find('\0', start) - start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  const std::string line = Part(input, 0), linkStr = Part(input, 1), dir = Part(input, 2);
  NEWFILE *record = CreateNewFile(line.c_str(), linkStr.c_str(), dir.c_str(), size % 2);
  Expect(record != nullptr);
  Expect(record->pDirName && record->pFileName && record->pNodeName);
  Expect(record->DeleteReq == size % 2 && record->Level == 0);

  const std::size_t first = line.find_first_not_of(' ');
  const std::string rest = first == std::string::npos ? std::string() : line.substr(first);
  const std::string fileWord = rest.substr(0, rest.find(' '));
  Expect(std::strpbrk(record->pFileName, "/\\:") == nullptr); // a bare name
  Expect(std::strlen(record->pDirName) + std::strlen(record->pFileName) == fileWord.size() ||
         (fileWord.find_first_of("/\\:") == std::string::npos && record->pFileName == fileWord &&
          record->pDirName == dir));
  const std::size_t nodeStart = rest.find_first_not_of(' ', fileWord.size());
  const std::string node = nodeStart == std::string::npos ? linkStr : rest.substr(nodeStart);
  Expect(record->pNodeName == node);
  FreeNewFile(record);

  NEWFILE *empty = CreateNewFile(nullptr, nullptr, nullptr, FALSE);
  Expect(empty != nullptr && *empty->pDirName == 0 && *empty->pFileName == 0 && *empty->pNodeName == 0);
  FreeNewFile(empty);
  return 0;
}
