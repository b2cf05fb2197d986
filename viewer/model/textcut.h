// textcut.h - cutting texts to a number of characters for the fixed limits of titles,
// captions and link targets.
#pragma once

#include <string>

#include "platform/os/ostypes.h"

// The first MaxChars characters of pText (all of it when shorter), cut at a character
// boundary. Null gives an empty text.
std::string CutToChars(PCSZ pText, ULONG MaxChars);

// The same for the first Len bytes at pText.
std::string CutToChars(PCSZ pText, size_t Len, ULONG MaxChars);
