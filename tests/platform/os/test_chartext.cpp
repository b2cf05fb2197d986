// Character rules of text lines: UTF-8 when the whole line decodes, else code page 850.
#include "platform/os/chartext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// One line and how it must be read: bytes is a std::string so that its length comes from size()
// and a NUL can sit inside it, utf8 is the verdict for the whole line, and chars is the count
// under that verdict.
struct LineCase {
  const char *what;
  std::string bytes;
  bool utf8;
  ULONG chars;
};

// In the rows marked false, chars equals the byte count, since code page 850 has one character per
// byte: "ab\xE2\x82" gives 4. In the true rows a sequence counts once, so the four bytes of
// "\xE2\x82\xAC" "5" give 2. That literal is split because a hex escape swallows following hex
// digits, and \xAC5 would be a single escape.
const std::vector<LineCase> kLines = {
    {"empty", "", true, 0},
    {"ascii", "Hello, world", true, 12},
    {"two-byte", "caf\xC3\xA9", true, 4},
    {"three-byte", "\xE2\x82\xAC" "5", true, 2},
    {"four-byte", "\xF0\x9F\x98\x80", true, 1},
    {"cp850 e-acute", "caf\x82", false, 4},
    {"lone continuation", "a\x80" "b", false, 3},
    {"overlong slash", "\xC0\xAF", false, 2},
    {"surrogate", "\xED\xA0\x80", false, 3},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, 4},
    {"truncated sequence", "ab\xE2\x82", false, 4},
    {"one bad byte spoils the line", "\xC3\xA9\xFF", false, 3},
    {"embedded NUL counts", std::string("a\0b", 3), true, 3},
};

TEST(CharText, ClassifiesAndCountsWholeLines) {
  for (const LineCase &c : kLines) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QvTextIsUtf8(c.bytes.data(), c.bytes.size()), c.utf8 ? TRUE : FALSE);
    EXPECT_EQ(QvTextCharCount(c.bytes.data(), c.bytes.size()), c.chars);
    // With no output array and room for 0, decoding only counts, and must agree with
    // QvTextCharCount.
    EXPECT_EQ(QvTextDecode(c.bytes.data(), c.bytes.size(), nullptr, 0), c.chars);
  }
}

TEST(CharText, MapsCharacterIndexAndByteOffsetBothWays) {
  const std::string line = "a\xC3\xA9z\xE2\x82\xAC!";  // a é z € !
  // The characters are 1, 2, 1, 3 and 1 bytes wide, so they start at 0, 1, 3, 4 and 7 in a line of
  // 8 bytes.
  const ULONG starts[] = {0, 1, 3, 4, 7};
  for (ULONG i = 0; i < 5; ++i) {
    EXPECT_EQ(QvTextByteOffset(line.data(), line.size(), i), starts[i]) << i;
    EXPECT_EQ(QvTextCharIndex(line.data(), line.size(), starts[i]), i) << i;
  }
  EXPECT_EQ(QvTextCharIndex(line.data(), line.size(), 2), 1u);  // inside é
  EXPECT_EQ(QvTextCharIndex(line.data(), line.size(), 6), 3u);  // inside €
  // An index at or past the count of 5 gives the line's length, and an offset past the end gives
  // the count, so neither result leaves the line.
  EXPECT_EQ(QvTextByteOffset(line.data(), line.size(), 5), line.size());
  EXPECT_EQ(QvTextByteOffset(line.data(), line.size(), 99), line.size());
  EXPECT_EQ(QvTextCharIndex(line.data(), line.size(), 99), 5u);

  // A lone 0x82 cannot begin a UTF-8 sequence, so the whole line is code page 850 and index and
  // offset are the same number.
  const std::string cp850 = "a\x82z";
  EXPECT_EQ(QvTextByteOffset(cp850.data(), cp850.size(), 2), 2u);
  EXPECT_EQ(QvTextCharIndex(cp850.data(), cp850.size(), 1), 1u);
}

TEST(CharText, DecodesToCodePoints) {
  const std::string utf8 = "A\xC3\xA9\xF0\x9F\x98\x80";
  QVCODEPOINT out[8] = {};
  ASSERT_EQ(QvTextDecode(utf8.data(), utf8.size(), out, 8), 3u);
  EXPECT_EQ(out[0], 0x41u);
  EXPECT_EQ(out[1], 0xE9u);
  EXPECT_EQ(out[2], 0x1F600u);

  const std::string cp850 = "\x82\xB0\xFF\x9C";  // é ░ nbsp £
  ASSERT_EQ(QvTextDecode(cp850.data(), cp850.size(), out, 8), 4u);
  EXPECT_EQ(out[0], 0xE9u);
  EXPECT_EQ(out[1], 0x2591u);
  EXPECT_EQ(out[2], 0xA0u);
  EXPECT_EQ(out[3], 0xA3u);

  // A short output array is filled as far as it goes; the count is still the whole line's.
  QVCODEPOINT two[2] = {};
  EXPECT_EQ(QvTextDecode(utf8.data(), utf8.size(), two, 2), 3u);
  EXPECT_EQ(two[1], 0xE9u);
}

TEST(CharText, ConvertsCp850LinesToUtf8AndLeavesUtf8Alone) {
  std::size_t len = 0;
  // Five bytes become six because Å takes two in UTF-8. The returned length leaves out the
  // terminating NUL, and the caller releases the result with free.
  PSZ converted = QvTextToUtf8("na\x8Fve", 5, &len);  // 0x8F is Å
  ASSERT_NE(converted, nullptr);
  EXPECT_STREQ(converted, "na\xC3\x85ve");
  EXPECT_EQ(len, 6u);
  std::free(converted);

  PSZ same = QvTextToUtf8("\xC3\xA9t\xC3\xA9", 6, &len);
  ASSERT_NE(same, nullptr);
  EXPECT_STREQ(same, "\xC3\xA9t\xC3\xA9");
  std::free(same);

  // A null line still yields an allocated empty string, so callers can free the result without a
  // special case.
  PSZ empty = QvTextToUtf8(nullptr, 0, &len);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(len, 0u);
  std::free(empty);
}

TEST(CharText, EncodesAndReplacesInvalidCodePoints) {
  char out[4];
  EXPECT_EQ(QvEncodeUtf8(0x24, out), 1u);
  EXPECT_EQ(QvEncodeUtf8(0x20AC, out), 3u);
  EXPECT_EQ(std::string(out, 3), "\xE2\x82\xAC");
  // A surrogate, and a value one above the highest code point 0x10FFFF, are both written as the
  // three bytes of the replacement character.
  EXPECT_EQ(QvEncodeUtf8(0xD800, out), 3u);  // U+FFFD
  EXPECT_EQ(std::string(out, 3), "\xEF\xBF\xBD");
  EXPECT_EQ(QvEncodeUtf8(0x110000, out), 3u);
}

TEST(CharText, FoldsOnlyAsciiLetterCase) {
  EXPECT_EQ(QvFoldAscii('A'), 'a');
  EXPECT_EQ(QvFoldAscii('z'), 'z');
  EXPECT_EQ(QvFoldAscii('['), '[');
  EXPECT_EQ(QvFoldAscii(0xC9), 0xC9);  // É in Latin-1 is not folded
  EXPECT_EQ(QvAsciiCaseCmp(";START(Intro)", ";start(intro)"), 0);
  EXPECT_LT(QvAsciiCaseCmp("abc", "ABD"), 0);
  EXPECT_GT(QvAsciiCaseCmp("abcd", "ABC"), 0);
  // The limit of 7 ends right after the parenthesis, so the differing x and y are not compared.
  EXPECT_EQ(QvAsciiNCaseCmp(";TITLE(x", ";title(y", 7), 0);
  EXPECT_NE(QvAsciiNCaseCmp(";title", ";tit", 6), 0);  // the shorter string ends first
  // é and É differ in their second byte, 0xA9 against 0x89, and bytes above ASCII are compared as
  // they are.
  EXPECT_EQ(QvAsciiNCaseCmp("\xC3\xA9", "\xC3\x89", 2) == 0, false);
  // A null string sorts before a real one and equals another null.
  EXPECT_LT(QvAsciiCaseCmp(nullptr, "a"), 0);
  EXPECT_EQ(QvAsciiCaseCmp(nullptr, nullptr), 0);
}

TEST(CharText, FindsWordsWithoutRegardToCase) {
  const std::string hay = "The Quick brown fox";
  // The result is a byte offset counted from 0, or -1 when nothing matches; an empty word matches
  // at 0.
  EXPECT_EQ(QvAsciiCaseFind(hay.data(), hay.size(), "quick", 5), 4);
  EXPECT_EQ(QvAsciiCaseFind(hay.data(), hay.size(), "FOX", 3), 16);
  EXPECT_EQ(QvAsciiCaseFind(hay.data(), hay.size(), "foxes", 5), -1);
  EXPECT_EQ(QvAsciiCaseFind(hay.data(), hay.size(), "", 0), 0);
  EXPECT_EQ(QvAsciiCaseFind(hay.data(), 3, "the quick", 9), -1);  // never past hayLen
}

TEST(CharText, MappingsAgreeOnRandomLines) {
  // Lines of valid UTF-8 pieces, some spoiled by a random byte: whichever way a line is read,
  // index and offset map back and forth, and the UTF-8 form has the same characters.
  const char *pieces[] = {"a", " ", "~", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "Z"};
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(2024);
  for (int round = 0; round < 300; ++round) {
    std::string line;
    int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) line += pieces[random() % 7];
    // Every third round overwrites one byte, which may turn the whole line into code page 850 or
    // leave it valid; the checks below hold either way.
    if (round % 3 == 0 && !line.empty()) line[random() % line.size()] = static_cast<char>(random());
    SCOPED_TRACE("round " + std::to_string(round));
    ULONG chars = QvTextCharCount(line.data(), line.size());
    ULONG previous = 0;
    for (ULONG i = 0; i < chars; ++i) {
      ULONG offset = QvTextByteOffset(line.data(), line.size(), i);
      // Each index below the count must start inside the line, and the starts must rise strictly,
      // so no two characters share an offset.
      ASSERT_LT(offset, line.size());
      if (i > 0) {
        ASSERT_GT(offset, previous);
      }
      ASSERT_EQ(QvTextCharIndex(line.data(), line.size(), offset), i);
      previous = offset;
    }
    // The spare slot keeps data() non-null for an empty line. It also stays zero in both vectors
    // unless a decode yields too many characters, which the comparison would then show.
    std::vector<QVCODEPOINT> cps(chars + 1);
    ASSERT_EQ(QvTextDecode(line.data(), line.size(), cps.data(), chars + 1), chars);
    std::size_t len = 0;
    PSZ utf8 = QvTextToUtf8(line.data(), line.size(), &len);
    ASSERT_NE(utf8, nullptr);
    EXPECT_TRUE(QvTextIsUtf8(utf8, len));
    EXPECT_EQ(QvTextCharCount(utf8, len), chars);
    std::vector<QVCODEPOINT> again(chars + 1);
    QvTextDecode(utf8, len, again.data(), chars + 1);
    EXPECT_EQ(again, cps);
    std::free(utf8);
  }
}

TEST(CharText, NullLinesAreEmpty) {
  // A null pointer counts as an empty line even with a length of 5, so all offsets and counts are
  // 0.
  EXPECT_EQ(QvTextIsUtf8(nullptr, 5), TRUE);
  EXPECT_EQ(QvTextCharCount(nullptr, 5), 0u);
  EXPECT_EQ(QvTextByteOffset(nullptr, 5, 2), 0u);
  EXPECT_EQ(QvTextCharIndex(nullptr, 5, 2), 0u);
  EXPECT_EQ(QvTextDecode(nullptr, 5, nullptr, 0), 0u);
}

}  // namespace
