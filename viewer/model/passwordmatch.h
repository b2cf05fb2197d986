// passwordmatch.h - comparing a typed password with a stored one: plain text without regard to
// letter case, or a crypt(3) hash of the typed password folded to lower case. Every
// comparison takes the same time whatever the texts hold.
#pragma once

#include "platform/os/ostypes.h"

// TRUE when pTyped matches pStored. A pStored that the system's crypt(3) takes as a hash of
// one of its methods ("$y$", "$gy$", "$7$", "$2b$", "$6$", "$5$", "$1$" ... as crypt_checksalt
// tells) matches the password it was made from, typed in any letter case (the hash is made
// from the lower-case form), and never its own text; a hash of a method that cannot be
// checked here matches nothing. Any other pStored is a plain password, equal without regard
// to ASCII letter case; so is a traditional 13-character DES line, which cannot be told from
// a password. An empty or null text never matches.
BOOL PassWordMatches(PCSZ pStored, PCSZ pTyped);

// Overwrites the string with zeros and frees it. Null is accepted.
void WipeAndFree(PSZ pSecret);
