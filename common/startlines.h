// startlines.h - the start-line index of one source file: where each of its nodes starts.
//
// A file is read once from its top through the line reader. The index then answers, for a
// node name, the byte offset and line number of the line a scan from the file's top would stop
// at (NodeScanner's rule: the first line that begins ";start(" name ")", ASCII letter case
// ignored, the whole name up to that ')'); and it lists the file's start lines in file order.
// It keeps the size and modification time the file had when read, so a caller can tell a
// changed file and index it again.
//
// An index does not change once built: lookups only read it, so several threads may ask one
// index at once. Replacing an index that others read is the caller's business (its own lock).
#pragma once

#include <cstddef>

#include "common/filebuff.h"
#include "platform/os/os.h"
#include "platform/os/ostypes.h"

struct STARTLINEINDEX;  // the index of one file (opaque)

// Where one start line is.
struct STARTLINE {
  ULONG Offset;  // file offset at which the line begins, for FBSeekLine
  ULONG LineNo;  // its line number, from 1, as the line reader counts lines
};

// Indexes the file pFBI reads, from where the reader stands (a new reader: the file's top) to
// its end; the reader is then completed and stays the caller's. Null when memory runs out or
// pFBI is null. With bLineNumbers FALSE the lines are not counted and every LineNo is 0: for a
// caller that only seeks (such an index is never shared).
STARTLINEINDEX *IndexStartLines(PFILEBUFFERINFO pFBI, BOOL bLineNumbers = TRUE);

// Opens the file pPath (as PrimeFileBuffer does), indexes it and closes it. Null when it cannot
// be opened or memory runs out.
STARTLINEINDEX *IndexStartLinesOf(PCSZ pPath);

// Frees the index; null is accepted.
void FreeStartLineIndex(STARTLINEINDEX *pIndex);

// The first start line of node pName (its whole name, letter case ignored) into *pLine. FALSE
// when the file has none (or for a null argument); *pLine is then unchanged.
BOOL FindStartLine(const STARTLINEINDEX *pIndex, PCSZ pName, STARTLINE *pLine);

// The same, giving the start line's number k (for StartLineAt) into *pK.
BOOL FindStartLineNumber(const STARTLINEINDEX *pIndex, PCSZ pName, ULONG *pK);

// The number of start lines in the file: lines that begin ";start(" and hold a ')' after it.
ULONG StartLineCount(const STARTLINEINDEX *pIndex);

// Start line k (from 0, in file order; k below StartLineCount).
STARTLINE StartLineAt(const STARTLINEINDEX *pIndex, ULONG k);

// The node name start line k gives: its text after ";start(" up to the first ')', not
// NUL-terminated, *pLen bytes long. Valid while the index lives.
PCSZ StartLineName(const STARTLINEINDEX *pIndex, ULONG k, ULONG *pLen);

// The bytes the index takes in memory (what a cache of indexes counts against its budget).
std::size_t StartLinesBytes(const STARTLINEINDEX *pIndex);

// The size and modification time the file had when it was indexed.
FILESTAMP StartLinesStamp(const STARTLINEINDEX *pIndex);

// TRUE when the file pPath still has the size and modification time it had when indexed;
// FALSE when it changed or is gone (index it again).
BOOL StartLinesCurrent(const STARTLINEINDEX *pIndex, PCSZ pPath);
