// Fuzz target: the node scanner. The input's first line is a node name, the rest a source
// file; every start line the scanner hands back must be that node's, and the scan must end.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/filebuff.h"
#include "common/scanner.h"
#include "fuzzscratch.h"

namespace {

using qvfuzz::Expect;

bool StartsWithNoCase(const char *text, const std::string &prefix) {
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (text[i] == '\0') return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto [name, file] = qvfuzz::SplitFirstLine(data, size);
  const std::string path = qvfuzz::WriteScratch("scan.txt", file.data(), file.size());

  PFILEBUFFERINFO reader = PrimeFileBuffer(path.c_str());
  Expect(reader != nullptr);
  std::size_t found = 0;
  while (PSZ line = NodeScanner(name.c_str(), reader)) {
    Expect(StartsWithNoCase(line, ";start(" + name + ")"));
    std::free(line);
    Expect(++found <= file.size());
  }
  Expect(FBDone(reader));
  FBClose(reader);
  Expect(NodeScanner(nullptr, nullptr) == nullptr);
  return 0;
}
