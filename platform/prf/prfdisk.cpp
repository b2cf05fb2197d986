// prfdisk.cpp - opening, locking and atomically replacing profile files (POSIX).
//
// Locks are flock() locks on the open file: another open of the same file, in this process or
// another, sees it busy. After locking, the name is checked to still lead to the locked file,
// since a writer may have renamed a new file over it in between.
#include "platform/prf/prfdisk.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prf {

namespace {

constexpr int kOpenAttempts = 8;     // renames racing with an open before we give up
constexpr mode_t kNewFileMode = 0600; // a new profile is the user's own
constexpr time_t kStaleAfterSeconds = 2; // a temporary file untouched this long, and unlocked
constexpr std::size_t kTempSuffix = 7;   // ".XXXXXX" as mkostemp fills it

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the lock without waiting. Filesystems without flock support are used unlocked.
DiskResult LockNow(int fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return DiskResult::Ok;
  if (errno == EWOULDBLOCK || errno == EINTR) return DiskResult::Busy;
  if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return DiskResult::Ok;
  return DiskResult::Failed;
}

std::string DirectoryOf(const std::string &path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable; a failure here loses nothing already renamed.
void SyncDirectory(const std::string &path) {
  const int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  fsync(dir);
  close(dir);
}

bool WriteAll(int fd, const Bytes &image) {
  std::size_t done = 0;
  while (done < image.size()) {
    const ssize_t n = write(fd, image.data() + done, image.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A flushed, locked temporary file beside path holding image; returns its descriptor or -1.
int WriteTemporary(const std::string &path, const Bytes &image, mode_t mode, std::string &temp) {
  temp = path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  // Locked first, so that an opener sweeping up a killed writer's leftovers passes it by.
  const bool ok = LockNow(fd) == DiskResult::Ok && fchmod(fd, mode) == 0 && WriteAll(fd, image) &&
                  fsync(fd) == 0;
  if (!ok) {
    close(fd);
    unlink(temp.c_str());
    return -1;
  }
  return fd;
}

// One attempt at opening path: Ok, Missing, Busy, Failed, or Exists when the name moved.
DiskResult OpenOnce(const std::string &path, LockedFile &file) {
  struct stat byName {};
  if (stat(path.c_str(), &byName) != 0)
    return errno == ENOENT ? DiskResult::Missing : DiskResult::Failed;
  if (!S_ISREG(byName.st_mode)) return DiskResult::Failed; // never open a device or a FIFO

  const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  bool writable = true;
  int fd = open(path.c_str(), O_RDWR | flags);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    writable = false;
    fd = open(path.c_str(), O_RDONLY | flags);
  }
  if (fd < 0) return errno == ENOENT ? DiskResult::Exists : DiskResult::Failed;

  struct stat opened {};
  DiskResult result = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) ? LockNow(fd)
                                                                          : DiskResult::Failed;
  if (result == DiskResult::Ok) {
    struct stat now {};
    if (stat(path.c_str(), &now) != 0 || !SameFile(now, opened)) result = DiskResult::Exists;
  }
  if (result != DiskResult::Ok) {
    close(fd);
    return result;
  }
  file.fd = fd;
  file.writable = writable;
  file.mode = opened.st_mode & 07777;
  return DiskResult::Ok;
}

std::string BaseName(const std::string &path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// name is path's name, a dot and six characters, as WriteTemporary names its files.
bool IsTemporaryName(const std::string &name, const std::string &base) {
  return name.size() == base.size() + kTempSuffix && name.compare(0, base.size(), base) == 0 &&
         name[base.size()] == '.';
}

// Removes one leftover when it is ours, a plain file, unlocked and untouched for a while.
void RemoveIfStale(int dirFd, const char *name) {
  const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  const bool stale = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                     time(nullptr) - st.st_mtime >= kStaleAfterSeconds &&
                     flock(fd, LOCK_EX | LOCK_NB) == 0;
  struct stat byName {};
  if (stale && fstatat(dirFd, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, byName))
    unlinkat(dirFd, name, 0);
  close(fd);
}

} // namespace

void RemoveStaleTemporaries(const std::string &path) {
  const std::string base = BaseName(path);
  DIR *dir = opendir(DirectoryOf(path).c_str());
  if (!dir) return;
  while (const dirent *entry = readdir(dir))
    if (IsTemporaryName(entry->d_name, base)) RemoveIfStale(dirfd(dir), entry->d_name);
  closedir(dir);
}

DiskResult OpenLocked(const std::string &path, LockedFile &file) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    const DiskResult result = OpenOnce(path, file);
    if (result != DiskResult::Exists) return result;
  }
  return DiskResult::Busy;
}

DiskResult CreateLocked(const std::string &path, const Bytes &image, LockedFile &file) {
  std::string temp;
  const int fd = WriteTemporary(path, image, kNewFileMode, temp);
  if (fd < 0) return DiskResult::Failed;
  // link() fails when the name exists, so a file made meanwhile by someone else is kept.
  if (link(temp.c_str(), path.c_str()) != 0) {
    const int linkError = errno;
    if (linkError == EEXIST || rename(temp.c_str(), path.c_str()) != 0) {
      close(fd);
      unlink(temp.c_str());
      return linkError == EEXIST ? DiskResult::Exists : DiskResult::Failed;
    }
  } else {
    unlink(temp.c_str());
  }
  SyncDirectory(path);
  file.fd = fd;
  file.writable = true;
  file.mode = kNewFileMode;
  return DiskResult::Ok;
}

bool ReadAll(int fd, std::size_t limit, Bytes &out) {
  out.clear();
  unsigned char chunk[65536];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = pread(fd, chunk, sizeof chunk, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.insert(out.end(), chunk, chunk + n);
    if (out.size() > limit) return true;
    offset += n;
  }
}

bool ReplaceLocked(const std::string &path, const Bytes &image, LockedFile &file) {
  if (!file.writable) return false;
  std::string temp;
  const int fd = WriteTemporary(path, image, file.mode, temp);
  if (fd < 0) return false;
  if (rename(temp.c_str(), path.c_str()) != 0) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  SyncDirectory(path);
  close(file.fd);
  file.fd = fd;
  return true;
}

void CloseLocked(LockedFile &file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
}

} // namespace prf
