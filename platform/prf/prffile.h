// prffile.h - the byte layout of a profile file: checking, reading and writing it in memory.
//
// Layout, all numbers unsigned 32-bit little-endian:
//   "QVPROFIL"  8 bytes of magic
//   version     1
//   count       number of entries
//   count times: app length, key length, value length, then the app, key and value bytes
//   checksum    CRC-32 (IEEE) of every byte before it
// Names are 1 to PRF_MAX_NAME bytes without a NUL; entries are in strictly ascending order of
// (app, key), bytes compared unsigned, so each pair occurs once and an image has one form.
// Nothing else is accepted: a file that differs in any way is damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace prf {

using Bytes = std::vector<unsigned char>;
using EntryKey = std::pair<std::string, std::string>; // application, key
using EntryMap = std::map<EntryKey, Bytes>;           // kept sorted, so files are reproducible

inline constexpr char kMagic[8] = {'Q', 'V', 'P', 'R', 'O', 'F', 'I', 'L'}; // file signature
inline constexpr std::uint32_t kVersion = 1;     // the only layout there is
inline constexpr std::size_t kHeaderSize = 16;   // magic, version, count
inline constexpr std::size_t kEntryHeadSize = 12; // three lengths before each entry's bytes
inline constexpr std::size_t kTrailerSize = 4;   // the checksum

// CRC-32 (IEEE 802.3, reflected) of size bytes; crc continues an earlier result (start with 0).
std::uint32_t Crc32(const unsigned char *data, std::size_t size, std::uint32_t crc = 0);

// True when a name may be stored: 1 to PRF_MAX_NAME bytes, no NUL.
bool IsValidName(const std::string &name);

// Reads a whole profile file image into out. Returns false, out empty, when the image is not
// exactly a sound profile (size, magic, version, lengths, names, duplicates, checksum).
bool ParseProfile(const unsigned char *data, std::size_t size, EntryMap &out);

// The file image of entries, ParseProfile's exact inverse. Entries must have valid names.
Bytes SerializeProfile(const EntryMap &entries);

} // namespace prf
