// fileahead.h - source files of a tree walk made ready on worker threads before the walk
// reaches them: located, read whole, their start lines noted and their nodes read.
//
// A walk of a document of many files spends about a third of its time opening, reading and
// indexing them, and most of the rest reading their nodes. The files a walk goes on to are mostly the ones its file tags name, in the
// order the walk meets them (depth first). Workers follow those tags ahead of the walk, at
// most AheadSlots files ahead, and leave each file in a slot. The walk takes a ready slot
// without a system call; a file no slot holds it reads itself, as it would without workers.
// Nothing the walk reports depends on the workers: a file taken from a slot is the one the
// walk would have opened (the same name asked from the same directory, still unchanged).
//
//   CreateFileAhead   a new set of workers, started when there is something to make
//   DeleteFileAhead   stops the workers and frees what no one took
//   FollowFileTags    queues the files that a file's tags name, for the workers
//   TakeFileAhead     the ready file for a name and directory, if a slot holds it
//   CloseReaderAhead  closes a reader the walk is done with (and frees its file's nodes), on a
//                     worker when one is free
#pragma once

#include <string>
#include <utility>

#include "common/filebuff.h"
#include "common/startlines.h"
#include "linkwalk/nodeahead.h"
#include "linkwalk/nodereader.h"
#include "platform/os/os.h"
#include "platform/os/ostypes.h"

struct FILEAHEAD;  // the workers and slots of one walk (opaque)

inline constexpr unsigned AheadSlots = 16;  // files made ready and not yet taken, at most

// A file made ready: what LocateAndOpenFile, PrimeFileBufferFrom and IndexStartLines
// (without line numbers) give for it, and its nodes read (linkwalk/nodeahead). It owns its
// reader, index and nodes until they are handed over.
struct READYFILE {
  std::string Dir;                    // the directory it was found under (LocateFile's answer)
  QVOPENEDFILE Seen{};                // what its open saw: kind, stamp (before the read), identity
  PFILEBUFFERINFO pFBI = nullptr;     // its reader, its start lines read
  STARTLINEINDEX *pStarts = nullptr;  // its start lines
  NODESAHEAD *pNodes = nullptr;       // its nodes, read from the directory it was asked from; may be null

  READYFILE() = default;
  READYFILE(READYFILE &&Other) noexcept { *this = std::move(Other); }
  READYFILE &operator=(READYFILE &&Other) noexcept;
  READYFILE(const READYFILE &) = delete;
  READYFILE &operator=(const READYFILE &) = delete;
  ~READYFILE() { Clear(); }
  // Closes the reader and frees the index and nodes, if held.
  void Clear();
};

// A new set of Workers workers (at least 1) that look for files along hSearchPath and read
// the nodes of each file they make in Keep's form; they start with the first files queued, so
// a document without file tags starts none. Null when memory runs out (the walk then reads
// every file itself).
FILEAHEAD *CreateFileAhead(unsigned Workers, ULONG hSearchPath, NodeText Keep);

// Stops the workers, closes and frees every file not taken; null is accepted.
void DeleteFileAhead(FILEAHEAD *pAhead);

// Queues for the workers the files that the file tags of the text pText (Len bytes, a whole
// file) name, in text order (the first is made ready first), asked from directory pDirName.
// A file queued once is not queued again.
void FollowFileTags(FILEAHEAD *pAhead, const char *pText, ULONG Len, PCSZ pDirName);

// TRUE when a slot holds (or is making ready) file pFileName asked from pDirName: waits until
// it is ready, moves it into *pReady and frees the slot. FALSE when no slot holds it.
BOOL TakeFileAhead(FILEAHEAD *pAhead, PCSZ pFileName, PCSZ pDirName, READYFILE *pReady);

// Closes reader pFBI (as FBClose does) and frees it and the nodes pNodes read ahead of its
// file: a worker does it when the workers run, so the walk makes no system call for it and
// the memory goes back where it came from. At most a few such readers wait for a worker;
// beyond them, and without workers, it is done here. Either may be null.
void CloseReaderAhead(FILEAHEAD *pAhead, PFILEBUFFERINFO pFBI, NODESAHEAD *pNodes = nullptr);
