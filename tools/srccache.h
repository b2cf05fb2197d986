// srccache.h - the source files of a node walk, each located and read once.
//
// qvtree visits many nodes of the same files, in an order that jumps from file to file. The
// cache asks once per file name and directory where the file is (LocateFile), reads each file
// once into memory with an index of its start lines, and keeps files within a budget of bytes
// (the least recently used file goes first, and is read again when it is needed again). A node
// is found exactly as a scan from the top of its file would find it: the first line that
// begins, without regard to case, with ";start(" name ")".
#pragma once

#include <cstddef>

#include "platform/os/ostypes.h"
#include "tools/sourcetext.h"

struct SOURCECACHE;   // the cache (opaque)
struct CACHEDFILE;    // one file in it (opaque)

// A new empty cache keeping at most Budget bytes of text; null when memory runs out. Free it
// with DeleteSourceCache.
SOURCECACHE *CreateSourceCache(std::size_t Budget);

// Frees the cache and every file in it; null is accepted.
void DeleteSourceCache(SOURCECACHE *pCache);

// The file pFileName as found from directory pDirName (there, else along the search path),
// read with all its lines; null when it is not found, its path does not fit 99 bytes, or it
// cannot be read. The result stays valid until the next call of FindSourceFile.
const CACHEDFILE *FindSourceFile(SOURCECACHE *pCache, PCSZ pFileName, PCSZ pDirName);

// The lines of a cached file.
const SOURCETEXT *CachedLines(const CACHEDFILE *pFile);

// Index of the first start line of node pName (its whole name) in the file; -1 when it has none.
long FindNodeStart(const CACHEDFILE *pFile, PCSZ pName);
