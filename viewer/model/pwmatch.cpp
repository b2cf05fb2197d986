// pwmatch.cpp - password comparison that leaks neither content nor matching prefix length
// through its timing, with crypt(3) hashes accepted beside plain passwords.
#include "viewer/model/pwmatch.h"

#include <crypt.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/os/chartext.h"

namespace {

// Equal over the longer of the two lengths; the loop never stops early.
bool ConstantTimeEqual(PCSZ a, PCSZ b, bool bFoldCase) {
  size_t LenA = strlen(a), LenB = strlen(b);
  size_t Len = LenA > LenB ? LenA : LenB;
  unsigned Diff = LenA != LenB;
  for (size_t i = 0; i < Len; i++) {
    // Past the end of the shorter text a 0 stands in, so nothing is read beyond its terminator.
    unsigned ca = i < LenA ? static_cast<unsigned char>(a[i]) : 0;
    unsigned cb = i < LenB ? static_cast<unsigned char>(b[i]) : 0;
    if (bFoldCase) {
      ca = static_cast<unsigned>(QvFoldAscii(static_cast<int>(ca)));
      cb = static_cast<unsigned>(QvFoldAscii(static_cast<int>(cb)));
    }
    // A set bit is never cleared again: "Ab" against "abc" folded starts at 1 for the lengths,
    // adds nothing for the first two pairs, then 0 ^ 0x63 leaves 0x63, so unequal.
    Diff |= ca ^ cb;
  }
  return Diff == 0;
}

bool LooksLikeHash(PCSZ pStored) {
  return strncmp(pStored, "$y$", 3) == 0 || strncmp(pStored, "$6$", 3) == 0;
}

bool HashMatches(PCSZ pStored, PCSZ pTyped) {
  std::string Lower(pTyped);
  for (char &c : Lower) c = static_cast<char>(QvFoldAscii(static_cast<unsigned char>(c)));
  auto pData = std::make_unique<crypt_data>();
  memset(pData.get(), 0, sizeof(crypt_data));
  // The stored hash doubles as the setting: its method and salt make the same password give the
  // same string again.
  PCSZ pHash = crypt_r(Lower.c_str(), pStored, pData.get());
  // A failed crypt_r gives null or a text starting with '*'. Letter case counts here, since hash
  // characters differ by it.
  bool bMatch = pHash && pHash[0] != '*' && ConstantTimeEqual(pHash, pStored, false);
  // Wiped only now, because pHash points into pData.
  explicit_bzero(Lower.data(), Lower.size());
  explicit_bzero(pData.get(), sizeof(crypt_data));
  return bMatch;
}

}  // namespace

BOOL PassWordMatches(PCSZ pStored, PCSZ pTyped) {
  if (!pStored || !pTyped || !*pStored || !*pTyped) return FALSE;
  bool bMatch = ConstantTimeEqual(pStored, pTyped, true);
  if (LooksLikeHash(pStored) && HashMatches(pStored, pTyped)) bMatch = true;
  return bMatch ? TRUE : FALSE;
}

void WipeAndFree(PSZ pSecret) {
  if (!pSecret) return;
  // Unlike a memset just before free, this call is not optimised away.
  explicit_bzero(pSecret, strlen(pSecret));
  free(pSecret);
}
