// Fuzz target: the three console programs on a fuzzed document. The input's first byte picks
// the program (qvxref, qvindex in its three forms, qvtree); the rest holds up to four files
// separated by lines "=====": the starting file START.TXT, its profile START.PRO, a second
// source file B.TXT and a lookup file LOOKUP.LST. Each run must end with exit code 0 or 1.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzscratch.h"
#include "tools/index.h"
#include "tools/tree.h"
#include "tools/xref.h"

namespace {

using qvfuzz::Expect;

const char *const kFiles[] = {"START.TXT", "START.PRO", "B.TXT", "LOOKUP.LST"};

int RunProgram(unsigned choice) {
  const std::string start = qvfuzz::ScratchPath("START.TXT");
  const std::string out = qvfuzz::ScratchPath("OUT.TXT");
  const std::string pathFile = "/p=" + qvfuzz::ScratchPath("QVPATH.PTH");
  std::vector<std::string> args;
  switch (choice % 5) {
  case 0: args = {"qvxref", start, out, pathFile}; break;
  case 1: args = {"qvindex", start, out, pathFile}; break;
  case 2: args = {"qvindex", start, out, "/po", pathFile}; break;
  case 3: args = {"qvindex", start, out, "/f", pathFile}; break;
  default: args = {"qvtree", start, out, pathFile}; break;
  }
  std::vector<char *> argv;
  for (std::string &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  switch (choice % 5) {
  case 0: return QvXrefMain(argc, argv.data());
  case 4: return QvTreeMain(argc, argv.data());
  default: return QvIndexMain(argc, argv.data());
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  qvfuzz::RedirectPorts();
  if (size == 0) return 0;
  qvfuzz::WriteParts(kFiles, std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
  const int rc = RunProgram(data[0]);
  Expect(rc == 0 || rc == 1);
  return 0;
}
