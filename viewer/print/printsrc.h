// printsrc.h - the source files of one Print All walk: where each file is, and where its
// nodes start.
//
// The walk visits the nodes of a file in several runs, with other files between them. Each
// file is located once per directory asked from, and read once from its start to note, for
// every node name a start line can match, the file offset of that line (a hash and an offset,
// a few bytes per node). A node is then found by seeking to its noted lines and taking the
// first that really is its start line: exactly the line a scan from the file's top would stop
// at. One reader, of the file used last, is open at a time.
#pragma once

#include "common/filebuff.h"
#include "common/qvpath.h"
#include "platform/os/ostypes.h"

struct PRINTSOURCES;  // the files of one walk (opaque)

inline constexpr ULONG PrintOpenFilesMax = 16;  // readers kept open at most; the least used goes

// A new empty set of files; null when memory runs out. Free it with DeletePrintSources.
PRINTSOURCES *CreatePrintSources();

// Closes the open readers and frees the set; null is accepted.
void DeletePrintSources(PRINTSOURCES *pSrc);

// The number (from 1) of file pFileName as LocateFile finds it from directory pDirName, asked
// once per file and directory during the walk (the answer does not change while it runs); one
// number per path found. 0 when the file is not found.
ULONG LocatePrintFile(PRINTSOURCES *pSrc, PCSZ pFileName, PCSZ pDirName);

// The directory in which file FileNo was found, ending in a separator or empty; "" for 0.
PCSZ PrintFileDir(PRINTSOURCES *pSrc, ULONG FileNo);

// Makes file FileNo the one nodes are read from and returns its reader, opened (and its start
// lines noted, the first time) when it is not open. Null when the file cannot be opened. The
// reader belongs to the set; it stays valid until the file is closed or another is opened.
PFILEBUFFERINFO OpenPrintFile(PRINTSOURCES *pSrc, ULONG FileNo);

// Closes the reader of file FileNo when one is open: the walk has no further node waiting in
// it. Its noted start lines stay.
void ClosePrintFile(PRINTSOURCES *pSrc, ULONG FileNo);

// Positions the reader of the file opened last just after the first start line of node pName;
// FALSE (the reader then ends) when the file has none.
BOOL FindPrintNode(PRINTSOURCES *pSrc, PCSZ pName);
