// passwordmatch.h - comparing a typed password with a stored one: plain text without regard to
// letter case, or a crypt(3) hash of the typed password folded to lower case. Every
// comparison takes the same time whatever the texts hold.
#pragma once

#include "platform/os/ostypes.h"

// TRUE when pTyped matches pStored. A pStored that is a complete yescrypt ("$y$...") or
// SHA-512 ("$6$...") crypt hash matches the password it was made from, typed in any letter
// case (the hash is made from the lower-case form); any other pStored is a plain password,
// equal without regard to ASCII letter case. An empty or null text never matches.
BOOL PassWordMatches(PCSZ pStored, PCSZ pTyped);

// Overwrites the string with zeros and frees it. Null is accepted.
void WipeAndFree(PSZ pSecret);
