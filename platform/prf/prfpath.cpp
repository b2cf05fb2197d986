// prfpath.cpp - where the settings profile lives: along DPATH, or in the user's configuration
// directory when DPATH is not set.
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/os/ospath.h"
#include "platform/prf/prf.h"

namespace {

constexpr mode_t kConfigDirMode = 0700; // a new configuration directory is the user's own

bool IsRegularFile(const std::string &path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file name in dir, matched as written or else without regard to case; empty if none.
std::string FindInDirectory(const std::string &dir, const char *name) {
  std::string found;
  if (PSZ resolved = QvResolvePath((dir + "/" + name).c_str(), FALSE)) {
    if (IsRegularFile(resolved)) found = resolved;
    std::free(resolved);
  }
  return found;
}

// The first directory of a ':'-separated list that holds name; empty if none does.
std::string SearchList(const char *list, const char *name) {
  std::string dirs(list);
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!dir.empty()) {
      std::string found = FindInDirectory(dir, name);
      if (!found.empty()) return found;
    }
    start = end + 1;
  }
  return {};
}

// Makes dir and its missing parents; true when it exists as a directory afterwards.
bool MakeDirectories(const std::string &dir) {
  for (std::size_t slash = dir.find('/', 1); ; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    mkdir(part.c_str(), kConfigDirMode); // an existing directory is fine
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// $XDG_CONFIG_HOME/quorvane, else $HOME/.config/quorvane; empty when neither is usable.
std::string ConfigDirectory() {
  const char *xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quorvane";
  const char *home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/quorvane";
  return {};
}

std::string LocateProfile(const char *name) {
  if (const char *dpath = std::getenv("DPATH")) {
    std::string found = SearchList(dpath, name);
    return found.empty() ? std::string(name) : found;
  }
  const std::string dir = ConfigDirectory();
  if (dir.empty() || !MakeDirectories(dir)) return name;
  std::string found = FindInDirectory(dir, name);
  return found.empty() ? dir + "/" + name : found;
}

// $XDG_STATE_HOME/quorvane, else $HOME/.local/state/quorvane; empty when neither is usable.
std::string StateDirectory() {
  const char *xdg = std::getenv("XDG_STATE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quorvane";
  const char *home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/quorvane";
  return {};
}

// pszFileName in dir (made when missing), written into pszPath; nonzero when it cannot be.
APIRET LocateInDirectory(const std::string &dir, PCSZ pszFileName, PSZ pszPath, ULONG cbPath) {
  if (pszFileName == nullptr || pszFileName[0] == '\0' || pszPath == nullptr || cbPath == 0)
    return 1;
  pszPath[0] = '\0';
  if (dir.empty() || !MakeDirectories(dir)) return 1;
  const std::string path = dir + "/" + pszFileName;
  if (path.size() >= cbPath) return 1;
  std::memcpy(pszPath, path.c_str(), path.size() + 1);
  return 0;
}

} // namespace

APIRET PrfLocateStateFile(PCSZ pszFileName, PSZ pszPath, ULONG cbPath) {
  return LocateInDirectory(StateDirectory(), pszFileName, pszPath, cbPath);
}

APIRET PrfLocateConfigFile(PCSZ pszFileName, PSZ pszPath, ULONG cbPath) {
  return LocateInDirectory(ConfigDirectory(), pszFileName, pszPath, cbPath);
}

APIRET PrfLocateProfile(PCSZ pszFileName, PSZ pszPath, ULONG cbPath) {
  if (pszFileName == nullptr || pszFileName[0] == '\0' || pszPath == nullptr || cbPath == 0)
    return 1;
  const std::string path = LocateProfile(pszFileName);
  if (path.size() >= cbPath) {
    pszPath[0] = '\0';
    return 1;
  }
  std::memcpy(pszPath, path.c_str(), path.size() + 1);
  return 0;
}
