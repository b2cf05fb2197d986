// linelist.h - a whole text file as a list of its lines.
#pragma once

#include "platform/os/ostypes.h"

// A new list of the lines of pFile (malloc'd strings owned by the list), read through the line
// reader; with bSkipEmpty, empty lines are left out. A file of zero bytes gives an empty list.
// 0 when the file cannot be opened or memory runs out.
ULONG LoadLinesToList(PCSZ pFile, BOOL bSkipEmpty);
