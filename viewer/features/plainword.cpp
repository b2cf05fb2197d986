// plainword.cpp - a plain word's hits: candidates where the word's first two bytes stand, 16
// places at a time, each then compared whole.
#include "viewer/features/plainword.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/os/chartext.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool AllAscii(const std::string &Text) {
  for (char c : Text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// What RE2's case folding adds to ASCII letters: the Kelvin sign (for 'k') and the long s.
constexpr char KelvinSign[] = "\xE2\x84\xAA";
constexpr char LongS[] = "\xC5\xBF";

bool Holds(const char *p, std::size_t n, const char *pNeedle) {
  return memmem(p, n, pNeedle, strlen(pNeedle)) != nullptr;
}

}  // namespace

bool PlainWordServes(const std::string &Word, bool bMatchCase) {
  if (Word.empty() || Word.find('\n') != std::string::npos) return false;
  return bMatchCase ? QvTextIsUtf8(Word.data(), Word.size()) != FALSE : AllAscii(Word);
}

PlainWord::PlainWord(const std::string &Word, bool bMatchCase) : Lower_(Word), Fold_(Word.size(), '\0') {
  if (bMatchCase) return;
  for (std::size_t i = 0; i < Word.size(); i++) {
    if (!IsAsciiLetter(Word[i])) continue;
    // A letter and its other case differ only in bit 5: with it set, both read as the lower.
    Lower_[i] = static_cast<char>(Word[i] | 0x20);
    Fold_[i] = 0x20;
    FoldsBeyondAscii_ = FoldsBeyondAscii_ || Lower_[i] == 'k' || Lower_[i] == 's';
  }
}

bool PlainWord::Equal(const char *p) const {
  for (std::size_t j = 0; j < Lower_.size(); j++)
    if (static_cast<char>(p[j] | Fold_[j]) != Lower_[j]) return false;
  return true;
}

std::size_t PlainWord::Find(const char *p, std::size_t n, std::size_t From) const {
  const std::size_t m = Lower_.size();
  if (m == 0 || n < m || From > n - m) return n;
  const std::size_t Last = n - m;  // the last place a hit can begin
  std::size_t i = From;
#if defined(__SSE2__)
  // Places i to i + 15 are tested at once; the second byte's block ends at i + 16, inside the
  // text while i + 15 <= Last (m is at least 2 there).
  const __m128i Lower0 = _mm_set1_epi8(Lower_[0]), Fold0 = _mm_set1_epi8(Fold_[0]);
  const __m128i Lower1 = _mm_set1_epi8(m > 1 ? Lower_[1] : 0), Fold1 = _mm_set1_epi8(m > 1 ? Fold_[1] : 0);
  for (; i + 15 <= Last; i += 16) {
    const __m128i b0 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)), Fold0);
    __m128i Hits = _mm_cmpeq_epi8(b0, Lower0);
    if (m > 1) {
      const __m128i b1 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 1)), Fold1);
      Hits = _mm_and_si128(Hits, _mm_cmpeq_epi8(b1, Lower1));
    }
    for (unsigned Mask = static_cast<unsigned>(_mm_movemask_epi8(Hits)); Mask; Mask &= Mask - 1) {
      const std::size_t k = i + static_cast<std::size_t>(__builtin_ctz(Mask));
      if (Equal(p + k)) return k;
    }
  }
#endif
  for (; i <= Last; i++)
    if (static_cast<char>(p[i] | Fold_[0]) == Lower_[0] && Equal(p + i)) return i;
  return n;
}

bool PlainWord::ServesText(const char *p, std::size_t n) const {
  return !FoldsBeyondAscii_ || (!Holds(p, n, KelvinSign) && !Holds(p, n, LongS));
}
