// Fuzz target: blank scanning, TagParmOnly and tag recognition. The input up to its first
// newline is a node name, the rest a source line; each function's result is checked against
// what it must be, for both tag tables, and a tag line built from the name must be recognised.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/general.h"
#include "common/tags.h"
#include "fuzzscratch.h"

namespace {

using qvfuzz::Expect;

void CheckBlankScans(const std::string &text) {
  const char *c = text.c_str();
  const std::size_t firstNonBlank = text.find_first_not_of(' ');
  const std::size_t skip = firstNonBlank == std::string::npos ? text.size() : firstNonBlank;
  Expect(pSkipBlankCharNStr(c) == c + skip);
  Expect(iSkipBlankCharNStr(c) == skip);
  const std::size_t blank = std::strcspn(c, " \r");
  Expect(pLocateBlankCharNStr(c) == c + blank);
  Expect(iLocateBlankCharNStr(c) == blank);

  PSZ parm = TagParmOnly(c);
  Expect(parm != nullptr);
  Expect(std::strcmp(parm, c + skip) == 0);
  std::free(parm);
}

std::string Upper(std::string text) {
  for (char &ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

void CheckTable(const PCSZ *table, ULONG count, const std::string &name, const std::string &line) {
  PSZ *tags = CreateTagsFrom(table, count, name.c_str());
  Expect(tags != nullptr);
  for (ULONG k = 0; k < count; ++k) {
    const std::string keyword = table[k];
    Expect(tags[k] == keyword.substr(0, keyword.size() - 1) + name + ")");
    // The fuzzed line: a match must point just past the tag it matched.
    if (const char *param = TagFound(line.c_str(), table[k], tags[k])) {
      const std::size_t at = static_cast<std::size_t>(param - line.c_str());
      Expect(at == std::strlen(tags[k]) || at == keyword.size());
      Expect(at <= line.size());
    }
    // A tag line made from the name is found, whatever the letter case.
    const std::string qualified = Upper(tags[k]) + line;
    Expect(TagFound(qualified.c_str(), table[k], tags[k]) == qualified.c_str() + std::strlen(tags[k]));
    Expect(QualifiedTagFound(qualified.c_str(), tags[k]) == qualified.c_str() + std::strlen(tags[k]));
    const std::string plain = keyword + line;
    Expect(TagFound(plain.c_str(), table[k], tags[k]) != nullptr);
  }
  FreeTags(tags, count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string input(reinterpret_cast<const char *>(data), size);
  input = input.substr(0, input.find('\0')); // the functions see C strings
  const std::size_t newline = input.find('\n');
  const std::string name = input.substr(0, newline);
  const std::string line = newline == std::string::npos ? std::string() : input.substr(newline + 1);
  CheckBlankScans(input);
  CheckBlankScans(line);
  CheckTable(ViewerTags::TagStrings, ViewerTags::NUM_TAGS, name, line);
  CheckTable(BatchTags::TagStrings, BatchTags::NUM_TAGS, name, line);
  Expect(pSkipBlankCharNStr(static_cast<const char *>(nullptr)) == nullptr);
  Expect(TagParmOnly(nullptr) == nullptr);
  return 0;
}
