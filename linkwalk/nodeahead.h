// nodeahead.h - the nodes of one source file read on a worker thread, before the walk reaches
// them, so that the walk's own thread only copies what ReadNode would have given it.
//
// A worker that made a file ready (linkwalk/fileahead) reads each of its nodes as the walk
// would: from just after its start line, under the name that start line gives, from the
// directory the file was asked from. The walk takes a node only when it asks for it under
// that very name and directory (a name in another letter case, or a file asked from another
// directory, is read by the walk itself), so what it takes is exactly what its own read gives.
//
//   ReadNodesAhead  reads every node of a file held whole
//   FreeNodesAhead  frees what was read
//   HasNodeAhead    whether a node was read under a name
//   TakeNodeAhead   one node's parts, when it was read under that name and directory
#pragma once

#include "common/filebuff.h"
#include "common/startlines.h"
#include "linkwalk/nodereader.h"
#include "platform/os/ostypes.h"

struct NODESAHEAD;  // the nodes of one file, read (opaque)

// Reads, as ReadNode(pFBI, name, pDirName, Parts, Keep) does, the node of every start line of
// the file pFBI holds whole and pStarts indexes, through Scratch (kept by the caller from file
// to file, so that its blocks are allocated once); the reader is left anywhere. Null when the
// reader does not hold its whole file, the file has no start line, or memory runs out.
NODESAHEAD *ReadNodesAhead(PFILEBUFFERINFO pFBI, const STARTLINEINDEX *pStarts, PCSZ pDirName,
                           NodeText Keep, NodeParts &Scratch);

// Frees the nodes; null is accepted.
void FreeNodesAhead(NODESAHEAD *pNodes);

// TRUE when the node of start line k was read under the name pName and is there to take
// (from the directory it was read from, at least).
BOOL HasNodeAhead(const NODESAHEAD *pNodes, ULONG k, PCSZ pName);

// TRUE when the node of start line k was read under the name pName, from directory pDirName
// and in Keep's form: Parts then holds what ReadNode gives for it. A node with a file tag is
// taken once (its target moves into Parts); FALSE after that, and for anything else.
BOOL TakeNodeAhead(NODESAHEAD *pNodes, ULONG k, PCSZ pName, PCSZ pDirName, NodeText Keep,
                   NodeParts &Parts);
