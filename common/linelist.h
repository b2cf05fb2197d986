// linelist.h - a whole text file, or its first part, as a list of its lines.
#pragma once

#include "platform/os/ostypes.h"

// A new list of the lines of pFile (malloc'd strings owned by the list), read through the line
// reader; with bSkipEmpty, empty lines are left out. A file of zero bytes gives an empty list.
// 0 when the file cannot be opened or memory runs out.
ULONG LoadLinesToList(PCSZ pFile, BOOL bSkipEmpty);

// The same for the first part of pFile only: lines are taken while fewer than MaxBytes bytes
// of the file (line ends and cut pieces counted as read) and fewer than MaxLines lines have
// been taken. *pOffset (may be null) gets the offset where reading stopped: the file's size
// when all of it was taken, otherwise where the first line left out begins.
ULONG LoadFirstLines(PCSZ pFile, BOOL bSkipEmpty, ULONG MaxBytes, ULONG MaxLines, ULONG *pOffset);
