// nodesource.h - the source files of one tree walk: where each file is, and where its nodes
// start.
//
// A walk visits the nodes of a file in several runs, with other files between them. Each file
// is located once per directory asked from, and read once from its top for its start-line
// index (common/startlines); the open that locates a file serves its reader when the reader
// follows at once, as it does when the walk first comes to a file. A node is then found by a seek to its start line, exactly the
// line a scan from the file's top would stop at. The readers of files with records still
// waiting stay open, at most SourceOpenFilesMax of them.
#pragma once

#include "common/filebuff.h"
#include "common/qvpath.h"
#include "linkwalk/nodereader.h"
#include "platform/os/os.h"
#include "platform/os/ostypes.h"

struct NODESOURCES;  // the files of one walk (opaque)

inline constexpr ULONG SourceOpenFilesMax = 16;  // readers kept open at most; the least used goes

// Told the path of each file the set finds, once per path, when it is first located, and what
// opening it saw (its identity among them).
using SourceFoundFn = void (*)(PCSZ pPath, const QVOPENEDFILE &Seen, void *pContext);

// A new empty set of files; null when memory runs out. Free it with DeleteNodeSources.
// pfnFound (may be null) hears of each file found. Files are looked for along hSearchPath
// after their directory.
NODESOURCES *CreateNodeSources(SourceFoundFn pfnFound = nullptr, void *pContext = nullptr,
                               ULONG hSearchPath = hQVPath);

// Closes the open readers and frees the set; null is accepted.
void DeleteNodeSources(NODESOURCES *pSrc);

// Lets Workers worker threads (0: none) make ready, ahead of the walk, the files that the file
// tags of the files it opens name (linkwalk/fileahead), their nodes read in Keep's form. The
// walk's results are the same.
void ReadSourcesAhead(NODESOURCES *pSrc, unsigned Workers, NodeText Keep);

// The number (from 1) of file pFileName as LocateFile finds it from directory pDirName, asked
// once per file and directory during the walk (the answer does not change while it runs); one
// number per path found. 0 when the file is not found.
ULONG LocateSourceFile(NODESOURCES *pSrc, PCSZ pFileName, PCSZ pDirName);

// The directory in which file FileNo was found, ending in a separator or empty; "" for 0.
PCSZ SourceFileDir(NODESOURCES *pSrc, ULONG FileNo);

// Makes file FileNo the one nodes are read from and returns its reader, opened (and its start
// lines noted, the first time) when it is not open. Null when the file cannot be opened. The
// reader belongs to the set; it stays valid until the file is closed or another is opened.
PFILEBUFFERINFO OpenSourceFile(NODESOURCES *pSrc, ULONG FileNo);

// Closes the reader of file FileNo when one is open: the walk has no further node waiting in
// it. Its noted start lines stay.
void CloseSourceFile(NODESOURCES *pSrc, ULONG FileNo);

// Positions the reader of the file opened last just after the first start line of node pName;
// FALSE (the reader then ends) when the file has none. When a worker read that node ahead
// under that name, the reader stays where it is until ReadSourceNode reads the node itself.
BOOL FindSourceNode(NODESOURCES *pSrc, PCSZ pName);

// Reads the node FindSourceNode found last, named LinkStr, from reader pFBI (that file's), as
// ReadNode does; a node a worker read ahead under that name is copied instead of read.
void ReadSourceNode(NODESOURCES *pSrc, PFILEBUFFERINFO pFBI, PCSZ LinkStr, PCSZ pDirName,
                    NodeParts &Parts, NodeText Keep);
