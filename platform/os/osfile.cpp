// osfile.cpp - opening, reading, writing, positioning and closing files.
//
// Every descriptor is opened close-on-exec, so programs started by documents inherit none.
// Opens use O_NONBLOCK so that a named pipe or a device without a reader never blocks the
// caller; one fstat after the open refuses what a reader must not read and makes the
// descriptor blocking again wherever the flag means something.
//
// Opening is the cost of every file the programs read (a document set holds thousands), so a
// name is tried as written with one open(); only a name missing as written pays for the
// letter-case fallback of ospath.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/os/os.h"
#include "platform/os/osinternal.h"
#include "platform/os/ospath.h"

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

bool ClearNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

bool IsRegularFile(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

ssize_t ReadRetryingSignals(int fd, void *buffer, std::size_t count) {
  ssize_t n;
  do {
    n = read(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  return n;
}

// Refuses what a text reader must not open (a directory, a named pipe, a socket) and makes
// the descriptor blocking again. A regular file opened for reading keeps O_NONBLOCK, which has
// no effect there (DosRead clears it should a file system ever answer EAGAIN).
// *pSeen (may be null) gets what the fstat saw.
APIRET SettleDescriptor(int fd, bool reading, struct stat *pSeen) {
  struct stat st;
  if (fstat(fd, &st) != 0) return QvErrnoToApiret(errno);
  if (pSeen != nullptr) *pSeen = st;
  if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (reading && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (reading && S_ISREG(st.st_mode)) return NO_ERROR;
  return ClearNonBlocking(fd) ? NO_ERROR : QvErrnoToApiret(errno);
}

void FillStamp(const struct stat &st, FILESTAMP *pStamp) {
  pStamp->Size = static_cast<std::uint64_t>(st.st_size);
  pStamp->ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// DosQueryHType's kind of what st describes.
ULONG KindOf(const struct stat &st) {
  return S_ISREG(st.st_mode) ? HANDTYPE_FILE
         : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? HANDTYPE_DEVICE
                                                       : HANDTYPE_PIPE;
}

bool IsMissing(int err) { return err == ENOENT || err == ENOTDIR; }

// One attempt to open a concrete path as the open flags say.
struct OpenAttempt {
  int fd = -1;
  ULONG action = FILE_EXISTED;
  bool missing = false;  // the path names nothing
  bool pathMissing = false;  // ... because a directory on its way is no directory
};

void NoteMissing(int err, OpenAttempt *a) {
  a->missing = true;
  a->pathMissing = err == ENOTDIR;
}

// Opens path when it exists, the way its open action says (the file kept or emptied); notes
// in *a that it does not exist, leaving the decision to create it to the caller. The actions
// that refuse an existing file only look at it: nothing is opened to find out.
APIRET OpenIfExists(PCSZ path, ULONG fsOpenFlags, ULONG access, int baseFlags, OpenAttempt *a) {
  ULONG ifExists = fsOpenFlags & 0x0F;
  bool replace = ifExists == OPEN_ACTION_REPLACE_IF_EXISTS && access != OPEN_ACCESS_READONLY;
  if (ifExists == OPEN_ACTION_OPEN_IF_EXISTS || replace) {
    int fd = open(path, baseFlags | (replace ? O_TRUNC : 0));
    if (fd >= 0) {
      a->fd = fd;
      a->action = replace ? FILE_TRUNCATED : FILE_EXISTED;
      return NO_ERROR;
    }
    if (!IsMissing(errno)) return QvErrnoToApiret(errno);
    NoteMissing(errno, a);
    return NO_ERROR;
  }
  struct stat st;
  if (stat(path, &st) == 0) {
    return ifExists == OPEN_ACTION_FAIL_IF_EXISTS ? ERROR_OPEN_FAILED : ERROR_INVALID_PARAMETER;
  }
  if (!IsMissing(errno)) return QvErrnoToApiret(errno);
  NoteMissing(errno, a);
  return NO_ERROR;
}

// Opens path and, when it is missing and bCreate is set, creates it.
APIRET OpenPath(PCSZ path, ULONG fsOpenFlags, ULONG access, bool bCreate, OpenAttempt *a) {
  const int baseFlags = AccessFlags(access) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  APIRET rc = OpenIfExists(path, fsOpenFlags, access, baseFlags, a);
  if (rc != NO_ERROR || !a->missing || !bCreate) return rc;
  int fd = open(path, baseFlags | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return QvErrnoToApiret(errno);
  *a = OpenAttempt();
  a->fd = fd;
  a->action = FILE_CREATED;
  return NO_ERROR;
}

// Checks and sizes a freshly opened descriptor; closes it on failure. *pSeen (may be null)
// gets what its fstat saw.
APIRET FinishOpen(const OpenAttempt &a, ULONG access, ULONG cbFile, struct stat *pSeen) {
  APIRET rc = SettleDescriptor(a.fd, access == OPEN_ACCESS_READONLY, pSeen);
  if (rc == NO_ERROR && a.action != FILE_EXISTED && cbFile > 0 && ftruncate(a.fd, cbFile) != 0) {
    rc = QvErrnoToApiret(errno);
  }
  if (rc != NO_ERROR) close(a.fd);
  return rc;
}

// Opens a file name (not a port): as written first, through the letter-case fallback when
// that names nothing. A new file is created only after the fallback has found no other
// spelling of it, so OUT\REPORT.TXT replaces out/report.txt rather than making a twin.
APIRET OpenByName(PCSZ pszFileName, ULONG fsOpenFlags, ULONG access, ULONG cbFile, int *pfd,
                  ULONG *pulAction, struct stat *pSeen = nullptr) {
  if (*pszFileName == '\0') return ERROR_FILE_NOT_FOUND;
  bool mayCreate = (fsOpenFlags & OPEN_ACTION_CREATE_IF_NEW) != 0;
  std::string written(pszFileName);
  std::replace(written.begin(), written.end(), '\\', '/');
  OpenAttempt a;
  APIRET rc = OpenPath(written.c_str(), fsOpenFlags, access, false, &a);
  if (rc != NO_ERROR) return rc;
  if (a.missing) {
    PSZ path = QvResolvePath(written.c_str(), mayCreate ? TRUE : FALSE);
    if (path == nullptr) return mayCreate ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    a = OpenAttempt();
    rc = OpenPath(path, fsOpenFlags, access, mayCreate, &a);
    std::free(path);
    if (rc != NO_ERROR) return rc;
    if (a.missing) return a.pathMissing ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
  }
  rc = FinishOpen(a, access, cbFile, pSeen);
  if (rc != NO_ERROR) return rc;
  *pfd = a.fd;
  *pulAction = a.action;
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

// DosOpen's work; *pSeen (may be null) gets what the open's fstat saw.
APIRET OpenFile(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG fsOpenFlags,
                ULONG fsOpenMode, struct stat *pSeen) {
  if (phf != nullptr) *phf = QV_INVALID_HFILE;
  ULONG access = fsOpenMode & 0x07;
  if (pszFileName == nullptr || phf == nullptr || access > OPEN_ACCESS_READWRITE) {
    return ERROR_INVALID_PARAMETER;
  }
  int fd = -1;
  ULONG action = FILE_EXISTED;
  APIRET rc;
  if (QvOpenPortIfNamed(pszFileName, access, &fd, &rc)) {
    if (rc == NO_ERROR && pSeen != nullptr && fstat(fd, pSeen) != 0) {
      rc = QvErrnoToApiret(errno);
      close(fd);
    }
  } else {
    rc = OpenByName(pszFileName, fsOpenFlags, access, cbFile, &fd, &action, pSeen);
  }
  if (rc != NO_ERROR) return rc;
  *phf = static_cast<HFILE>(fd);
  if (pulAction != nullptr) *pulAction = action;
  return NO_ERROR;
}

}  // namespace

APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG /*ulAttribute*/,
               ULONG fsOpenFlags, ULONG fsOpenMode, PVOID /*peaop2*/) {
  return OpenFile(pszFileName, phf, pulAction, cbFile, fsOpenFlags, fsOpenMode, nullptr);
}

APIRET QvOpenForReading(PCSZ pszFileName, PHFILE phf, QVOPENEDFILE *pSeen) {
  if (pSeen == nullptr) return ERROR_INVALID_PARAMETER;
  struct stat st = {};
  const APIRET rc = OpenFile(pszFileName, phf, nullptr, 0,
                             OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                             OPEN_ACCESS_READONLY, &st);
  if (rc != NO_ERROR) return rc;
  pSeen->Type = KindOf(st);
  FillStamp(st, &pSeen->Stamp);
  pSeen->Device = static_cast<std::uint64_t>(st.st_dev);
  pSeen->Inode = static_cast<std::uint64_t>(st.st_ino);
  return NO_ERROR;
}

APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
  if (pcbActual != nullptr) *pcbActual = 0;
  if (pBuffer == nullptr && cbRead > 0) return ERROR_INVALID_PARAMETER;
  int fd = static_cast<int>(hFile);
  ssize_t n = ReadRetryingSignals(fd, pBuffer, cbRead);
  // Regular files are opened without blocking, which should not matter to them; should a
  // file system answer EAGAIN all the same, the file is read blocking.
  if (n < 0 && errno == EAGAIN && IsRegularFile(fd) && ClearNonBlocking(fd)) {
    n = ReadRetryingSignals(fd, pBuffer, cbRead);
  }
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

APIRET QvLockForWriting(HFILE hFile) {
  const int fd = static_cast<int>(hFile);
  struct stat st = {};
  if (fstat(fd, &st) != 0) return ERROR_INVALID_HANDLE;
  if (!S_ISREG(st.st_mode)) return NO_ERROR;
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return NO_ERROR;
  return errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : QvErrnoToApiret(errno);
}

namespace {

// Cuts a regular file at 0, or at its position when bHere; other kinds are left as they are.
APIRET CutRegularFile(HFILE hFile, bool bHere) {
  const int fd = static_cast<int>(hFile);
  struct stat st = {};
  if (fstat(fd, &st) != 0) return ERROR_INVALID_HANDLE;
  if (!S_ISREG(st.st_mode)) return NO_ERROR;
  // A file opened for appending (a port sent to a file) keeps all it holds: its position
  // says nothing about where this writer's output ends.
  if (bHere && (fcntl(fd, F_GETFL) & O_APPEND) != 0) return NO_ERROR;
  const off_t At = bHere ? lseek(fd, 0, SEEK_CUR) : 0;
  if (At < 0) return QvErrnoToApiret(errno);
  if (bHere && At >= st.st_size) return NO_ERROR;  // nothing lies beyond
  return ftruncate(fd, At) == 0 ? NO_ERROR : QvErrnoToApiret(errno);
}

}  // namespace

APIRET QvEmptyFile(HFILE hFile) { return CutRegularFile(hFile, false); }

APIRET QvCutFileHere(HFILE hFile) { return CutRegularFile(hFile, true); }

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

APIRET DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr) {
  struct stat st;
  if (pType == nullptr) return ERROR_INVALID_PARAMETER;
  if (fstat(static_cast<int>(hFile), &st) != 0) return ERROR_INVALID_HANDLE;
  *pType = KindOf(st);
  if (pAttr != nullptr) *pAttr = 0;
  return NO_ERROR;
}

APIRET QvQueryFileStamp(HFILE hFile, FILESTAMP *pStamp) {
  struct stat st;
  if (pStamp == nullptr) return ERROR_INVALID_PARAMETER;
  if (fstat(static_cast<int>(hFile), &st) != 0) return ERROR_INVALID_HANDLE;
  FillStamp(st, pStamp);
  return NO_ERROR;
}

APIRET QvQueryPathStamp(PCSZ pszFileName, FILESTAMP *pStamp) {
  if (pszFileName == nullptr || pStamp == nullptr) return ERROR_INVALID_PARAMETER;
  std::string path(pszFileName);
  QvNormalizeSeparators(path.data());
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    PSZ pResolved = QvResolvePath(pszFileName, FALSE);
    const bool found = pResolved != nullptr && stat(pResolved, &st) == 0;
    std::free(pResolved);
    if (!found) return ERROR_FILE_NOT_FOUND;
  }
  FillStamp(st, pStamp);
  return NO_ERROR;
}
