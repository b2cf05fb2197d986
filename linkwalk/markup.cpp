// markup.cpp - reads the link and highlight markup of one text line, rewriting it in place.
#include "linkwalk/markup.h"

#include <cstring>
#include <string>

#include "platform/os/chartext.h"

namespace {

constexpr char LinkTilde = '~';    // link whose markers vanish
constexpr char LinkCaret = '^';    // link whose markers are shown as blanks
constexpr char Highlight = '`';    // highlighted text, not a link

bool IsMarker(char c) { return c == LinkTilde || c == LinkCaret || c == Highlight; }

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t CutLength(PCSZ pText, std::size_t MaxBytes) {
  std::size_t len = std::strlen(pText);
  if (len <= MaxBytes) return len;
  if (!QvTextIsUtf8(pText, len)) return MaxBytes;   // one byte, one character
  const auto *p = reinterpret_cast<const unsigned char *>(pText);
  std::size_t cut = MaxBytes;
  while (cut > 0 && IsContinuationByte(p[cut])) --cut;   // p[cut] starts the first dropped character
  return cut;
}

void ScanLinkMarkup(PSZ pStr, LinkFoundFn fn, void *pContext) {
  if (pStr == nullptr) return;
  // Up to the first marker the line stays as it is.
  std::size_t r = std::strcspn(pStr, "~^`"), w = r;   // read and write positions; w <= r
  std::string name;
  while (pStr[r] != '\0') {
    char c = pStr[r];
    if (!IsMarker(c)) {
      pStr[w++] = pStr[r++];
      continue;
    }
    const char mark = c;
    ++r;
    if (mark == LinkCaret) pStr[w++] = ' ';
    if (mark == Highlight) {
      while (pStr[r] != '\0' && pStr[r] != Highlight) pStr[w++] = pStr[r++];
    } else {
      name.clear();
      while (pStr[r] != '\0' && pStr[r] != mark) {
        if (pStr[r] == ';' && pStr[r + 1] == ';') {
          // The hidden part joins the name but is not shown.
          while (pStr[r] != '\0' && pStr[r] != mark) name += pStr[r++];
          break;
        }
        name += pStr[r];
        pStr[w++] = pStr[r++];
      }
    }
    if (pStr[r] == mark) {
      ++r;
      if (mark == LinkCaret) pStr[w++] = ' ';
    }
    if (mark != Highlight && fn != nullptr) {
      name.resize(CutLength(name.c_str(), LinkNameMax));
      fn(name.c_str(), pContext);
    }
  }
  pStr[w] = '\0';
}
