// markup.cpp - reads the link and highlight markup of one text line, rewriting it in place.
#include "linkwalk/markup.h"

#include <cstring>
#include <string>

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

#if defined(__SSE2__)
// Bit k set when byte k of the 16 at pBlock is a marker.
unsigned MarkersIn(PCSZ pBlock) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pBlock));
  const __m128i hits = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(LinkTilde)),
                   _mm_cmpeq_epi8(block, _mm_set1_epi8(LinkCaret))),
      _mm_cmpeq_epi8(block, _mm_set1_epi8(Highlight)));
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

// Offset of the first marker in [From, Len) of pText, or Len when there is none. Most text
// lines hold no marker at all, so the scan tests 16 bytes at a time where it can; the bytes
// after the last whole block are tested in the line's last 16 bytes, those before From masked.
// It is called for every stretch of every line, so it is built into its caller: as a call of
// its own it cost a sixth more of the markup's instructions.
__attribute__((always_inline)) inline std::size_t NextMarker(PCSZ pText, std::size_t From,
                                                             std::size_t Len) {
  std::size_t i = From;
#if defined(__SSE2__)
  if (Len >= 16) {
    for (; Len - i >= 16; i += 16) {
      if (unsigned mask = MarkersIn(pText + i)) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    if (i == Len) return Len;
    const std::size_t last = Len - 16;   // i - last is 1 to 15
    unsigned mask = MarkersIn(pText + last) >> (i - last);
    return mask != 0 ? i + static_cast<std::size_t>(__builtin_ctz(mask)) : Len;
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

// Reads the markup of the Len bytes at pText (none of them NUL) and reports each link to fn.
// With Shown set, it also writes the shown form to pShown, over the text or elsewhere: markers
// removed, a '^' marker shown as one blank, hidden parts left out; over the text, the text is
// never read where it has been written, as the shown form is never longer.
template <bool Shown>
std::size_t ReadMarkup(PCSZ pText, std::size_t Len, PSZ pShown, LinkFoundFn fn, void *pContext) {
  std::size_t r = 0, w = 0;   // read and write positions; w never passes r
  char name[LinkNameRoom + 1];  // a link's name, NUL-terminated for fn ...
  std::string longName;         // ... or, when longer, here: links compare whole
  PCSZ pName = name;
  while (r < Len) {
    std::size_t plain = NextMarker(pText, r, Len) - r;
    if (plain > 0) {
      if (Shown && (w != r || pShown != pText)) std::memmove(pShown + w, pText + r, plain);
      w += plain;
      r += plain;
      continue;
    }
    const char mark = pText[r++];
    const bool isLink = mark != Highlight;
    if (Shown && mark == LinkCaret) pShown[w++] = ' ';
    std::size_t len = StretchLength(pText + r, Len - r, mark);
    if (isLink) {   // the name is taken before the line moves over it
      if (len <= LinkNameRoom) {
        std::memcpy(name, pText + r, len);
        name[len] = '\0';
        pName = name;
      } else {
        longName.assign(pText + r, len);
        pName = longName.c_str();
      }
    }
    if (Shown) {
      std::size_t shown = isLink ? ShownLength(pText + r, len) : len;
      std::memmove(pShown + w, pText + r, shown);
      w += shown;
    }
    r += len;
    if (r < Len && pText[r] == mark) {
      ++r;
      if (Shown && mark == LinkCaret) pShown[w++] = ' ';
    }
    if (isLink && fn != nullptr) fn(pName, pContext);
  }
  if (Shown) pShown[w] = '\0';
  return w;
}

}  // namespace

std::size_t CutLength(PCSZ pText, std::size_t MaxBytes) {
  return KeptLength(pText, std::strlen(pText), MaxBytes);
}

void ScanLinkMarkup(PSZ pStr, LinkFoundFn fn, void *pContext) {
  if (pStr == nullptr) return;
  ScanLinkMarkupN(pStr, std::strlen(pStr), fn, pContext);
}

std::size_t ScanLinkMarkupN(PSZ pStr, std::size_t Len, LinkFoundFn fn, void *pContext) {
  return pStr != nullptr ? ReadMarkup<true>(pStr, Len, pStr, fn, pContext) : 0;
}

std::size_t CopyShownMarkupN(PCSZ pStr, std::size_t Len, PSZ pShown, LinkFoundFn fn, void *pContext) {
  return pStr != nullptr ? ReadMarkup<true>(pStr, Len, pShown, fn, pContext) : 0;
}

void ReportLinks(PCSZ pStr, std::size_t Len, LinkFoundFn fn, void *pContext) {
  if (pStr != nullptr) ReadMarkup<false>(pStr, Len, nullptr, fn, pContext);
}
