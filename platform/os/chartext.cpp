// chartext.cpp - character counting and decoding for UTF-8 and code page 850 lines.
//
// Lines are short (a node's display line, a search word), so each call judges the line afresh:
// one validation pass, then a second pass that counts or decodes.
#include "platform/os/chartext.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Code points of bytes 0x80..0xFF in code page 850.
constexpr QVCODEPOINT kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Bytes from p[i] on (up to n) that are plain ASCII, taken eight at a time: most text is.
std::size_t AsciiRun(const unsigned char *p, std::size_t n, std::size_t i) {
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// Length of the well-formed UTF-8 sequence at s[i] (at most n - i bytes), and its code point in
// *cp; 0 when the bytes there are not a well-formed sequence.
std::size_t Utf8SequenceAt(const unsigned char *s, std::size_t n, std::size_t i,
                           QVCODEPOINT *cp) {
  unsigned char b = s[i];
  if (b < 0x80) {
    *cp = b;
    return 1;
  }
  std::size_t len;
  QVCODEPOINT value, min;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, value = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, value = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, value = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (n - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if (!IsContinuation(s[i + k])) return 0;
    value = (value << 6) | (s[i + k] & 0x3F);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return len;
}

const unsigned char *Bytes(const char *s) { return reinterpret_cast<const unsigned char *>(s); }

}  // namespace

BOOL QvTextIsUtf8(const char *s, std::size_t n) {
  if (s == nullptr) return TRUE;
  const unsigned char *p = Bytes(s);
  std::size_t i = 0;
  while (i < n) {
    i = AsciiRun(p, n, i);  // the common case: plain ASCII
    if (i >= n) break;
    QVCODEPOINT cp = 0;
    std::size_t len = Utf8SequenceAt(p, n, i, &cp);
    if (len == 0) return FALSE;
    i += len;
  }
  return TRUE;
}

ULONG QvTextCharCount(const char *s, std::size_t n) {
  if (s == nullptr) return 0;
  if (!QvTextIsUtf8(s, n)) return static_cast<ULONG>(n);
  ULONG count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsContinuation(Bytes(s)[i])) ++count;
  }
  return count;
}

ULONG QvTextByteOffset(const char *s, std::size_t n, ULONG charIndex) {
  if (s == nullptr) return 0;
  if (!QvTextIsUtf8(s, n)) return charIndex < n ? charIndex : static_cast<ULONG>(n);
  ULONG seen = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (IsContinuation(Bytes(s)[i])) continue;
    if (seen == charIndex) return static_cast<ULONG>(i);
    ++seen;
  }
  return static_cast<ULONG>(n);
}

ULONG QvTextCharIndex(const char *s, std::size_t n, ULONG byteOffset) {
  if (s == nullptr) return 0;
  if (!QvTextIsUtf8(s, n)) return byteOffset < n ? byteOffset : static_cast<ULONG>(n);
  std::size_t end = byteOffset < n ? byteOffset + 1 : n;
  ULONG count = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (!IsContinuation(Bytes(s)[i])) ++count;
  }
  // Inside the line the byte's own character is counted by the loop; take it back off.
  return byteOffset < n ? count - 1 : count;
}

ULONG QvTextDecode(const char *s, std::size_t n, QVCODEPOINT *out, ULONG maxOut) {
  if (s == nullptr) return 0;
  const unsigned char *p = Bytes(s);
  ULONG count = 0;
  if (!QvTextIsUtf8(s, n)) {
    for (std::size_t i = 0; i < n; ++i, ++count) {
      if (out != nullptr && count < maxOut) out[count] = QvCp850ToUnicode(p[i]);
    }
    return count;
  }
  std::size_t i = 0;
  while (i < n) {
    QVCODEPOINT cp = 0;
    i += Utf8SequenceAt(p, n, i, &cp);  // never 0: the line was validated
    if (out != nullptr && count < maxOut) out[count] = cp;
    ++count;
  }
  return count;
}

PSZ QvTextToUtf8(const char *s, std::size_t n, std::size_t *pLen) {
  if (s == nullptr) n = 0;
  bool utf8 = QvTextIsUtf8(s, n);
  std::size_t room = utf8 ? n : n * 3;  // a code page 850 character needs at most 3 bytes
  PSZ result = static_cast<PSZ>(std::malloc(room + 1));
  if (result == nullptr) return nullptr;
  std::size_t len = 0;
  if (utf8) {
    if (n > 0) std::memcpy(result, s, n);
    len = n;
  } else {
    for (std::size_t i = 0; i < n; ++i) len += QvEncodeUtf8(QvCp850ToUnicode(Bytes(s)[i]), result + len);
  }
  result[len] = '\0';
  if (pLen != nullptr) *pLen = len;
  return result;
}

QVCODEPOINT QvCp850ToUnicode(unsigned char b) { return b < 0x80 ? b : kCp850High[b - 0x80]; }

ULONG QvEncodeUtf8(QVCODEPOINT cp, char *out) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  unsigned char *o = reinterpret_cast<unsigned char *>(out);
  if (cp < 0x80) {
    o[0] = static_cast<unsigned char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    o[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
    o[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    o[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
    o[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 3;
  }
  o[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
  o[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
  o[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
  o[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  return 4;
}

void AppendFolded(std::string &Out, const char *pText, std::size_t Len) {
  const std::size_t at = Out.size();
  Out.resize(at + Len);
  char *pOut = Out.data() + at;
  for (std::size_t i = 0; i < Len; ++i) pOut[i] = static_cast<char>(QvFoldAscii(Bytes(pText)[i]));
}

int QvAsciiNCaseCmp(const char *a, const char *b, std::size_t n) {
  if (a == nullptr || b == nullptr) return (a == nullptr ? 0 : 1) - (b == nullptr ? 0 : 1);
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = Bytes(a)[i], cb = Bytes(b)[i];
    if (ca == cb) {   // most bytes compared are equal as they stand: no folding
      if (ca == 0) return 0;
      continue;
    }
    const int fa = QvFoldAscii(ca), fb = QvFoldAscii(cb);
    if (fa != fb) return fa - fb;
  }
  return 0;
}

int QvAsciiCaseCmp(const char *a, const char *b) { return QvAsciiNCaseCmp(a, b, SIZE_MAX); }

long QvAsciiCaseFind(const char *hay, std::size_t hayLen, const char *needle, std::size_t n) {
  if (n == 0) return 0;
  if (hay == nullptr || needle == nullptr || n > hayLen) return -1;
  for (std::size_t i = 0; i + n <= hayLen; ++i) {
    std::size_t k = 0;
    while (k < n && QvFoldAscii(Bytes(hay)[i + k]) == QvFoldAscii(Bytes(needle)[k])) ++k;
    if (k == n) return static_cast<long>(i);
  }
  return -1;
}
