// startcache.h - the start-line indexes of the files a run reads, kept for the whole run and
// shared by every thread.
//
// A file is indexed (common/startlines) the first time its start lines are asked for, and again
// only when its size or modification time changed since (a file written in the last few
// seconds is indexed again each time: a change within the same step of its time would not
// show). Files are told apart by device and inode, so every name of one file shares one index.
// Past a budget of bytes the indexes used least recently are dropped (the one used last always
// stays, however big). An index a caller holds stays valid until it is released, even when it
// is dropped or replaced meanwhile. Every function may be called from any thread.
//
//   HoldStartLines        the current index of a file, indexed now when new or changed
//   ReleaseStartLines     gives back an index HoldStartLines gave
//   OpenAtStartLine       opens a file just after a node's start line, found through its index
//   SetStartCacheBudget   the bytes of indexes kept; returns the budget before
//   StartCacheBytes       the bytes of the indexes kept now
//   EmptyStartCache       drops every index kept (held ones live on until released)
#pragma once

#include <cstddef>

#include "common/filebuff.h"
#include "common/startlines.h"
#include "platform/os/ostypes.h"

inline constexpr std::size_t StartCacheDefaultBudget = 64u << 20;  // bytes of indexes kept

// The index of the file pPath names, current with its size and modification time. pFBI, when
// not null, is a new reader the caller opened on that file: the stamp is taken from it, and
// when the file must be indexed it is read through it (it is then at its end; the caller seeks
// where it needs). With pFBI null the file is opened here when needed. Null when the file
// cannot be found or read, or memory runs out. Give the index back with ReleaseStartLines.
const STARTLINEINDEX *HoldStartLines(PCSZ pPath, PFILEBUFFERINFO pFBI);

// Gives back an index HoldStartLines gave; null is accepted.
void ReleaseStartLines(const STARTLINEINDEX *pIndex);

// Opens pPath (as PrimeFileBuffer does) and reads up to the start line of node pName as
// NodeScanner would from the file's top (whole name, letter case ignored, first in file order,
// never a later piece of a cut line), seeking straight there through the file's index (a file
// written in the last few seconds is read from its top: its index would not be kept). Returns
// the reader, or null when the file cannot be opened. *ppStartLine is the start line (malloc'd,
// the caller frees it) with the reader just after it, or null when the file holds no such node
// (the reader is then completed).
PFILEBUFFERINFO OpenAtStartLine(PCSZ pPath, PCSZ pName, PSZ *ppStartLine);

// Sets how many bytes of indexes are kept and drops what lies beyond; returns the budget before.
std::size_t SetStartCacheBudget(std::size_t Bytes);

// The bytes of the indexes kept now (those dropped but still held are not counted).
std::size_t StartCacheBytes();

// Drops every index kept; an index still held is freed at its release.
void EmptyStartCache();
