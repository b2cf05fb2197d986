// oserror.cpp - the translation of POSIX errors into the system's return codes.
#include <cerrno>

#include "platform/os/os.h"
#include "platform/os/osinternal.h"

// Callers pass errno straight after the failed call, before anything else can overwrite it.
APIRET QvErrnoToApiret(int err) {
  switch (err) {
    case 0:
      return NO_ERROR;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ESPIPE:
      return ERROR_SEEK_ON_DEVICE;
    case EFBIG:
    case EOVERFLOW:
      return ERROR_FILE_TOO_LARGE;
    // Reached, for example, when OpenPath creates with O_EXCL and the name has appeared since its
    // first attempt.
    case EEXIST:
      return ERROR_OPEN_FAILED;
    // An unlisted error still becomes a failure code, so it can't pass for success.
    default:
      return ERROR_GEN_FAILURE;
  }
}
