// printwalk.h - the Print All tree walk: a node and every node reached from it along links,
// each printed once under its title line, depth first in the order the links stand.
//
// The walk reads the source files itself, one node's lines at a time, and never touches a
// window; it reports its progress through a callback.
#pragma once

#include <atomic>

#include "common/linktarg.h"
#include "platform/os/ostypes.h"

inline constexpr ULONG PrintAllTitleColumns = 77;   // width of a Print All title line before CR LF

// Called after every record whose file could be opened, with the number of such records so far.
using PrintCountFn = void (*)(ULONG NodeCount, void *pContext);

// Walks from pFirst (taken over and freed) and writes to hFile (QV_INVALID_HFILE: there is
// nowhere to write, so nothing is walked or counted and 0 is returned); a regular file is then
// cut at the output's end, so that nothing of an earlier content is left after it. Before each record, stops when *pQuit is nonzero; the output
// then ends after a whole node. pfnCount may be null. Returns the final count; *pWriteRc (may
// be null) is the first failed or short write, 0 when everything was written.
ULONG PrintTree(NEWFILE *pFirst, HFILE hFile, const std::atomic<USHORT> *pQuit,
                PrintCountFn pfnCount, void *pContext, APIRET *pWriteRc = nullptr);
