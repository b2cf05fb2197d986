// markup.cpp - reads the link and highlight markup of one text line, rewriting it in place.
#include "linkwalk/markup.h"

#include <cstring>

#include "platform/os/chartext.h"

namespace {

constexpr char LinkTilde = '~';    // link whose markers vanish
constexpr char LinkCaret = '^';    // link whose markers are shown as blanks
constexpr char Highlight = '`';    // highlighted text, not a link
constexpr char Markers[] = {LinkTilde, LinkCaret, Highlight, '\0'};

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

// Bytes of a marked stretch that starts at pText: up to its closing Mark or the end.
std::size_t StretchLength(PCSZ pText, char Mark) {
  PCSZ pClose = std::strchr(pText, Mark);
  return pClose ? static_cast<std::size_t>(pClose - pText) : std::strlen(pText);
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
  std::size_t r = 0, w = 0;   // read and write positions; w never passes r
  char name[LinkNameMax + 1];
  while (pStr[r] != '\0') {
    std::size_t plain = std::strcspn(pStr + r, Markers);
    if (plain > 0) {
      if (w != r) std::memmove(pStr + w, pStr + r, plain);
      w += plain;
      r += plain;
      continue;
    }
    const char mark = pStr[r++];
    const bool isLink = mark != Highlight;
    if (mark == LinkCaret) pStr[w++] = ' ';
    std::size_t len = StretchLength(pStr + r, mark);
    std::size_t shown = isLink ? ShownLength(pStr + r, len) : len;
    if (isLink) {   // the name is taken before the line moves over it
      std::size_t kept = KeptLength(pStr + r, len, LinkNameMax);
      std::memcpy(name, pStr + r, kept);
      name[kept] = '\0';
    }
    std::memmove(pStr + w, pStr + r, shown);
    w += shown;
    r += len;
    if (pStr[r] == mark) {
      ++r;
      if (mark == LinkCaret) pStr[w++] = ' ';
    }
    if (isLink && fn != nullptr) fn(name, pContext);
  }
  pStr[w] = '\0';
}
