// ospath.cpp - separators, letter-case fallback for names, and the program's own path.
//
// A name is first tried as written; only a miss pays for the fallback, which lists each
// directory once and keeps the listing until the directory's modification time changes. The
// cache is shared by all threads (the print thread opens files too), so it is locked.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os/chartext.h"
#include "platform/os/os.h"

namespace {

// A directory's names by their ASCII-folded form; of names that fold alike, the first in byte
// order. A lookup is one hash probe however large the directory (document sets hold
// thousands of files in one directory).
using FoldedNames = std::unordered_map<std::string, std::string>;

struct DirListing {
  struct timespec mtime;
  ino_t inode;
  FoldedNames names;
};

constexpr std::size_t kMaxCachedDirs = 256;  // beyond this the cache starts afresh

std::mutex gCacheLock;
std::map<std::string, DirListing> gCache;

bool Exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool SameTime(const struct timespec &a, const struct timespec &b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::string Folded(std::string name) {
  for (char &c : name) c = static_cast<char>(QvFoldAscii(static_cast<unsigned char>(c)));
  return name;
}

FoldedNames ReadDirectory(const std::string &dir) {
  std::vector<std::string> names;
  DIR *d = opendir(dir.c_str());
  if (d != nullptr) {
    while (struct dirent *e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
        names.emplace_back(e->d_name);
      }
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  FoldedNames byFolded;
  byFolded.reserve(names.size());
  for (std::string &name : names) byFolded.emplace(Folded(name), std::move(name));
  return byFolded;
}

// Looks up name in directory dir without regard to ASCII case: *pMatch is the matching entry,
// or "" when none matches. False when dir is no directory (nothing can be looked up there).
bool FindInDirectory(const std::string &dir, const std::string &name, std::string *pMatch) {
  pMatch->clear();
  std::string key = dir.empty() ? "." : dir;
  struct stat st;
  if (stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  std::lock_guard<std::mutex> hold(gCacheLock);
  auto it = gCache.find(key);
  if (it == gCache.end() || !SameTime(it->second.mtime, st.st_mtim) ||
      it->second.inode != st.st_ino) {
    if (gCache.size() >= kMaxCachedDirs) gCache.clear();
    DirListing listing{st.st_mtim, st.st_ino, ReadDirectory(key)};
    it = gCache.insert_or_assign(key, std::move(listing)).first;
  }
  auto found = it->second.names.find(Folded(name));
  if (found != it->second.names.end()) *pMatch = found->second;
  return true;
}

// The name in directory dir that equals name without regard to ASCII case; "" when none.
std::string MatchInDirectory(const std::string &dir, const std::string &name) {
  std::string match;
  FindInDirectory(dir, name, &match);
  return match;
}

std::string Join(const std::string &dir, const std::string &name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::vector<std::string> Components(const std::string &path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

PSZ Duplicate(const std::string &s) { return strdup(s.c_str()); }

bool IsDotName(const std::string &part) { return part == "." || part == ".."; }

// The resolved form of path: current, with the separator path ends in kept.
PSZ Finish(std::string current, const std::string &path) {
  if (path.size() > 1 && path.back() == '/' && current.back() != '/') current += '/';
  return Duplicate(current);
}

// Walks the components of path (already with `/` only), matching each without regard to case
// when it does not exist as written.
PSZ ResolveByComponents(const std::string &path, const std::vector<std::string> &parts,
                        bool lastMayBeNew) {
  std::string current = path[0] == '/' ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string &part = parts[i];
    bool last = i + 1 == parts.size();
    std::string exact = Join(current, part);
    if (Exists(exact)) {
      current = exact;
      continue;
    }
    std::string match = IsDotName(part) ? std::string() : MatchInDirectory(current, part);
    if (!match.empty()) {
      current = Join(current, match);
    } else if (last && lastMayBeNew) {
      current = exact;
    } else {
      return nullptr;
    }
  }
  return Finish(current, path);
}

// Resolves a path that does not exist as written. The usual miss is a file looked for in a
// directory that exists as written (a search along the path file's entries): then only the
// last name is matched, without a look at each directory on the way, which the walk would
// take as written all the same.
PSZ ResolveMissing(const std::string &path, bool lastMayBeNew) {
  std::vector<std::string> parts = Components(path);
  if (parts.empty() || IsDotName(parts.back())) {
    return ResolveByComponents(path, parts, lastMayBeNew);
  }
  std::string parent = path[0] == '/' ? "/" : "";
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) parent = Join(parent, parts[i]);
  std::string match;
  if (!FindInDirectory(parent, parts.back(), &match)) {
    return ResolveByComponents(path, parts, lastMayBeNew);
  }
  if (!match.empty()) return Finish(Join(parent, match), path);
  if (lastMayBeNew) return Finish(Join(parent, parts.back()), path);
  return nullptr;
}

}  // namespace

BOOL QvIsSeparator(char c) { return c == '/' || c == '\\'; }

void QvNormalizeSeparators(PSZ path) {
  if (path == nullptr) return;
  for (char *p = path; *p != '\0'; ++p) {
    if (*p == '\\') *p = '/';
  }
}

PSZ QvResolvePath(PCSZ path, BOOL bLastMayBeNew) {
  if (path == nullptr || *path == '\0') return nullptr;
  std::string normal(path);
  std::replace(normal.begin(), normal.end(), '\\', '/');
  if (Exists(normal)) return Duplicate(normal);
  return ResolveMissing(normal, bLastMayBeNew != FALSE);
}

PSZ QvRealPath(PCSZ path) {
  PSZ pFound = QvResolvePath(path, FALSE);
  if (!pFound) return nullptr;
  PSZ pReal = realpath(pFound, nullptr);
  free(pFound);
  return pReal;
}

void QvForgetDirectoryCache() {
  std::lock_guard<std::mutex> hold(gCacheLock);
  gCache.clear();
}

PSZ QvProgramPath(PCSZ argv0) {
  if (argv0 != nullptr && *argv0 != '\0') {
    if (std::strchr(argv0, '/') != nullptr) return strdup(argv0);
    char found[PATH_MAX];
    if (DosSearchPath(SEARCH_ENVIRONMENT, "PATH", argv0, found, sizeof found) == NO_ERROR) {
      return strdup(found);
    }
  }
  char self[PATH_MAX];
  ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return nullptr;
  self[len] = '\0';
  return strdup(self);
}
