// markup.cpp - reads the link and highlight markup of one text line, rewriting it in place.
#include "linkwalk/markup.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/os/chartext.h"

namespace {

constexpr char LinkTilde = '~';    // link whose markers vanish
constexpr char LinkCaret = '^';    // link whose markers are shown as blanks
constexpr char Highlight = '`';    // highlighted text, not a link

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// How many of the Len bytes at pText to keep under MaxBytes, never ending inside a UTF-8
// character when the text is UTF-8.
std::size_t KeptLength(PCSZ pText, std::size_t Len, std::size_t MaxBytes) {
  if (Len <= MaxBytes) return Len;
  if (!QvTextIsUtf8(pText, Len)) return MaxBytes;   // one byte, one character
  const auto *p = reinterpret_cast<const unsigned char *>(pText);
  std::size_t cut = MaxBytes;
  while (cut > 0 && IsContinuationByte(p[cut])) --cut;   // p[cut] starts the first dropped character
  return cut;
}

// Offset of the first marker in [From, Len) of pText, or Len when there is none. Most text
// lines hold no marker at all, so the scan tests 16 bytes at a time where it can.
std::size_t NextMarker(PCSZ pText, std::size_t From, std::size_t Len) {
  std::size_t i = From;
#if defined(__SSE2__)
  const __m128i tilde = _mm_set1_epi8(LinkTilde);
  const __m128i caret = _mm_set1_epi8(LinkCaret);
  const __m128i grave = _mm_set1_epi8(Highlight);
  while (Len - i >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pText + i));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, tilde), _mm_cmpeq_epi8(block, caret)),
                                _mm_cmpeq_epi8(block, grave));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    i += 16;
  }
#endif
  while (i < Len && pText[i] != LinkTilde && pText[i] != LinkCaret && pText[i] != Highlight) ++i;
  return i;
}

// Bytes of a marked stretch that starts at pText and has Left bytes before the line's end: up
// to its closing Mark or the end.
std::size_t StretchLength(PCSZ pText, std::size_t Left, char Mark) {
  const void *pClose = std::memchr(pText, Mark, Left);
  return pClose ? static_cast<std::size_t>(static_cast<PCSZ>(pClose) - pText) : Left;
}

// Bytes of a link's text that are shown: up to its first ";;" (the hidden part).
std::size_t ShownLength(PCSZ pText, std::size_t Len) {
  for (std::size_t i = 0; i + 1 < Len; ++i)
    if (pText[i] == ';' && pText[i + 1] == ';') return i;
  return Len;
}

}  // namespace

std::size_t CutLength(PCSZ pText, std::size_t MaxBytes) {
  return KeptLength(pText, std::strlen(pText), MaxBytes);
}

void ScanLinkMarkup(PSZ pStr, LinkFoundFn fn, void *pContext) {
  if (pStr == nullptr) return;
  ScanLinkMarkupN(pStr, std::strlen(pStr), fn, pContext);
}

void ScanLinkMarkupN(PSZ pStr, std::size_t Len, LinkFoundFn fn, void *pContext) {
  if (pStr == nullptr) return;
  std::size_t r = 0, w = 0;   // read and write positions; w never passes r
  char name[LinkNameMax + 1];
  while (r < Len) {
    std::size_t plain = NextMarker(pStr, r, Len) - r;
    if (plain > 0) {
      if (w != r) std::memmove(pStr + w, pStr + r, plain);
      w += plain;
      r += plain;
      continue;
    }
    const char mark = pStr[r++];
    const bool isLink = mark != Highlight;
    if (mark == LinkCaret) pStr[w++] = ' ';
    std::size_t len = StretchLength(pStr + r, Len - r, mark);
    std::size_t shown = isLink ? ShownLength(pStr + r, len) : len;
    if (isLink) {   // the name is taken before the line moves over it
      std::size_t kept = KeptLength(pStr + r, len, LinkNameMax);
      std::memcpy(name, pStr + r, kept);
      name[kept] = '\0';
    }
    std::memmove(pStr + w, pStr + r, shown);
    w += shown;
    r += len;
    if (r < Len && pStr[r] == mark) {
      ++r;
      if (mark == LinkCaret) pStr[w++] = ' ';
    }
    if (isLink && fn != nullptr) fn(name, pContext);
  }
  pStr[w] = '\0';
}
