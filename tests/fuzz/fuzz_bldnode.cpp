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
const std::string kSeparator = "\n=====\n";

void WriteDocument(const std::string &text) {
  std::size_t start = 0;
  for (const char *name : kFiles) {
    std::size_t end = start > text.size() ? std::string::npos : text.find(kSeparator, start);
    const std::string part = start > text.size() ? std::string() : text.substr(start, end - start);
    qvfuzz::WriteScratch(name, part.data(), part.size());
    start = end == std::string::npos ? text.size() + 1 : end + kSeparator.size();
  }
}

void RedirectPorts() {
  for (const char *port : {"LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"})
    setenv(port, qvfuzz::ScratchPath(port).c_str(), 1);
}

} // namespace

// fontconfig keeps caches it never frees once Qt has asked it for fonts; they are not ours.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool redirected = (RedirectPorts(), true);
  (void)redirected;
  const qvfuzz::Layer &layer = qvfuzz::TheLayer();
  WriteDocument(std::string(reinterpret_cast<const char *>(data), size));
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
