// startreason.cpp - the reason a path cannot be a starting file, from what the path names.
#include "common/startreason.h"

#include "platform/os/osfilekind.h"

PCSZ StartFailureReason(PCSZ pPath, PCSZ pOtherwise) {
  switch (QvQueryFileKind(pPath)) {
    case QVFILE_MISSING: return ReasonNoSuchFile;
    case QVFILE_FOLDER: return ReasonFolder;
    case QVFILE_OTHER: return ReasonNotRegular;
    case QVFILE_EMPTY: return ReasonEmpty;
    default: return pOtherwise;
  }
}
