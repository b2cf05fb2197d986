// printwalk.h - the Print All tree walk: a node and every node reached from it along links,
// each printed once under its title line, depth first in the order the links stand.
//
// The walk reads the source files itself, one node's lines at a time, and never touches a
// window; it reports its progress through a callback. Records that name nodes are NEWFILE
// records: the walk frees every record it takes.
#pragma once

#include <atomic>

#include "common/filebuff.h"
#include "common/linktarg.h"
#include "platform/os/ostypes.h"

inline constexpr ULONG PrintNodeNameMax = 79;       // longest node name looked for; longer ones are cut
inline constexpr ULONG PrintAllTitleColumns = 77;   // width of a Print All title line before CR LF

// Called after every record whose file could be opened, with the number of such records so far.
using PrintCountFn = void (*)(ULONG NodeCount, void *pContext);

// Walks from pFirst (taken over and freed) and writes to hFile (QV_INVALID_HFILE: nothing is
// written, the walk still runs). Before each record, stops when *pQuit is nonzero; the output
// then ends after a whole node. pfnCount may be null. Returns the final count.
ULONG PrintTree(NEWFILE *pFirst, HFILE hFile, const std::atomic<USHORT> *pQuit,
                PrintCountFn pfnCount, void *pContext);

// Reads one node from pFBI (positioned just after its start line) up to its end tag. Prints
// it under its title, then puts its links at the front of ToBeProcessed in text order (not
// for a leaf node); a node with a file tag prints nothing and puts the tag's target there
// instead. A node without its end tag prints nothing and queues nothing. pNF is not taken.
void ProcessNode(ULONG ToBeProcessed, PCSZ LinkStr, const NEWFILE *pNF, PFILEBUFFERINFO pFBI,
                 HFILE hFile);

// Writes the 77-column title line of pTitle, then the lines of hText, each followed by CR LF,
// taking them out of the list and freeing them. Returns the result of the last write.
ULONG PrintNode(ULONG hText, HFILE hFile, PCSZ pTitle);

// Writes the characters of pStr; returns the result of the write.
ULONG OutPutStr(HFILE hFile, PCSZ pStr);
