// The search word matcher: leftmost match, ASCII-only case folding, bounds of the text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "viewer/features/wordmatch.h"

namespace {

struct Case {
  const char *Pattern;
  std::string Text;
  long Found;
  ULONG Index;
};

TEST(BM, TableOfCases) {
  const Case Cases[] = {
      {"aa", "aaaa", 1, 0},
      {"needle", "haystack with a needle in it", 1, 16},
      {"NeEdLe", "haystack with a nEEDLE in it", 1, 16},
      {"abc", "ab", 0, 0},                     // longer than the text
      {"abc", "abc", 1, 0},                    // exactly as long as the text
      {"abc", "xabd", 0, 0},
      {"ab", "aab", 1, 1},
      {"xab", "yabxab", 1, 3},                 // mismatch after a partial match
      {"abcab", "abcacabcab", 1, 5},
      {"\xC3\x89", "caf\xC3\xA9", 0, 0},       // É does not fold to é
      {"\xC3\xA9", "caf\xC3\xA9", 1, 3},
      {"[", "{", 0, 0},                        // only A-Z fold: '[' is not '{'
      {"@", "`", 0, 0},
      {"z", std::string("a\0z", 3), 1, 2},     // a NUL in the text is an ordinary byte
  };
  for (const Case &C : Cases) {
    ULONG Index = 99;
    EXPECT_EQ(BM(C.Pattern, C.Text.data(), static_cast<ULONG>(C.Text.size()), &Index), C.Found) << C.Pattern;
    EXPECT_EQ(Index, C.Index) << C.Pattern << " in " << C.Text;
  }
}

TEST(BM, NeverReadsPastTheLength) {
  const std::string Text = "abcdef";
  ULONG Index = 7;
  EXPECT_EQ(BM("def", Text.data(), 5, &Index), 0);  // the match ends one byte past TextLen
  EXPECT_EQ(Index, 0u);
  EXPECT_EQ(BM("de", Text.data(), 5, &Index), 1);
  EXPECT_EQ(Index, 3u);
}

std::string Folded(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 0x20);
  return s;
}

// Compared with a plain search on folded copies over many small texts of few letters, where
// repeats and partial matches are frequent.
TEST(BM, AgreesWithAPlainSearch) {
  std::mt19937 Rng(7);
  const std::string Letters = "abAB\xE9";
  auto Random = [&](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; i++)
      s += Letters[Rng() % Letters.size()];
    return s;
  };
  for (int k = 0; k < 20000; k++) {
    const std::string Pattern = Random(1 + Rng() % 5);
    const std::string Text = Random(Rng() % 16);
    const size_t Expected = Folded(Text).find(Folded(Pattern));
    ULONG Index = 0;
    const long Found = BM(Pattern.c_str(), Text.data(), static_cast<ULONG>(Text.size()), &Index);
    ASSERT_EQ(Found, Expected != std::string::npos ? 1 : 0) << Pattern << " in " << Text;
    if (Found) {
      ASSERT_EQ(Index, Expected) << Pattern << " in " << Text;
    }
  }
}

}  // namespace
