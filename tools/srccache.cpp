// srccache.cpp - located and read source files, with an index of their start lines.
#include "tools/srccache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/locfile.h"
#include "common/scanner.h"
#include "common/startlines.h"
#include "common/qvpath.h"
#include "platform/os/chartext.h"
#include "tools/toolshared.h"

struct CACHEDFILE {
  SOURCETEXT *pLines = nullptr;                       // owned
  const STARTLINEINDEX *pStarts = nullptr;            // its start lines; the cache owns them
  std::list<std::string>::iterator Place;             // in SOURCECACHE::Order

  CACHEDFILE() = default;
  CACHEDFILE(const CACHEDFILE &) = delete;
  CACHEDFILE &operator=(const CACHEDFILE &) = delete;
  ~CACHEDFILE() { FreeSourceText(pLines); }

  // The memory the file's lines take (a text read into a dropped file's memory may have more
  // room than it uses).
  std::size_t Bytes() const {
    return pLines->TextRoom + std::size_t{pLines->LineRoom} * sizeof(ULONG);
  }
};

struct SOURCECACHE {
  std::size_t Budget;                                    // bytes of text kept at most
  std::unordered_map<std::string, std::string> Paths;    // directory NUL file -> path or ""
  std::unordered_map<std::string, CACHEDFILE> Files;     // path -> file
  std::unordered_map<std::string, STARTLINEINDEX *> Starts;   // path -> its start lines, kept
  std::list<std::string> Order;                          // paths, most recently used first
  std::size_t Bytes = 0;                                 // text held
  SOURCETEXT *pSpare = nullptr;                          // a dropped file's memory, for the next
  std::string Key;                                       // scratch

  SOURCECACHE() = default;
  SOURCECACHE(const SOURCECACHE &) = delete;
  SOURCECACHE &operator=(const SOURCECACHE &) = delete;
  ~SOURCECACHE() {
    FreeSourceText(pSpare);
    for (auto &entry : Starts) FreeStartLineIndex(entry.second);
  }

  // The start lines of the file at Path, noted the first time; null when it cannot be read.
  const STARTLINEINDEX *StartsOf(const std::string &Path) {
    auto found = Starts.find(Path);
    if (found != Starts.end()) return found->second;
    STARTLINEINDEX *pIndex = IndexStartLinesOf(Path.c_str());
    if (pIndex != nullptr) Starts.emplace(Path, pIndex);
    return pIndex;
  }

  // The lines of the file at Path, read into the memory of the last file dropped when there is
  // one; null when it cannot be read.
  SOURCETEXT *Read(const std::string &Path) {
    if (pSpare == nullptr) return ReadSourceText(Path.c_str(), FALSE);
    if (!LoadSourceText(pSpare, Path.c_str(), FALSE)) return nullptr;
    SOURCETEXT *pLines = pSpare;
    pSpare = nullptr;
    return pLines;
  }

  // The path of pFile as found from pDir; empty when it is not found or does not fit.
  const std::string &Locate(PCSZ pFile, PCSZ pDir) {
    Key.assign(pDir).append(1, '\0').append(pFile);
    auto found = Paths.find(Key);
    if (found != Paths.end()) return found->second;
    std::string path;
    char actual[QvPathBufferSize] = "";
    if (LocateFile(pFile, pDir, actual) == 0) path = std::string(actual) + pFile;
    if (path.size() > QvMaxPath) path.clear();   // a path that does not fit is never opened cut
    if (!path.empty()) NoteInputFile(path.c_str());
    return Paths.emplace(Key, std::move(path)).first->second;
  }

  // The file at Path, read when it is not held; null when it cannot be read.
  CACHEDFILE *Get(const std::string &Path) {
    auto found = Files.find(Path);
    if (found != Files.end()) {
      Order.splice(Order.begin(), Order, found->second.Place);
      return &found->second;
    }
    const STARTLINEINDEX *pStarts = StartsOf(Path);
    if (pStarts == nullptr) return nullptr;
    SOURCETEXT *pLines = Read(Path);
    if (pLines == nullptr) return nullptr;
    Order.push_front(Path);
    CACHEDFILE &file = Files[Path];
    file.Place = Order.begin();
    file.pLines = pLines;
    file.pStarts = pStarts;
    Bytes += file.Bytes();
    Evict();
    return &file;
  }

  // Drops the least recently used files beyond the budget, never the newest one.
  void Evict() {
    while (Bytes > Budget && Order.size() > 1) {
      auto found = Files.find(Order.back());
      Bytes -= found->second.Bytes();
      if (pSpare == nullptr) std::swap(pSpare, found->second.pLines);   // kept for the next read
      Files.erase(found);
      Order.pop_back();
    }
  }
};

SOURCECACHE *CreateSourceCache(std::size_t Budget) {
  auto *pCache = new (std::nothrow) SOURCECACHE;
  if (pCache == nullptr) return nullptr;
  pCache->Budget = Budget;
  return pCache;
}

void DeleteSourceCache(SOURCECACHE *pCache) { delete pCache; }

const CACHEDFILE *FindSourceFile(SOURCECACHE *pCache, PCSZ pFileName, PCSZ pDirName) {
  const std::string &path = pCache->Locate(pFileName, pDirName);
  return path.empty() ? nullptr : pCache->Get(path);
}

const SOURCETEXT *CachedLines(const CACHEDFILE *pFile) { return pFile->pLines; }

long FindNodeStart(const CACHEDFILE *pFile, PCSZ pName) {
  STARTLINE start{};
  if (!FindStartLine(pFile->pStarts, pName, &start)) return -1;
  // The line reader counts lines as the text was read: line n is entry n - 1 (unless the file
  // changed between the two reads).
  const ULONG index = start.LineNo - 1;
  if (start.LineNo == 0 || index >= pFile->pLines->NumLines ||
      !IsStartLineOf(SourceLine(pFile->pLines, index), pName))
    return -1;
  return static_cast<long>(index);
}
