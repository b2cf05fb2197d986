// osfile.cpp - opening, reading, writing, positioning and closing files.
//
// Every descriptor is opened close-on-exec, so programs started by documents inherit none.
// Opens first use O_NONBLOCK so that a named pipe or a device without a reader never blocks
// the caller; regular files are unaffected and the flag is cleared once the file is known.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/os/os.h"
#include "platform/os/osinternal.h"

namespace {

int AccessFlags(ULONG access) {
  switch (access) {
    case OPEN_ACCESS_WRITEONLY:
      return O_WRONLY;
    case OPEN_ACCESS_READWRITE:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

// Refuses what a text reader must not open (a directory, a named pipe, a socket) and makes
// the descriptor blocking again.
APIRET SettleDescriptor(int fd, bool reading) {
  struct stat st;
  if (fstat(fd, &st) != 0) return QvErrnoToApiret(errno);
  if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (reading && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return ERROR_ACCESS_DENIED;
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) return QvErrnoToApiret(errno);
  return NO_ERROR;
}

// Opens the resolved path as the open flags say; *pulAction tells what was done.
APIRET OpenResolved(PCSZ path, ULONG fsOpenFlags, ULONG access, ULONG cbFile, int *pfd,
                    ULONG *pulAction) {
  struct stat st;
  bool exists = stat(path, &st) == 0;
  int flags = AccessFlags(access) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  ULONG action;
  if (exists) {
    ULONG ifExists = fsOpenFlags & 0x0F;
    if (ifExists == OPEN_ACTION_OPEN_IF_EXISTS) {
      action = FILE_EXISTED;
    } else if (ifExists == OPEN_ACTION_REPLACE_IF_EXISTS && access != OPEN_ACCESS_READONLY) {
      flags |= O_TRUNC;
      action = FILE_TRUNCATED;
    } else {
      return ifExists == OPEN_ACTION_FAIL_IF_EXISTS ? ERROR_OPEN_FAILED : ERROR_INVALID_PARAMETER;
    }
  } else {
    if (!(fsOpenFlags & OPEN_ACTION_CREATE_IF_NEW)) {
      return errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    }
    flags |= O_CREAT | O_EXCL;
    action = FILE_CREATED;
  }
  int fd = open(path, flags, 0666);
  if (fd < 0) return QvErrnoToApiret(errno);
  APIRET rc = SettleDescriptor(fd, access == OPEN_ACCESS_READONLY);
  if (rc == NO_ERROR && action != FILE_EXISTED && cbFile > 0 && ftruncate(fd, cbFile) != 0) {
    rc = QvErrnoToApiret(errno);
  }
  if (rc != NO_ERROR) {
    close(fd);
    return rc;
  }
  *pfd = fd;
  *pulAction = action;
  return NO_ERROR;
}

// write() to a pipe whose reader has gone raises SIGPIPE, which would end the process; it is
// blocked for the call and a pending one is taken back, so the caller just sees an error.
ssize_t WriteWithoutSigpipe(int fd, const void *buffer, std::size_t count) {
  sigset_t pipeOnly, old;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  ssize_t n;
  do {
    n = write(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  int saved = errno;
  if (n < 0 && saved == EPIPE) {
    struct timespec none = {0, 0};
    sigtimedwait(&pipeOnly, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return n;
}

}  // namespace

APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PVOID peaop2) {
  if (phf != nullptr) *phf = QV_INVALID_HFILE;
  ULONG access = fsOpenMode & 0x07;
  if (pszFileName == nullptr || phf == nullptr || access > OPEN_ACCESS_READWRITE) {
    return ERROR_INVALID_PARAMETER;
  }
  int fd = -1;
  ULONG action = FILE_EXISTED;
  APIRET rc;
  if (!QvOpenPortIfNamed(pszFileName, access, &fd, &rc)) {
    bool mayCreate = (fsOpenFlags & OPEN_ACTION_CREATE_IF_NEW) != 0;
    PSZ path = QvResolvePath(pszFileName, mayCreate ? TRUE : FALSE);
    if (path == nullptr) {
      return *pszFileName == '\0' || !mayCreate ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    rc = OpenResolved(path, fsOpenFlags, access, cbFile, &fd, &action);
    std::free(path);
  }
  if (rc != NO_ERROR) return rc;
  *phf = static_cast<HFILE>(fd);
  if (pulAction != nullptr) *pulAction = action;
  return NO_ERROR;
}

APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
  if (pcbActual != nullptr) *pcbActual = 0;
  if (pBuffer == nullptr && cbRead > 0) return ERROR_INVALID_PARAMETER;
  ssize_t n;
  do {
    n = read(static_cast<int>(hFile), pBuffer, cbRead);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return QvErrnoToApiret(errno);
  if (pcbActual != nullptr) *pcbActual = static_cast<ULONG>(n);
  return NO_ERROR;
}

APIRET DosWrite(HFILE hFile, const void *pBuffer, ULONG cbWrite, PULONG pcbActual) {
  if (pcbActual != nullptr) *pcbActual = 0;
  if (pBuffer == nullptr && cbWrite > 0) return ERROR_INVALID_PARAMETER;
  int fd = static_cast<int>(hFile);
  ULONG done = 0;
  while (done < cbWrite) {  // a pipe or device may take less than asked
    const char *from = static_cast<const char *>(pBuffer) + done;
    ssize_t n;
    if (QvIsPipeToChild(fd)) {
      n = WriteWithoutSigpipe(fd, from, cbWrite - done);
    } else {
      do {
        n = write(fd, from, cbWrite - done);
      } while (n < 0 && errno == EINTR);
    }
    if (n < 0) {
      if (pcbActual != nullptr) *pcbActual = done;
      return errno == EPIPE ? ERROR_GEN_FAILURE : QvErrnoToApiret(errno);
    }
    if (n == 0) break;
    done += static_cast<ULONG>(n);
  }
  if (pcbActual != nullptr) *pcbActual = done;
  return NO_ERROR;
}

APIRET DosSetFilePtr(HFILE hFile, LONG ib, ULONG ulMethod, PULONG pibActual) {
  int whence = ulMethod == FILE_BEGIN ? SEEK_SET : ulMethod == FILE_CURRENT ? SEEK_CUR
             : ulMethod == FILE_END   ? SEEK_END : -1;
  if (whence < 0) return ERROR_INVALID_PARAMETER;
  off_t position = lseek(static_cast<int>(hFile), ib, whence);
  if (position < 0) return QvErrnoToApiret(errno);
  if (position > static_cast<off_t>(0xFFFFFFFFu)) return ERROR_FILE_TOO_LARGE;
  if (pibActual != nullptr) *pibActual = static_cast<ULONG>(position);
  return NO_ERROR;
}

APIRET DosClose(HFILE hFile) {
  int fd = static_cast<int>(hFile);
  pid_t child = QvTakePipeChild(fd);
  int rc = close(fd);
  int saved = errno;
  if (child > 0) QvWaitChild(child);  // the command has its input's end and finishes
  return rc == 0 ? NO_ERROR : QvErrnoToApiret(saved);
}
