// startfail.h - why a document gives no first node, told in the message box and on stderr.
//
//   StartFailureReason   the reason a path cannot be a starting file, in a reader's words
//   ReportStartFailure   shows the message with a second line "FILE: reason", writes both
//                        lines to standard error
#pragma once

#include "platform/pm/pm.h"

inline constexpr const char *ReasonNoSuchFile = "no such file";
inline constexpr const char *ReasonFolder = "a folder, not a file";
inline constexpr const char *ReasonNotRegular = "not a regular file";
inline constexpr const char *ReasonEmpty = "the file is empty";
inline constexpr const char *ReasonNoStartLine = "no node start line";

// The reason for pPath when it is not a readable file with contents; pOtherwise when it is
// one (the file was read and something else is wrong with it).
PCSZ StartFailureReason(PCSZ pPath, PCSZ pOtherwise);

// Shows pMsg and, on a second line, pPath and pReason, in the viewer's message box owned by
// hwnd, and writes the same two lines to standard error.
void ReportStartFailure(PCSZ pMsg, PCSZ pPath, PCSZ pReason, HWND hwnd);
