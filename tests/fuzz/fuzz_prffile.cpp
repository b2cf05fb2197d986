// Fuzz target: the profile file reader. Each input is read as it is and once more with a
// correct checksum in its last four bytes, so the structural checks behind the checksum are
// reached too. Whatever is accepted must write back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/prf/prffile.h"

namespace {

void CheckImage(const unsigned char *data, std::size_t size) {
  prf::EntryMap entries;
  if (!prf::ParseProfile(data, size, entries)) {
    if (!entries.empty()) std::abort(); // a refused image leaves nothing behind
    return;
  }
  const prf::Bytes again = prf::SerializeProfile(entries);
  if (again != prf::Bytes(data, data + size)) std::abort(); // accepted means exact
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  CheckImage(data, size);
  if (size < prf::kTrailerSize) return 0;
  prf::Bytes sealed(data, data + size);
  const std::size_t body = size - prf::kTrailerSize;
  const std::uint32_t crc = prf::Crc32(sealed.data(), body);
  for (int i = 0; i < 4; ++i) sealed[body + i] = static_cast<unsigned char>(crc >> (8 * i));
  CheckImage(sealed.data(), sealed.size());
  return 0;
}
