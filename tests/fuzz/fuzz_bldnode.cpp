// Fuzz target: fetching and building nodes from a fuzzed document on the headless layer. The
// input holds up to five files separated by lines "=====": the document START.TXT, its profile
// START.PRO, a password file PW.TXT, a lookup file LOOKUP.LST and a second source file B.TXT.
// The document's first node is fetched as at start-up (profile with colours, types, password
// and lookup files), then the nodes Top and Second by name (found in the file, or through the
// lookup file), and every message the builder posts is taken and freed. Dialogs and message
// boxes are answered at once by the test driver.
#include <cstdint>
#include <string>

#include "fuzzlayer.h"
#include "fuzzscratch.h"

namespace {

const char *const kFiles[] = {"START.TXT", "START.PRO", "PW.TXT", "LOOKUP.LST", "B.TXT"};

} // namespace

// fontconfig keeps caches it never frees once Qt has asked it for fonts; they are not ours.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  qvfuzz::RedirectPorts();
  const qvfuzz::Layer &layer = qvfuzz::TheLayer();
  qvfuzz::WriteParts(kFiles, std::string(reinterpret_cast<const char *>(data), size));
  const std::string dir = qvfuzz::ScratchDir() + "/";

  ResetUserSecurity();
  GetFirstNode((dir + "START.TXT").c_str(), layer.hmq, layer.hwnd);
  qvfuzz::DrainQueue();
  for (const char *name : {"Top", "Second"})
    GetNode("START.TXT", dir.c_str(), name, layer.hmq, layer.hwnd);
  qvfuzz::DrainQueue();
  GetProfile("/nonexistent-folder/", "none", 0); // frees the profile's tables until next time
  return 0;
}
