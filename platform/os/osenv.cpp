// osenv.cpp - current directory, environment variables and the search along a path list.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/os.h"
#include "platform/os/osinternal.h"

namespace {

// Copies text with its NUL into pBuf of cbBuf bytes.
APIRET CopyOut(const std::string &text, PSZ pBuf, ULONG cbBuf) {
  // The + 1 counts the NUL, so "home/a" needs cbBuf of at least 7; a buffer that is too small is
  // left untouched.
  if (pBuf == nullptr || text.size() + 1 > cbBuf) return ERROR_BUFFER_OVERFLOW;
  std::memcpy(pBuf, text.c_str(), text.size() + 1);
  return NO_ERROR;
}

std::string CurrentDirectory() {
  std::string cwd(PATH_MAX, '\0');
  // ERANGE means that the path did not fit, so the buffer doubles and the call is repeated; any
  // other error gives "".
  while (getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return {};
    cwd.resize(cwd.size() * 2);
  }
  // Cuts off the unused NULs, which size() and later appends would otherwise count as part of the
  // path.
  cwd.resize(std::strlen(cwd.c_str()));
  return cwd;
}

// The path of an existing non-directory file at dir/name (letter case matched), or "". An
// empty dir is the current directory, and the path found there is made absolute.
std::string FileIn(std::string dir, PCSZ name) {
  // A name starting with a separator leaves dir empty and is looked up just as it stands.
  if (dir.empty() && *name != '/' && *name != '\\') dir = CurrentDirectory();
  std::string candidate = dir.empty() ? std::string(name) : dir + (dir.back() == '/' ? "" : "/") + name;
  PSZ resolved = QvResolvePath(candidate.c_str(), FALSE);
  if (resolved == nullptr) return {};
  std::string result(resolved);
  std::free(resolved);
  struct stat st;
  // The stat follows links, so a link whose target is gone counts as not found even though its
  // name was resolved.
  if (stat(result.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return {};
  return result;
}

// The first match of name along the `:`-separated list; an empty entry is the current
// directory.
std::string SearchList(PCSZ list, PCSZ name) {
  std::string entries(list);
  std::size_t start = 0;
  // With <= an empty entry at the end still counts: for "a:" the second round starts at 2, equal
  // to the size, and searches the current directory. An empty list does so once.
  while (start <= entries.size()) {
    std::size_t colon = entries.find(':', start);
    if (colon == std::string::npos) colon = entries.size();
    std::string found = FileIn(entries.substr(start, colon - start), name);
    if (!found.empty()) return found;
    start = colon + 1;
  }
  return {};
}

}  // namespace

APIRET DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical) {
  if (pdisknum == nullptr) return ERROR_INVALID_PARAMETER;
  *pdisknum = 0;
  if (plogical != nullptr) *plogical = 0;
  return NO_ERROR;
}

APIRET DosQueryCurrentDir(ULONG disknum, PSZ pBuf, PULONG pcbBuf) {
  if (pcbBuf == nullptr) return ERROR_INVALID_PARAMETER;
  std::string cwd = CurrentDirectory();
  if (cwd.empty()) return QvErrnoToApiret(errno);
  // The result carries no leading slash: "/home/a" gives "home/a", and the root gives "".
  std::string relative = cwd.substr(cwd.find_first_not_of('/') == std::string::npos
                                        ? cwd.size()
                                        : cwd.find_first_not_of('/'));
  // On overflow *pcbBuf receives the size needed, NUL included, so a caller may pass a null pBuf
  // to ask for it.
  if (relative.size() + 1 > *pcbBuf || pBuf == nullptr) {
    *pcbBuf = static_cast<ULONG>(relative.size() + 1);
    return ERROR_BUFFER_OVERFLOW;
  }
  return CopyOut(relative, pBuf, *pcbBuf);
}

// On success *ppszValue points into the environment itself, so the caller must not free it, and a
// later change to the variable may invalidate it.
APIRET DosScanEnv(PCSZ pszName, PCSZ *ppszValue) {
  if (pszName == nullptr || ppszValue == nullptr) return ERROR_INVALID_PARAMETER;
  const char *value = std::getenv(pszName);
  if (value == nullptr) return ERROR_ENVVAR_NOT_FOUND;
  *ppszValue = value;
  return NO_ERROR;
}

APIRET DosSearchPath(ULONG flags, PCSZ pszPathOrName, PCSZ pszFilename, PSZ pBuf, ULONG cbBuf) {
  if (pszFilename == nullptr || *pszFilename == '\0' || pBuf == nullptr || cbBuf == 0) {
    return ERROR_INVALID_PARAMETER;
  }
  // From here on, a failed search leaves an empty string in the caller's buffer.
  pBuf[0] = '\0';
  std::string found;
  if (*pszFilename == '/' || *pszFilename == '\\') {
    found = FileIn("", pszFilename);
  } else {
    if (flags & SEARCH_CUR_DIRECTORY) found = FileIn("", pszFilename);
    PCSZ list = pszPathOrName;
    // With SEARCH_ENVIRONMENT the argument names a variable holding the list; an unset one gives
    // null and no list is searched.
    if ((flags & SEARCH_ENVIRONMENT) && pszPathOrName != nullptr) list = std::getenv(pszPathOrName);
    if (found.empty() && list != nullptr) found = SearchList(list, pszFilename);
  }
  if (found.empty()) return ERROR_FILE_NOT_FOUND;
  return CopyOut(found, pBuf, cbBuf);
}
