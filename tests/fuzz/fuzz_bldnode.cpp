// Fuzz target: building a node from a fuzzed document on the headless layer. The input holds
// up to four files separated by lines "=====": the document START.TXT, its profile START.PRO,
// a password file PW.TXT and a lookup file LOOKUP.LST. The profile is loaded (colours, types,
// password and lookup files), then the node Top is scanned for and built, and every message
// the builder posts is taken and freed. Dialogs are answered at once by the test driver.
#include <cstdint>
#include <string>

#include "common/filebuff.h"
#include "common/scanner.h"
#include "fuzzlayer.h"
#include "fuzzscratch.h"

namespace {

const char *const kFiles[] = {"START.TXT", "START.PRO", "PW.TXT", "LOOKUP.LST"};

} // namespace

// fontconfig keeps caches it never frees once Qt has asked it for fonts; they are not ours.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  qvfuzz::RedirectPorts();
  const qvfuzz::Layer &layer = qvfuzz::TheLayer();
  qvfuzz::WriteParts(kFiles, std::string(reinterpret_cast<const char *>(data), size));
  const std::string dir = qvfuzz::ScratchDir() + "/";

  ResetUserSecurity();
  GetProfile(dir.c_str(), "START.TXT", layer.hwnd);
  PFILEBUFFERINFO reader = PrimeFileBuffer((dir + "START.TXT").c_str());
  qvfuzz::Expect(reader != nullptr);
  if (PSZ start = NodeScanner("Top", reader)) {
    std::free(start);
    BldNode(layer.hmq, layer.hwnd, dir.c_str(), "Top", reader);
  }
  FBClose(reader);
  qvfuzz::DrainQueue();
  GetProfile("/nonexistent-folder/", "none", 0); // frees the profile's tables until next time
  return 0;
}
