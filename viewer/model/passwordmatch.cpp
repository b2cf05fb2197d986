// passwordmatch.cpp - password comparison that leaks neither content nor matching prefix length
// through its timing, with crypt(3) hashes accepted beside plain passwords.
#include "viewer/model/passwordmatch.h"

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
    unsigned ca = i < LenA ? static_cast<unsigned char>(a[i]) : 0;
    unsigned cb = i < LenB ? static_cast<unsigned char>(b[i]) : 0;
    if (bFoldCase) {
      ca = static_cast<unsigned>(QvFoldAscii(static_cast<int>(ca)));
      cb = static_cast<unsigned>(QvFoldAscii(static_cast<int>(cb)));
    }
    Diff |= ca ^ cb;
  }
  return Diff == 0;
}

// A line in a hash method's own form ('$' and a method name, or '_' for extended DES) that
// crypt(3) knows. Traditional DES hashes have no mark and stay plain passwords.
bool LooksLikeHash(PCSZ pStored) {
  if (pStored[0] != '$' && pStored[0] != '_') return false;
  return crypt_checksalt(pStored) != CRYPT_SALT_INVALID;
}

enum class HashResult { NotAHash, Match, NoMatch };

// A complete hash comes back from crypt(3) in the same shape: the same method, parameters and
// salt (everything up to the last '$') and a digest of the same length.
bool SameShape(const std::string &Stored, PCSZ pHash) {
  size_t Cut = Stored.rfind('$');
  return strlen(pHash) == Stored.size() && Cut > 2 && strncmp(pHash, Stored.c_str(), Cut + 1) == 0;
}

HashResult CheckHash(PCSZ pStored, PCSZ pTyped) {
  if (!LooksLikeHash(pStored)) return HashResult::NotAHash;
  std::string Lower(pTyped);
  for (char &c : Lower) c = static_cast<char>(QvFoldAscii(static_cast<unsigned char>(c)));
  auto pData = std::make_unique<crypt_data>();
  memset(pData.get(), 0, sizeof(crypt_data));
  PCSZ pHash = crypt_r(Lower.c_str(), pStored, pData.get());
  // A method that crypt(3) names but cannot run here matches nothing, not even its own text;
  // a line that only begins like a hash (no complete digest) is a plain password.
  HashResult Result = crypt_checksalt(pStored) == CRYPT_SALT_METHOD_DISABLED ? HashResult::NoMatch
                                                                             : HashResult::NotAHash;
  if (pHash && pHash[0] != '*')
    Result = !SameShape(pStored, pHash)                   ? HashResult::NotAHash
             : ConstantTimeEqual(pHash, pStored, false) ? HashResult::Match
                                                          : HashResult::NoMatch;
  explicit_bzero(Lower.data(), Lower.size());
  explicit_bzero(pData.get(), sizeof(crypt_data));
  return Result;
}

}  // namespace

BOOL PassWordMatches(PCSZ pStored, PCSZ pTyped) {
  if (!pStored || !pTyped || !*pStored || !*pTyped) return FALSE;
  switch (CheckHash(pStored, pTyped)) {
    case HashResult::Match: return TRUE;
    case HashResult::NoMatch: return FALSE;  // the hash text itself is no password
    case HashResult::NotAHash: break;
  }
  return ConstantTimeEqual(pStored, pTyped, true) ? TRUE : FALSE;
}

void WipeAndFree(PSZ pSecret) {
  if (!pSecret) return;
  explicit_bzero(pSecret, strlen(pSecret));
  free(pSecret);
}
