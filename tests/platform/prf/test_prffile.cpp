// The profile file image: the writer's output reads back exactly, and anything else is refused.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/prf/prf.h"
#include "platform/prf/prffile.h"

using prf::Bytes;
using prf::EntryMap;

namespace {

// Checks the profile image in both directions: what SerializeProfile writes must parse back to the
// same map, and ParseProfile must refuse damaged or malformed images. ImageOf builds a one-entry
// image by hand, and Reseal renews the checksum after an edit, so that a test reaches the check it
// is aimed at instead of stopping at the checksum. Parses wraps the parser and also requires that
// a refusal leaves the output map empty.
EntryMap SampleEntries() {
  EntryMap entries;
  entries[{"Quorvane", "QuorvaneMap"}] = Bytes(364, 0xA5);
  entries[{"Quorvane", "Empty"}] = Bytes();
  entries[{"Other", "k"}] = Bytes{0, 1, 2, 0xFF, '\r', '\n'};
  return entries;
}

// Writes the least significant byte first, so 0x01020304 is stored as 04 03 02 01. The image must
// already hold four bytes from offset on.
void PutU32(Bytes &image, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Recomputes the trailing checksum, so a test reaches the structural checks behind it.
void Reseal(Bytes &image) {
  // The checksum covers everything before the trailer. An image shorter than the trailer would
  // make this unsigned subtraction wrap.
  const std::size_t body = image.size() - prf::kTrailerSize;
  PutU32(image, body, prf::Crc32(image.data(), body));
}

// A one-entry image with the given raw parts, sealed with a correct checksum.
Bytes ImageOf(const std::string &app, const std::string &key, const Bytes &value,
              std::uint32_t count = 1) {
  Bytes image(prf::kMagic, prf::kMagic + sizeof prf::kMagic);
  image.resize(prf::kHeaderSize + prf::kEntryHeadSize);
  PutU32(image, 8, prf::kVersion);
  // The count is written as given, whatever follows, so a caller can make it disagree with the
  // single entry present.
  PutU32(image, 12, count);
  // The entry head holds three lengths, at 16, 20 and 24; the application name, key and value
  // bytes follow it without separators.
  PutU32(image, 16, static_cast<std::uint32_t>(app.size()));
  PutU32(image, 20, static_cast<std::uint32_t>(key.size()));
  PutU32(image, 24, static_cast<std::uint32_t>(value.size()));
  image.insert(image.end(), app.begin(), app.end());
  image.insert(image.end(), key.begin(), key.end());
  image.insert(image.end(), value.begin(), value.end());
  image.resize(image.size() + prf::kTrailerSize);
  Reseal(image);
  return image;
}

bool Parses(const Bytes &image) {
  EntryMap out;
  const bool ok = prf::ParseProfile(image.data(), image.size(), out);
  EXPECT_TRUE(ok || out.empty()) << "a refused image must leave no entries behind";
  return ok;
}

} // namespace

TEST(PrfFile, ChecksumIsTheStandardCrc32) {
  const char *check = "123456789";
  // This is the published check value of CRC-32 for the nine digits.
  EXPECT_EQ(prf::Crc32(reinterpret_cast<const unsigned char *>(check), 9), 0xCBF43926u);
  EXPECT_EQ(prf::Crc32(nullptr, 0), 0u);
}

TEST(PrfFile, RoundTripKeepsEveryEntryByteForByte) {
  const EntryMap entries = SampleEntries();
  const Bytes image = prf::SerializeProfile(entries);
  EntryMap back;
  ASSERT_TRUE(prf::ParseProfile(image.data(), image.size(), back));
  EXPECT_EQ(back, entries);
  // Writing the parsed map again must give identical bytes, so a given set of entries has one
  // encoding.
  EXPECT_EQ(prf::SerializeProfile(back), image);
}

TEST(PrfFile, EmptyProfileIsHeaderAndChecksumOnly) {
  const Bytes image = prf::SerializeProfile({});
  EXPECT_EQ(image.size(), prf::kHeaderSize + prf::kTrailerSize);
  EXPECT_EQ(std::memcmp(image.data(), "QVPROFIL", 8), 0);
  EXPECT_TRUE(Parses(image));
}

TEST(PrfFile, EveryTruncationIsRefused) {
  const Bytes image = prf::SerializeProfile(SampleEntries());
  for (std::size_t size = 0; size < image.size(); ++size) {
    Bytes cut(image.begin(), image.begin() + size);
    EXPECT_FALSE(Parses(cut)) << "cut at " << size;
    // Shorter cuts have no room for both header and trailer, and Reseal would wrap or overwrite
    // header bytes.
    if (size >= prf::kHeaderSize + prf::kTrailerSize) {
      Reseal(cut); // even with a checksum that fits the shorter image
      EXPECT_FALSE(Parses(cut)) << "resealed cut at " << size;
    }
  }
}

TEST(PrfFile, EveryFlippedBitIsRefused) {
  const Bytes image = prf::SerializeProfile(SampleEntries());
  for (std::size_t i = 0; i < image.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes bad = image;
      // The checksum is deliberately left alone: CRC-32 detects any single-bit change, and a flip
      // in the trailer no longer matches the body.
      bad[i] ^= static_cast<unsigned char>(1u << bit);
      EXPECT_FALSE(Parses(bad)) << "byte " << i << " bit " << bit;
    }
  }
}

TEST(PrfFile, TrailingBytesAreRefused) {
  Bytes image = prf::SerializeProfile(SampleEntries());
  // The zeros go between the last entry and the trailer, so with a fresh checksum only the
  // leftover bytes give the parser a reason to refuse.
  image.insert(image.end() - prf::kTrailerSize, {0, 0, 0, 0});
  Reseal(image);
  EXPECT_FALSE(Parses(image));
}

TEST(PrfFile, StructuralFaultsAreRefusedEvenWithAGoodChecksum) {
  struct Case {
    const char *what;
    Bytes image;
  };
  Bytes badMagic = ImageOf("a", "k", {1});
  badMagic[0] = 'X';
  Reseal(badMagic);
  Bytes badVersion = ImageOf("a", "k", {1});
  PutU32(badVersion, 8, 2);
  Reseal(badVersion);
  Bytes valuePastEnd = ImageOf("a", "k", {1, 2, 3});
  // Claims four bytes where three are stored, so the value would reach one byte into the trailer.
  PutU32(valuePastEnd, 24, 4);
  Reseal(valuePastEnd);
  Bytes hugeValue = ImageOf("a", "k", {1});
  // Added to an offset in 32 bits, this length would wrap round to a small number and seem to fit.
  PutU32(hugeValue, 24, 0xFFFFFFFFu);
  Reseal(hugeValue);
  Bytes hugeName = ImageOf("a", "k", {1});
  PutU32(hugeName, 16, 0xFFFFFFF0u);
  Reseal(hugeName);
  Bytes duplicate = prf::SerializeProfile({{{"a", "k"}, {1}}, {{"b", "k"}, {2}}});
  // Skips the header, the first entry's head, its three bytes "a", "k" and 1, and the second head,
  // landing on the second application name. Turning "b" into "a" makes both entries a/k.
  duplicate[prf::kHeaderSize + prf::kEntryHeadSize + 3 + prf::kEntryHeadSize] = 'a';
  Reseal(duplicate);

  Bytes outOfOrder = prf::SerializeProfile({{{"a", "k"}, {1}}, {{"b", "k"}, {2}}});
  outOfOrder[prf::kHeaderSize + prf::kEntryHeadSize] = 'c'; // first entry "c" before "b"
  Reseal(outOfOrder);

  const Case cases[] = {
      {"bad magic", badMagic},
      {"unknown version", badVersion},
      {"count beyond the entries", ImageOf("a", "k", {1}, 2)},
      {"count of zero with an entry behind", ImageOf("a", "k", {1}, 0)},
      {"count too large for the file", ImageOf("a", "k", {1}, 0xFFFFFFFFu)},
      {"value length past the end", valuePastEnd},
      {"value length near 4 GiB", hugeValue},
      {"name length near 4 GiB", hugeName},
      {"empty application name", ImageOf("", "k", {1})},
      {"empty key name", ImageOf("a", "", {1})},
      {"NUL inside a name", ImageOf(std::string("a\0b", 3), "k", {1})},
      {"name over the limit", ImageOf(std::string(PRF_MAX_NAME + 1, 'n'), "k", {1})},
      {"the same application and key twice", duplicate},
      {"entries out of order", outOfOrder},
  };
  for (const Case &c : cases) EXPECT_FALSE(Parses(c.image)) << c.what;
  EXPECT_TRUE(Parses(ImageOf("a", "k", {1}))) << "the unaltered image is sound";
  // Together with the refused case of one character more, this fixes PRF_MAX_NAME as the last
  // length allowed.
  EXPECT_TRUE(Parses(ImageOf(std::string(PRF_MAX_NAME, 'n'), "k", {}))) << "longest name";
}

TEST(PrfFile, NullImageIsRefused) {
  EntryMap out;
  EXPECT_FALSE(prf::ParseProfile(nullptr, 100, out));
}
