// prffile.cpp - profile file images: the checksum, the strict reader and the writer.
//
// The reader trusts nothing: every length is checked against what is left of the image before
// it is used, so a truncated or hostile file can only be refused.
#include "platform/prf/prffile.h"

#include <array>
#include <cstring>

#include "platform/prf/prf.h"

namespace prf {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // Each round drops the lowest bit and folds in the polynomial when that bit was 1, so eight
    // rounds give one whole byte's effect. For n = 128, seven shifts leave 1 and the eighth yields
    // 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Checks no bounds: the caller must have four bytes at p. Each byte is widened before its shift,
// since a plain p[3] of 0x80 or more would shift into the sign bit of int.
std::uint32_t ReadU32(const unsigned char *p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

void AppendU32(Bytes &out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

void AppendText(Bytes &out, const std::string &text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A cursor over the entry area that refuses to step past its end.
struct Reader {
  const unsigned char *pos;
  std::size_t left;

  bool TakeU32(std::uint32_t &value) {
    if (left < 4) return false;
    value = ReadU32(pos);
    pos += 4;
    left -= 4;
    return true;
  }
  // On success start points into the image itself, not at a copy, so it lasts only as long as the
  // image. A refused take leaves the cursor where it was.
  bool TakeBytes(std::size_t count, const unsigned char *&start) {
    if (count > left) return false;
    start = pos;
    pos += count;
    left -= count;
    return true;
  }
};

bool ParseEntry(Reader &reader, EntryMap &out) {
  std::uint32_t appLen = 0, keyLen = 0, valueLen = 0;
  if (!reader.TakeU32(appLen) || !reader.TakeU32(keyLen) || !reader.TakeU32(valueLen))
    return false;
  if (appLen > PRF_MAX_NAME || keyLen > PRF_MAX_NAME || valueLen > PRF_MAX_VALUE) return false;
  const unsigned char *app = nullptr, *key = nullptr, *value = nullptr;
  if (!reader.TakeBytes(appLen, app) || !reader.TakeBytes(keyLen, key) ||
      !reader.TakeBytes(valueLen, value))
    return false;
  // The explicit lengths carry an embedded NUL into the string, where IsValidName can see and
  // refuse it.
  EntryKey name{std::string(reinterpret_cast<const char *>(app), appLen),
                std::string(reinterpret_cast<const char *>(key), keyLen)};
  if (!IsValidName(name.first) || !IsValidName(name.second)) return false;
  // Entries come in ascending order, as the writer puts them; this also rules out duplicates.
  if (!out.empty() && !(out.rbegin()->first < name)) return false;
  out.emplace_hint(out.end(), std::move(name), Bytes(value, value + valueLen));
  return true;
}

} // namespace

std::uint32_t Crc32(const unsigned char *data, std::size_t size, std::uint32_t crc) {
  // Undoes the final inversion of an earlier result, so a checksum can be continued piece by
  // piece.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i)
    crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool IsValidName(const std::string &name) {
  return !name.empty() && name.size() <= PRF_MAX_NAME && name.find('\0') == std::string::npos;
}

bool ParseProfile(const unsigned char *data, std::size_t size, EntryMap &out) {
  out.clear();
  // At least 20 bytes are needed, which keeps the fixed offsets below and the subtraction for body
  // in range.
  if (data == nullptr || size < kHeaderSize + kTrailerSize || size > PRF_MAX_FILE) return false;
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
  if (ReadU32(data + 8) != kVersion) return false;
  const std::size_t body = size - kTrailerSize;
  if (Crc32(data, body) != ReadU32(data + body)) return false;

  const std::uint32_t count = ReadU32(data + 12);
  Reader reader{data + kHeaderSize, body - kHeaderSize};
  // An entry takes at least 12 bytes, so 36 bytes left allow a count of at most 3. Dividing avoids
  // a product that could overflow.
  if (count > reader.left / kEntryHeadSize) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!ParseEntry(reader, out)) {
      out.clear();
      return false;
    }
  }
  // Leftover bytes mean that count is smaller than what the file holds.
  if (reader.left != 0) {
    out.clear();
    return false;
  }
  return true;
}

// The map's own order is the one ParseEntry insists on. No size limit is checked here; an empty
// map gives a 20-byte image.
Bytes SerializeProfile(const EntryMap &entries) {
  Bytes out(kMagic, kMagic + sizeof kMagic);
  AppendU32(out, kVersion);
  AppendU32(out, static_cast<std::uint32_t>(entries.size()));
  for (const auto &[name, value] : entries) {
    AppendU32(out, static_cast<std::uint32_t>(name.first.size()));
    AppendU32(out, static_cast<std::uint32_t>(name.second.size()));
    AppendU32(out, static_cast<std::uint32_t>(value.size()));
    AppendText(out, name.first);
    AppendText(out, name.second);
    out.insert(out.end(), value.begin(), value.end());
  }
  // The checksum is computed before its own bytes are appended, so it doesn't cover itself.
  AppendU32(out, Crc32(out.data(), out.size()));
  return out;
}

} // namespace prf
