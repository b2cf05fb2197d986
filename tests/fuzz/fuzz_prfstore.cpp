// Fuzz target: the Prf calls driven by a stream of operations (write, delete a key, delete an
// application, query, close and reopen) and checked against a plain map after every step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fuzzscratch.h"
#include "platform/prf/prf.h"

namespace {

using qvfuzz::Expect;
using Model = std::map<std::pair<std::string, std::string>, std::vector<unsigned char>>;

// One application name is a prefix of another, and two keys differ only in case. The model
// compares exact strings, so the store must keep all nine pairs apart.
const char *const kApps[] = {"A", "Quorvane", "QuorvaneX"};
const char *const kKeys[] = {"k", "QuorvaneMap", "K"};

// Bytes of the input, then zeros once it runs out.
struct Input {
  const std::uint8_t *data;
  std::size_t size;
  std::size_t pos = 0;
  bool more() const { return pos < size; }
  unsigned next() { return pos < size ? data[pos++] : 0; }
};

void CheckValue(HINI hini, const Model &model, const char *app, const char *key) {
  const auto it = model.find({app, key});
  // A nonzero start value proves that a failed query itself sets the size to 0.
  ULONG size = 12345;
  const BOOL found = PrfQueryProfileSize(hini, app, key, &size);
  Expect(found == (it != model.end()));
  if (!found) {
    Expect(size == 0 && PrfQueryLastError() == PRFERR_NOT_FOUND);
    return;
  }
  Expect(size == it->second.size());
  // One byte larger than the value, so the buffer is never empty, and room must come back reduced
  // from size + 1 to size.
  std::vector<unsigned char> buffer(size + 1, 0xCC);
  ULONG room = size + 1;
  Expect(PrfQueryProfileData(hini, app, key, buffer.data(), &room) && room == size);
  buffer.pop_back();
  Expect(buffer == it->second);
}

void CheckAll(HINI hini, const Model &model) {
  for (const char *app : kApps)
    for (const char *key : kKeys) CheckValue(hini, model, app, key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string path = qvfuzz::ScratchPath("fuzz.ini");
  // Starts without a profile file, to match the empty model.
  unlink(path.c_str());
  Model model;
  HINI hini = PrfOpenProfile(path.c_str());
  Expect(hini != NULLHINI);
  Input in{data, size};
  // At most 64 operations for each input, however long it is.
  for (int step = 0; step < 64 && in.more(); ++step) {
    const unsigned op = in.next();
    // Bytes 5, 1, 2, 4 mean: write (5 % 5 = 0), application "Quorvane", key "K", and a value of 4
    // * 3 = 12 bytes taken from the input next.
    const char *app = kApps[in.next() % 3];
    const char *key = kKeys[in.next() % 3];
    switch (op % 5) {
    case 0: {
      std::vector<unsigned char> value(in.next() * 3);
      for (auto &byte : value) byte = static_cast<unsigned char>(in.next());
      // An empty vector's data() may be null, and null data asks for deletion as in case 1; this
      // pointer with length 0 stores an empty value instead.
      static const unsigned char none = 0;
      Expect(PrfWriteProfileData(hini, app, key, value.empty() ? &none : value.data(),
                                 static_cast<ULONG>(value.size())));
      model[{app, key}] = value;
      break;
    }
    case 1:
      // Must succeed even when the key is absent, since the model is not consulted first.
      Expect(PrfWriteProfileData(hini, app, key, nullptr, 0));
      model.erase({app, key});
      break;
    case 2:
      // A null key deletes the whole application, so the model drops each of its keys.
      Expect(PrfWriteProfileData(hini, app, nullptr, nullptr, 0));
      for (const char *k : kKeys) model.erase({app, k});
      break;
    case 3:
      CheckValue(hini, model, app, key);
      break;
    default:
      Expect(PrfCloseProfile(hini));
      // The model is kept across the reopening, so every pair must come back from the file.
      hini = PrfOpenProfile(path.c_str());
      Expect(hini != NULLHINI);
      CheckAll(hini, model);
      break;
    }
  }
  CheckAll(hini, model);
  Expect(PrfCloseProfile(hini));
  return 0;
}
