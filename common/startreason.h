// startreason.h - why a path cannot be a document's starting file, in a reader's words; the
// viewer and the console programs give the same reasons.
//
//   StartFailureReason   the reason a path cannot be a starting file
#pragma once

#include "platform/os/ostypes.h"

// Arrays, not pointers to literals: each is one object in the whole program, so that a caller
// may tell a reason by its address (copies of a literal need not share one).
inline constexpr char ReasonNoSuchFile[] = "no such file";
inline constexpr char ReasonFolder[] = "a folder, not a file";
inline constexpr char ReasonNotRegular[] = "not a regular file";
inline constexpr char ReasonEmpty[] = "the file is empty";
inline constexpr char ReasonNoStartLine[] = "no node start line";
inline constexpr char ReasonUnreadable[] = "cannot be read";

// The reason for pPath when it is not a readable file with contents; pOtherwise when it is
// one (the file was read and something else is wrong with it).
PCSZ StartFailureReason(PCSZ pPath, PCSZ pOtherwise);
