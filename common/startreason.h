// startreason.h - why a path cannot be a document's starting file, in a reader's words; the
// viewer and the console programs give the same reasons.
//
//   StartFailureReason   the reason a path cannot be a starting file
#pragma once

#include "platform/os/ostypes.h"

inline constexpr const char *ReasonNoSuchFile = "no such file";
inline constexpr const char *ReasonFolder = "a folder, not a file";
inline constexpr const char *ReasonNotRegular = "not a regular file";
inline constexpr const char *ReasonEmpty = "the file is empty";
inline constexpr const char *ReasonNoStartLine = "no node start line";
inline constexpr const char *ReasonUnreadable = "cannot be read";

// The reason for pPath when it is not a readable file with contents; pOtherwise when it is
// one (the file was read and something else is wrong with it).
PCSZ StartFailureReason(PCSZ pPath, PCSZ pOtherwise);
