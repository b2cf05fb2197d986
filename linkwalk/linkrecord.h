// linkrecord.h - the record of a walk's start or of a link target: a node in a directory and
// file. A link always names a node in the same directory and file as the node that holds it.
#pragma once

#include "common/linktarg.h"
#include "platform/os/ostypes.h"

// A new NEWFILE naming node pNodeName of file pFileName in directory pDirName (null counts as
// ""): malloc'd copies of the three, DeleteReq TRUE, Level 0 (free it with FreeNewFile). Null
// when memory runs out.
NEWFILE *CreateLinkRecord(PCSZ pDirName, PCSZ pFileName, PCSZ pNodeName);
