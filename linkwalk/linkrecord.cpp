// linkrecord.cpp - the record of a walk's link target.
#include "linkwalk/linkrecord.h"

#include <cstdlib>
#include <cstring>

#include "common/linktarg.h"

NEWFILE *CreateLinkRecord(PCSZ pDirName, PCSZ pFileName, PCSZ pNodeName) {
  return NewFileRecord(pDirName ? pDirName : "", pFileName ? pFileName : "", pNodeName ? pNodeName : "", TRUE);
}
