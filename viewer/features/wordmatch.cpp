// wordmatch.cpp - Boyer-Moore matching of a search word within one line.
//
// One table of 256 shifts, indexed by the folded byte: the distance from a byte's rightmost
// occurrence before the pattern's last position to the pattern's end, or the pattern length.
// On a mismatch after a partial match the window moves one place and then by the shift of the
// byte just right of it, less one; no shift ever passes over a match, so the first match found
// is the leftmost one.
#include "viewer/features/wordmatch.h"

#include <cstring>

namespace {

constexpr int ShiftEntries = 256;  // one per byte value

unsigned char Fold(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 0x20) : b;
}

void FillShifts(unsigned char a[ShiftEntries], PCSZ pPattern, size_t m) {
  memset(a, static_cast<int>(m), ShiftEntries);
  for (size_t p = 0; p + 1 < m; p++)
    a[Fold(pPattern[p])] = static_cast<unsigned char>(m - 1 - p);
}

}  // namespace

long BM(PCSZ pPattern, const char *text, ULONG TextLen, ULONG *pIndex) {
  *pIndex = 0;
  const size_t m = pPattern ? strlen(pPattern) : 0;
  if (m == 0 || m > 0xFF || m > TextLen || !text)
    return 0;
  unsigned char a[ShiftEntries];
  FillShifts(a, pPattern, m);
  long pi = static_cast<long>(m) - 1;  // pattern index
  ULONG ti = static_cast<ULONG>(m - 1);  // text index; wraps below 0 on a match at offset 0
  while (ti < TextLen && pi >= 0) {
    if (Fold(pPattern[pi]) == Fold(text[ti])) {
      pi--;
      ti--;
    } else if (pi == static_cast<long>(m) - 1) {
      ti += a[Fold(text[ti])];
    } else {
      ti += static_cast<ULONG>(static_cast<long>(m) - 1 - pi) + 1;
      pi = static_cast<long>(m) - 1;
      if (ti < TextLen && a[Fold(text[ti])] > 1)
        ti += a[Fold(text[ti])] - 1u;
    }
  }
  if (pi >= 0)
    return 0;
  *pIndex = ti + 1;
  return 1;
}
