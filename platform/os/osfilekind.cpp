// osfilekind.cpp - what a path names, found with stat after the letter-case lookup.
#include "platform/os/osfilekind.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/os/ospath.h"

QvFileKind QvQueryFileKind(PCSZ pPath) {
  PSZ pFound = QvResolvePath(pPath, FALSE);
  if (!pFound)
    return QVFILE_MISSING;
  struct stat st;
  const int rc = stat(pFound, &st);
  free(pFound);
  if (rc != 0)
    return QVFILE_MISSING;
  if (S_ISDIR(st.st_mode))
    return QVFILE_FOLDER;
  if (!S_ISREG(st.st_mode))
    return QVFILE_OTHER;
  return st.st_size == 0 ? QVFILE_EMPTY : QVFILE_REGULAR;
}
