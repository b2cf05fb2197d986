// prfdisk.h - the profile file on disk: opening it locked, reading it, replacing it whole.
//
// A profile file is never written in place. A new image goes to a temporary file in the same
// directory, is flushed, and is renamed over the old name; the temporary file is locked before
// the rename, so the lock passes from the old file to the new one without a gap.
#pragma once

#include <string>
#include <sys/types.h>

#include "platform/prf/prffile.h"

namespace prf {

enum class DiskResult {
  Ok,      // the file is open and locked
  Missing, // there is no file of that name
  Exists,  // a file of that name appeared meanwhile (CreateLocked only)
  Busy,    // another open holds the file's lock
  Failed,  // anything else: not a regular file, no permission, I/O error
};

// An open profile file and the lock on it. fd is -1 when nothing is open.
struct LockedFile {
  int fd = -1;           // descriptor holding the lock
  bool writable = false; // the file may be replaced (write permission on it)
  mode_t mode = 0600;    // permission bits that a replacement keeps
};

// Opens and locks the existing file path; on Ok, file holds it (close with CloseLocked).
DiskResult OpenLocked(const std::string &path, LockedFile &file);

// Makes the file path holding image when no file of that name exists (an existing one is
// never replaced: Exists is returned then, so the caller opens that one instead).
DiskResult CreateLocked(const std::string &path, const Bytes &image, LockedFile &file);

// Reads the whole open file into out. False on an I/O error. Stops once more than limit
// bytes are read, so out.size() > limit tells the caller the file is too large.
bool ReadAll(int fd, std::size_t limit, Bytes &out);

// Replaces path by a new file holding image, keeping file.mode. On success the old descriptor
// is closed and file holds the new, locked one; on failure path and file are unchanged.
bool ReplaceLocked(const std::string &path, const Bytes &image, LockedFile &file);

// Removes the temporary files that writers of path were killed before renaming: files beside
// it named as the writers name them, the user's own, unlocked and untouched for a moment.
void RemoveStaleTemporaries(const std::string &path);

// Closes the descriptor and so releases the lock.
void CloseLocked(LockedFile &file);

} // namespace prf
