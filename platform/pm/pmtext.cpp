// pmtext.cpp - the program's bytes as Qt text and back.
//
// The program hands the layer bytes: UTF-8 when they decode as UTF-8, otherwise code page 850
// (the rules of platform/os/chartext.h). Text read back from Qt (typed into a field) is UTF-8.
#include <cstring>
#include <vector>

#include "platform/os/chartext.h"
#include "platform/pm/pmint.h"

namespace pm {

QString TextOf(const char *s, size_t n) {
  if (!s || n == 0) return QString();
  std::vector<QVCODEPOINT> cps(n);
  ULONG count = QvTextDecode(s, n, cps.data(), static_cast<ULONG>(cps.size()));
  if (count > cps.size()) count = static_cast<ULONG>(cps.size());
  return QString::fromUcs4(reinterpret_cast<const char32_t *>(cps.data()), static_cast<qsizetype>(count));
}

QString TextOf(PCSZ s) { return s ? TextOf(s, std::strlen(s)) : QString(); }

std::string Utf8Of(const QString &s) {
  QByteArray bytes = s.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

LONG CopyOut(const std::string &text, LONG cchMax, PSZ buffer) {
  if (!buffer || cchMax <= 0) return 0;
  size_t n = text.size();
  if (n > static_cast<size_t>(cchMax - 1)) {
    n = static_cast<size_t>(cchMax - 1);
    // Never cut a UTF-8 sequence in two: the cut text must still decode as UTF-8.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<LONG>(n);
}

}  // namespace pm
