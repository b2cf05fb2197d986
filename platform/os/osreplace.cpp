// osreplace.cpp - file identity and whole-file replacement with stat, open and rename (POSIX).
#include "platform/os/osreplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/os/os.h"
#include "platform/os/osinternal.h"
#include "platform/os/ospath.h"

namespace {

constexpr std::size_t MaxBaseKept = 120;   // bytes of the target's name kept in the new name
constexpr int CreateAttempts = 100;        // names tried before giving up
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

char RemovedOnSignal[PATH_MAX];                    // the new file to remove, "" for none
volatile sig_atomic_t RemoveArmed = 0;             // RemovedOnSignal holds a name

// Removes the new file and ends the program as the signal would have (async-signal-safe).
void RemoveAndEnd(int Signal) {
  if (RemoveArmed) unlink(RemovedOnSignal);
  signal(Signal, SIG_DFL);
  raise(Signal);
}

// Sets RemoveAndEnd for the ending signals the program does not ignore, once.
void CatchEndingSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  for (int sig : EndingSignals) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction now {};
    now.sa_handler = RemoveAndEnd;
    sigemptyset(&now.sa_mask);
    sigaction(sig, &now, nullptr);
  }
}

PSZ Copy(const std::string &Text) {
  auto *pCopy = static_cast<PSZ>(std::malloc(Text.size() + 1));
  if (pCopy != nullptr) std::memcpy(pCopy, Text.c_str(), Text.size() + 1);
  return pCopy;
}

// The name as DosOpen would open it: as written when that exists, else through the letter-case
// lookup; bMayBeNew lets the last name be a new one. Empty when nothing fits.
std::string FoundName(PCSZ pPath, BOOL bMayBeNew) {
  PSZ pFound = QvResolvePath(pPath, bMayBeNew);
  std::string found = pFound ? pFound : "";
  std::free(pFound);
  return found;
}

// A name for a new file beside Target: hidden, made from its name, unique enough to be tried.
std::string NameBeside(const std::string &Target, unsigned Attempt) {
  std::size_t slash = Target.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : Target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? Target : Target.substr(slash + 1);
  if (base.size() > MaxBaseKept) base.resize(MaxBaseKept);
  char tail[64];
  std::snprintf(tail, sizeof tail, ".%ld.%lx.%u.new", static_cast<long>(getpid()),
                static_cast<unsigned long>(std::time(nullptr)), Attempt);
  return dir + "." + base + tail;
}

}  // namespace

BOOL QvQueryFileId(PCSZ pPath, QVFILEID *pId) {
  if (pPath == nullptr || *pPath == '\0') return FALSE;
  // One stat for a name as written (the walks note every file they read); the letter-case
  // lookup only when that names nothing.
  std::string written(pPath);
  std::replace(written.begin(), written.end(), '\\', '/');
  struct stat st;
  if (stat(written.c_str(), &st) != 0) {
    std::string found = errno == ENOENT ? FoundName(pPath, FALSE) : std::string();
    if (found.empty() || stat(found.c_str(), &st) != 0) return FALSE;
  }
  pId->Device = static_cast<unsigned long long>(st.st_dev);
  pId->Inode = static_cast<unsigned long long>(st.st_ino);
  return TRUE;
}

BOOL QvQueryOpenFileId(HFILE hFile, QVFILEID *pId) {
  struct stat st;
  if (pId == nullptr || fstat(static_cast<int>(hFile), &st) != 0) return FALSE;
  pId->Device = static_cast<unsigned long long>(st.st_dev);
  pId->Inode = static_cast<unsigned long long>(st.st_ino);
  return TRUE;
}

PSZ QvReplaceableFile(PCSZ pPath) {
  char port[PATH_MAX];
  if (pPath == nullptr || *pPath == '\0' || QvDescribePort(pPath, port, sizeof port)) return nullptr;
  std::string found = FoundName(pPath, TRUE);
  if (found.empty() || found.back() == '/') return nullptr;
  struct stat st;
  if (stat(found.c_str(), &st) != 0) return errno == ENOENT ? Copy(found) : nullptr;
  if (!S_ISREG(st.st_mode)) return nullptr;
  char real[PATH_MAX];
  return realpath(found.c_str(), real) ? Copy(real) : nullptr;
}

APIRET QvCreateFileBeside(PCSZ pTarget, PHFILE phf, PSZ *ppTemp) {
  *phf = QV_INVALID_HFILE;
  *ppTemp = nullptr;
  for (unsigned attempt = 0; attempt < CreateAttempts; ++attempt) {
    std::string name = NameBeside(pTarget, attempt);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return QvErrnoToApiret(errno);
    *ppTemp = Copy(name);
    if (*ppTemp == nullptr) {
      close(fd);
      unlink(name.c_str());
      return ERROR_NOT_ENOUGH_MEMORY;
    }
    *phf = static_cast<HFILE>(fd);
    return NO_ERROR;
  }
  return ERROR_OPEN_FAILED;
}

APIRET QvReplaceFile(PCSZ pNew, PCSZ pTarget) {
  struct stat st;
  if (stat(pTarget, &st) == 0 && chmod(pNew, st.st_mode & 07777) != 0) return QvErrnoToApiret(errno);
  if (rename(pNew, pTarget) != 0) return QvErrnoToApiret(errno);
  return NO_ERROR;
}

APIRET QvRemoveFile(PCSZ pPath) {
  return unlink(pPath) == 0 ? NO_ERROR : QvErrnoToApiret(errno);
}

void QvRemoveOnSignal(PCSZ pPath) {
  RemoveArmed = 0;
  if (pPath == nullptr || std::strlen(pPath) >= sizeof RemovedOnSignal) return;
  std::memcpy(RemovedOnSignal, pPath, std::strlen(pPath) + 1);
  CatchEndingSignals();
  RemoveArmed = 1;
}
