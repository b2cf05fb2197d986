// pwmatch.h - comparing a typed password with a stored one: plain text without regard to
// letter case, or a crypt(3) hash of the typed password folded to lower case. Every
// comparison takes the same time whatever the texts hold.
#pragma once

#include "platform/os/ostypes.h"

// TRUE when pTyped matches pStored: equal without regard to ASCII letter case, or pStored is
// a yescrypt ("$y$") or SHA-512 ("$6$") crypt hash of pTyped in lower case. An empty or null
// text on either side never matches.
BOOL PassWordMatches(PCSZ pStored, PCSZ pTyped);

// Overwrites the string with zeros and frees it. Null is accepted.
void WipeAndFree(PSZ pSecret);
