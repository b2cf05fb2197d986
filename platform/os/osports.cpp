// osports.cpp - the printer and serial ports opened by name.
//
// "LPT1".."LPT4" and "COM1".."COM4" stand for devices. An environment variable named like the
// port sends its output elsewhere: to a file (each print appended to it, as a printer would
// add pages) or, when the value starts with `|`, to a command that reads it on its standard
// input. The command is split into words and started without a shell. Without a variable
// LPT1 is the system's default printer through `lp` when it is installed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/os/os.h"
#include "platform/os/osinternal.h"

namespace {

std::mutex gPipeLock;
std::map<int, pid_t> gPipeChildren;  // descriptor -> the command it feeds

// The canonical port name ("LPT1") for pszName, or "" when it is none.
const char *PortName(PCSZ pszName) {
  static const char *const kPorts[] = {"LPT1", "LPT2", "LPT3", "LPT4",
                                       "COM1", "COM2", "COM3", "COM4"};
  std::size_t len = std::strlen(pszName);
  if (len != 4) return "";
  for (const char *port : kPorts) {
    bool same = true;
    for (std::size_t i = 0; i < 4 && same; ++i) {
      same = std::toupper(static_cast<unsigned char>(pszName[i])) == port[i];
    }
    if (same) return port;
  }
  return "";
}

const char *DevicePath(const char *port) {
  static const char *const kDevices[] = {"/dev/lp0",   "/dev/lp1",   "/dev/lp2",   "/dev/lp3",
                                         "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  int index = (port[0] == 'C' ? 4 : 0) + (port[3] - '1');
  return kDevices[index];
}

APIRET OpenDevice(const char *device, int flags, int *pfd) {
  int fd = open(device, flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return QvErrnoToApiret(errno);
  *pfd = fd;
  return NO_ERROR;
}

// Starts the command with a pipe to its standard input; *pfd is the pipe's writing end.
APIRET OpenCommand(PCSZ command, bool quietStdout, int *pfd) {
  char **argv = QvSplitCommandLine(command);
  if (argv == nullptr) return ERROR_FILE_NOT_FOUND;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    QvFreeArgv(argv);
    return QvErrnoToApiret(errno);
  }
  pid_t pid = QvSpawnWithInput(argv, ends[0], quietStdout);
  QvFreeArgv(argv);
  close(ends[0]);
  if (pid <= 0) {
    close(ends[1]);
    return ERROR_FILE_NOT_FOUND;
  }
  QvRememberPipeChild(ends[1], pid);
  *pfd = ends[1];
  return NO_ERROR;
}

APIRET OpenRedirected(PCSZ target, int *pfd) {
  if (target[0] == '|') return OpenCommand(target + 1, false, pfd);
  PSZ path = QvResolvePath(target, TRUE);
  if (path == nullptr) return ERROR_PATH_NOT_FOUND;
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
  int saved = errno;
  std::free(path);
  if (fd < 0) return QvErrnoToApiret(saved);
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return ERROR_ACCESS_DENIED;
  }
  *pfd = fd;
  return NO_ERROR;
}

bool LpInstalled() {
  char found[PATH_MAX];
  return DosSearchPath(SEARCH_ENVIRONMENT, "PATH", "lp", found, sizeof found) == NO_ERROR &&
         access(found, X_OK) == 0;
}

}  // namespace

bool QvOpenPortIfNamed(PCSZ pszName, ULONG access, int *pfd, APIRET *pRc) {
  const char *port = PortName(pszName);
  if (*port == '\0') return false;
  if (access == OPEN_ACCESS_READONLY) {
    *pRc = ERROR_ACCESS_DENIED;  // ports only take output
    return true;
  }
  const char *redirect = std::getenv(port);
  if (redirect != nullptr && *redirect != '\0') {
    *pRc = OpenRedirected(redirect, pfd);
  } else if (std::strcmp(port, "LPT1") == 0 && LpInstalled()) {
    *pRc = OpenCommand("lp", true, pfd);  // lp's job number would clutter the console
  } else {
    *pRc = OpenDevice(DevicePath(port), access == OPEN_ACCESS_READWRITE ? O_RDWR : O_WRONLY, pfd);
  }
  return true;
}

BOOL QvDescribePort(PCSZ pszName, PSZ pBuf, ULONG cbBuf) {
  if (pszName == nullptr || pBuf == nullptr || cbBuf == 0) return FALSE;
  const char *port = PortName(pszName);
  if (*port == '\0') return FALSE;
  const char *redirect = std::getenv(port);
  if (redirect != nullptr && redirect[0] == '|') {
    std::snprintf(pBuf, cbBuf, "the command %s (set by %s)", redirect + 1, port);
  } else if (redirect != nullptr && *redirect != '\0') {
    std::snprintf(pBuf, cbBuf, "the file %s (set by %s)", redirect, port);
  } else if (std::strcmp(port, "LPT1") == 0 && LpInstalled()) {
    std::snprintf(pBuf, cbBuf, "the default printer (lp)");
  } else {
    std::snprintf(pBuf, cbBuf, "%s", DevicePath(port));
  }
  return TRUE;
}

void QvRememberPipeChild(int fd, pid_t pid) {
  std::lock_guard<std::mutex> hold(gPipeLock);
  gPipeChildren[fd] = pid;
}

bool QvIsPipeToChild(int fd) {
  std::lock_guard<std::mutex> hold(gPipeLock);
  return gPipeChildren.count(fd) != 0;
}

pid_t QvTakePipeChild(int fd) {
  std::lock_guard<std::mutex> hold(gPipeLock);
  auto it = gPipeChildren.find(fd);
  if (it == gPipeChildren.end()) return 0;
  pid_t pid = it->second;
  gPipeChildren.erase(it);
  return pid;
}
