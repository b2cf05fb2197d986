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

// A new empty set of files; null when memory runs out. Free it with DeletePrintSources.
PRINTSOURCES *CreatePrintSources();

// Closes the open reader and frees the set; null is accepted.
void DeletePrintSources(PRINTSOURCES *pSrc);

// LocateFile, asked once per file and directory during the walk (the answer does not change
// while it runs). TRUE with the directory in ActualPath when the file was found.
BOOL LocatePrintFile(PRINTSOURCES *pSrc, PCSZ pFileName, PCSZ pDirName,
                     char (&ActualPath)[QvPathBufferSize]);

// The reader of the file at pPath, opened (and its start lines noted) when it is not the one
// open; the reader of another file is closed first. Null when the file cannot be opened. The
// reader belongs to the set and stays valid until the next call of OpenPrintFile.
PFILEBUFFERINFO OpenPrintFile(PRINTSOURCES *pSrc, PCSZ pPath);

// Positions the open reader just after the first start line of node pName; FALSE (the reader
// then ends) when the file has none.
BOOL FindPrintNode(PRINTSOURCES *pSrc, PCSZ pName);
