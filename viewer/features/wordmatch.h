// wordmatch.h - the search word matcher: Boyer-Moore with one shift table, ASCII letter case ignored.
#pragma once

#include "platform/os/ostypes.h"

// Looks for the NUL-terminated pPattern (not empty, below 100 bytes) in the TextLen bytes at
// text, taking A-Z as a-z and comparing every other byte (upper-half letters too) unchanged.
// Returns 1 and stores the byte offset of the leftmost match in *pIndex, or returns 0 and
// stores 0. text need not be NUL-terminated and is never read past TextLen.
long BM(PCSZ pPattern, const char *text, ULONG TextLen, ULONG *pIndex);
