// osreplace.h - files told apart by identity, and a file replaced whole: written under a new
// name beside it and renamed over it at the end, so that a writer killed half way leaves the
// old file as it was.
//
//   QvQueryFileId         the device and inode of what a path names
//   QvQueryOpenFileId     the device and inode of an open file
//   QvReplaceableFile     the regular file that writing a path would replace, resolved
//   QvCreateFileBeside    a new empty file in the same folder as another, open for writing
//   QvReplaceFile         renames a file over another, which keeps its permissions
//   QvRemoveFile          removes a file (a new file given up)
//   QvRemoveOnSignal      removes a new file when a signal ends the program first
#pragma once

#include "platform/os/ostypes.h"

// What tells two names of one file apart from names of two files.
struct QVFILEID {
  unsigned long long Device;
  unsigned long long Inode;
};

inline bool operator==(const QVFILEID &a, const QVFILEID &b) {
  return a.Device == b.Device && a.Inode == b.Inode;
}

// TRUE with *pId when pPath names an existing file, found as DosOpen finds names (`\` as `/`,
// letter case when the name as written is missing; links followed); FALSE otherwise.
BOOL QvQueryFileId(PCSZ pPath, QVFILEID *pId);

// TRUE with *pId for the open file hFile (whatever its name names by now); FALSE when it is
// not open.
BOOL QvQueryOpenFileId(HFILE hFile, QVFILEID *pId);

// The regular file that writing pPath replaces, found as DosOpen finds names and followed
// through symbolic links, or the new name it would create; malloc'd. Null when pPath is a port
// name (LPT1), names something other than a regular file (a device, a pipe, a folder) or lies
// in a folder that does not exist: such a name is written in place.
PSZ QvReplaceableFile(PCSZ pPath);

// Creates a new, empty, unique file in the folder of pTarget (a hidden name made from its
// own), with the permissions a new file gets; *phf is open for writing and *ppTemp (malloc'd)
// its path. On failure the platform's code, *phf is QV_INVALID_HFILE and *ppTemp null.
APIRET QvCreateFileBeside(PCSZ pTarget, PHFILE phf, PSZ *ppTemp);

// Gives pNew the permissions of pTarget when that exists and renames pNew over pTarget, in one
// step: a reader sees the old file or the new one, never a part. The platform's code.
APIRET QvReplaceFile(PCSZ pNew, PCSZ pTarget);

// Removes the file pPath; the platform's code.
APIRET QvRemoveFile(PCSZ pPath);

// Removes the file pPath (a new file not yet in place) when SIGINT, SIGTERM, SIGHUP or SIGPIPE
// ends the program, which then ends as the signal would have ended it; a signal the program
// ignores stays ignored. One file at a time: null, or another path, replaces the one before.
void QvRemoveOnSignal(PCSZ pPath);
