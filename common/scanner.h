// scanner.h - finding a node's start line in an open source file.
#pragma once

#include "common/filebuff.h"
#include "platform/os/ostypes.h"

// Reads lines from pFBI until one begins with ";start(" NodeName ")" (ASCII letter case
// ignored; text may follow the ')'); a later piece of an over-long line never counts. Returns that line as a malloc'd string the caller frees,
// the reader positioned just after it; every line passed over is freed. Null when the file ends
// first (the reader is then completed), or for a null name or reader.
PSZ NodeScanner(PCSZ NodeName, PFILEBUFFERINFO pFBI);

// TRUE when pLine begins with ";start(" NodeName ")" (ASCII letter case ignored): the line
// NodeScanner stops at. FALSE for a null line or name.
BOOL IsStartLineOf(PCSZ pLine, PCSZ NodeName);

// Called by ScanStartLines for each line that begins with ";start(" (any letter case), with
// the file offset at which it begins (for FBSeekLine) and its line number (from 1, as the line
// reader hands lines out: each piece of a cut line counts); pLine is valid only during the call.
using StartLineFn = void (*)(PCSZ pLine, ULONG Offset, ULONG LineNo, void *pContext);

// Reads pFBI to its end and reports every line NodeScanner could stop at, first to last. With
// bLineNumbers FALSE the lines are not counted (a walk that only seeks does not need them):
// LineNo is then 0.
void ScanStartLines(PFILEBUFFERINFO pFBI, StartLineFn fn, void *pContext, BOOL bLineNumbers = TRUE);
