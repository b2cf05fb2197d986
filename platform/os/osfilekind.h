// osfilekind.h - what a path names, as a reader would be told why a file cannot be read.
//
//   QvQueryFileKind   missing, a folder, not a regular file, an empty file or a regular one
#pragma once

#include "platform/os/ostypes.h"

enum QvFileKind {
  QVFILE_MISSING,  // nothing of that name (letter case ignored, as files are opened)
  QVFILE_FOLDER,   // a directory
  QVFILE_OTHER,    // a device, pipe or socket
  QVFILE_EMPTY,    // a regular file of 0 bytes
  QVFILE_REGULAR,  // a regular file with contents
};

// The kind of what pPath names; links are followed. A null or empty path is missing.
QvFileKind QvQueryFileKind(PCSZ pPath);
