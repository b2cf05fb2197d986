// chartext.h - characters of a text line: UTF-8 when the line decodes as UTF-8, otherwise one
// code page 850 character per byte.
//
// Columns, lengths and search hits count characters, not bytes; everyone who counts columns or
// draws goes through these functions so that all agree. A line is judged as a whole: one
// invalid sequence anywhere makes every byte of it a code page 850 character. ASCII is the same
// in both. Every function takes the line as a pointer and a byte count (the text need not be
// NUL-terminated; a null pointer is an empty line) and never reads past that count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/ostypes.h"

using QVCODEPOINT = std::uint32_t;  // a Unicode code point

// True when the n bytes at s are well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF). An empty line is UTF-8.
BOOL QvTextIsUtf8(const char *s, std::size_t n);

// Number of characters in the line.
ULONG QvTextCharCount(const char *s, std::size_t n);

// Byte offset at which character number charIndex (from 0) begins; charIndex at or beyond the
// count gives n.
ULONG QvTextByteOffset(const char *s, std::size_t n, ULONG charIndex);

// Number of the character that holds byte offset byteOffset (a byte inside a UTF-8 sequence
// belongs to that sequence's character); an offset at or beyond n gives the character count.
ULONG QvTextCharIndex(const char *s, std::size_t n, ULONG byteOffset);

// Decodes the line into at most maxOut code points at out (out may be null to only count).
// Returns the number of characters in the line, which may exceed maxOut.
ULONG QvTextDecode(const char *s, std::size_t n, QVCODEPOINT *out, ULONG maxOut);

// The line converted to UTF-8 (unchanged when it already is), as a new NUL-terminated string
// that the caller frees; *pLen (may be null) gets its byte length. Null when memory runs out.
PSZ QvTextToUtf8(const char *s, std::size_t n, std::size_t *pLen);

// The Unicode code point of byte b in code page 850 (ASCII for b < 0x80).
QVCODEPOINT QvCp850ToUnicode(unsigned char b);

// Appends code point cp to out as UTF-8 (1 to 4 bytes; a surrogate or a value above U+10FFFF
// becomes U+FFFD) and returns the number of bytes written. out must have room for 4.
ULONG QvEncodeUtf8(QVCODEPOINT cp, char *out);

// c with A-Z folded to a-z; every other value unchanged (no locale is consulted).
inline int QvFoldAscii(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Appends the Len bytes of pText to Out with A-Z folded to a-z: the key under which names
// compared without regard to case are kept.
void AppendFolded(std::string &Out, const char *pText, std::size_t Len);

// Compares at most n bytes of a and b with A-Z and a-z taken as equal; <0, 0 or >0 like
// strncmp. Both may be null (a null string sorts first).
int QvAsciiNCaseCmp(const char *a, const char *b, std::size_t n);

// TRUE when the n bytes at s begin with the n bytes of prefix, A-Z and a-z taken as equal;
// prefix holds no NUL among them, so a NUL of s ends the match and nothing past it is read.
// The same answer as QvAsciiNCaseCmp(s, prefix, n) == 0, inline for the hot tag and start-line
// tests.
inline bool QvAsciiStartsNoCase(const char *s, const char *prefix, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const int a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(prefix[i]);
    if (a != b && QvFoldAscii(a) != QvFoldAscii(b)) return false;
  }
  return true;
}

// Compares two NUL-terminated strings like strcmp, with ASCII letter case ignored.
int QvAsciiCaseCmp(const char *a, const char *b);

// First occurrence of the n-byte needle in the hayLen bytes of hay, ASCII letter case ignored.
// Returns its byte offset, or -1 when it does not occur (an empty needle occurs at 0).
long QvAsciiCaseFind(const char *hay, std::size_t hayLen, const char *needle, std::size_t n);
