// Fuzz target: the search path file. The input's first line is a file name to locate, the rest
// the path file; the file is looked for along the loaded entries and, when found, the entry
// given back must be one of them and name a place where the file opens.
#include <cstdint>
#include <cstring>
#include <string>

#include "common/locfile.h"
#include "common/qvpath.h"
#include "fuzzscratch.h"
#include "listhndl/listhndl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto [name, file] = qvfuzz::SplitFirstLine(data, size);
  qvfuzz::WriteScratch("QVPATH.PTH", file.data(), file.size());
  qvfuzz::WriteScratch("FOUND.TXT", "x", 1);
  static const std::string pathFile = qvfuzz::ScratchPath("QVPATH.PTH");
  pQVPathFile = pathFile.c_str();
  LoadQVPath((qvfuzz::ScratchDir() + "/").c_str());

  for (const std::string &wanted : {name, std::string("FOUND.TXT")}) {
    char where[QvPathBufferSize] = "untouched";
    if (QVPathScan(wanted.c_str(), where) != 0) {
      qvfuzz::Expect(where[0] == '\0');
      continue;
    }
    qvfuzz::Expect(std::strlen(where) + wanted.size() <= QvMaxPath);
    bool listed = false;
    for (auto *entry = static_cast<PSZ>(Reset(hQVPath)); entry != nullptr;
         entry = static_cast<PSZ>(NextElement(hQVPath)))
      listed = listed || std::strcmp(entry, where) == 0;
    qvfuzz::Expect(listed);
    char located[QvPathBufferSize];
    qvfuzz::Expect(LocateFile(wanted.c_str(), "/nonexistent-folder/", located) == 0);
  }
  return 0;
}
