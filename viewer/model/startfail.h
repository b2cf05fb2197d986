// startfail.h - why a document gives no first node, told in the message box and on stderr.
//
//   (StartFailureReason, the reason in a reader's words, is common/startreason.h)
//   ReportStartFailure   shows the message with a second line "FILE: reason", writes both
//                        lines to standard error
#pragma once

#include "common/startreason.h"
#include "platform/pm/pm.h"

// Shows pMsg and, on a second line, pPath and pReason, in the viewer's message box owned by
// hwnd, and writes the same two lines to standard error.
void ReportStartFailure(PCSZ pMsg, PCSZ pPath, PCSZ pReason, HWND hwnd);
