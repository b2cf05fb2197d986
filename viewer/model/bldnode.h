// bldnode.h - the node builder: from a reader just after a node's start line to a finished
// node posted to the window, with every message its tags ask for.
//
// The builder never touches the window: what it produces is queued and posted in one go at
// the end, in the order of the tag lines, UM_NEWNODE last.
#pragma once

#include "common/filebuff.h"
#include "platform/pm/pm.h"
#include "viewer/model/nodeobj.h"
#include "viewer/model/shownfile.h"

// One message waiting to be posted.
struct QueueMsg {
  USHORT WindowMsg;  // the message number
  PSZ pData1;        // mp1: a new string the receiver owns, or null
  PVOID pData2;      // mp2: an object that passes to the receiver, or null
};
using PQUEUEMSG = QueueMsg *;


// Builds the node LinkStr from pFBI (just after its start line; the caller keeps and closes
// it). pDir is the directory the node's file was found in. Returns the node, already posted
// in UM_NEWNODE but not yet tied to its directory and file, or null when no node results
// (refused, unfinished, empty, a ;file() node, or its post failed).
NODEOBJECT *BldNode(HMQ hmq, HWND hwnd, PCSZ pDir, PCSZ LinkStr, PFILEBUFFERINFO pFBI);

// Appends a message; pData1 (when not null) is stored as a new copy from its first non-blank
// character on. Out of memory: the message is dropped and what pData2 carries is freed.
void QueueUp(ULONG Queue, PCSZ pData1, PVOID pData2, USHORT WindowMsg);

// Posts the queued messages to hwnd in order and empties the queue. A message that cannot be
// posted is dropped with what it carries. FALSE when a UM_NEWNODE could not be posted (its
// node has then been freed), TRUE otherwise.
BOOL PostQueue(ULONG Queue, HMQ hmq, HWND hwnd);

// Frees the queued messages with what they carry, without posting them.
void DiscardQueue(ULONG Queue);

// Turns the text list (strings, consumed) into the node's line array, with its links and
// highlights unless it is a SHOWFILE_NODE; trailing empty lines shrink to one.
void TextListToArray(ULONG list, NODEOBJECT *pNodeObj);

// Appends the lines of the file pShowLine names (a directory part is optional; without one
// the search path is used) to hText. 0 on success; 1 when the file is not found (shown, with
// the title word "Not Found", as is a name too long for its buffers) or cannot be read.
USHORT ShowFunc(ULONG hText, PCSZ pShowLine, HWND hwnd);

// ShowFunc takes the file's first part only, as LoadShownFile bounds it (shownfile.h). A file
// outside the document's folders is read only when the reader allows it (consent.h).
