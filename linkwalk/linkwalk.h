// linkwalk.h - link extraction of the tree walks: a node's text lines in their shown form and
// the link targets they hold.
//
// Print All in the viewer and qvtree both read a node's text, rewrite each line as it is shown
// and queue one link target per link, in the order the links stand in the text. A link always
// names a node in the same directory and file as the node that holds it.
#pragma once

#include "common/linktarg.h"
#include "platform/os/ostypes.h"

// A new NEWFILE naming node pNodeName of file pFileName in directory pDirName: malloc'd copies
// of the three, DeleteReq TRUE, Level 0 (free it with FreeNewFile). Null when memory runs out.
NEWFILE *CreateLinkRecord(PCSZ pDirName, PCSZ pFileName, PCSZ pNodeName);

// Rewrites pStr in place into its shown form and appends to hQueue one new NEWFILE per link:
// malloc'd copies of pDirName, pFileName and the link's name (hidden part included, cut to 255
// bytes), DeleteReq TRUE, Level 0. The records belong to the queue's owner (FreeNewFile).
// A link whose record cannot be allocated is left out.
void ExtractLinks(ULONG hQueue, PSZ pStr, PCSZ pDirName, PCSZ pFileName);

// Counts the lines of TextList (a list of malloc'd strings) up to its last non-empty one and
// runs ExtractLinks on each non-empty line among them, first to last. Returns that count.
ULONG ProcessTextList(ULONG TextList, ULONG hQueue, PCSZ pDirName, PCSZ pFileName);
