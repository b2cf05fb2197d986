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
#include "common/qvpath.h"
#include "platform/os/chartext.h"
#include "tools/toolshared.h"

namespace {

constexpr char StartPrefix[] = ";start(";
constexpr std::size_t StartPrefixLen = sizeof(StartPrefix) - 1;
constexpr std::uint64_t HashStart = 14695981039346656037ull;   // FNV-1a offset basis
constexpr std::uint64_t HashPrime = 1099511628211ull;          // FNV-1a prime

// The hash so far, extended by byte c folded: names equal without regard to case hash alike.
std::uint64_t HashFolded(std::uint64_t Hash, char c) {
  return (Hash ^ static_cast<unsigned char>(FoldedAscii(c))) * HashPrime;
}

// A name a start line gives, by its folded hash.
struct StartEntry {
  std::uint64_t Hash;   // of the name, folded
  ULONG Line;           // the start line
  ULONG Len;            // length of the name
};

}  // namespace

struct CACHEDFILE {
  SOURCETEXT *pLines = nullptr;                       // owned
  std::vector<StartEntry> Starts;                     // by hash; one hash's lines in file order
  std::list<std::string>::iterator Place;             // in SOURCECACHE::Order

  CACHEDFILE() = default;
  CACHEDFILE(const CACHEDFILE &) = delete;
  CACHEDFILE &operator=(const CACHEDFILE &) = delete;
  ~CACHEDFILE() { FreeSourceText(pLines); }

  // The memory the file's lines take (a text read into a dropped file's memory may have more
  // room than it uses).
  std::size_t Bytes() const {
    return pLines->TextRoom + std::size_t{pLines->LineRoom} * sizeof(ULONG) +
           Starts.capacity() * sizeof(StartEntry);
  }

  // Every name N for which line Index begins with ";start(" N ")": each ')' ends one.
  void IndexStartLine(ULONG Index) {
    PCSZ pLine = SourceLine(pLines, Index);
    if (pLine[0] != ';' || !BeginsNoCase(pLine, StartPrefix, StartPrefixLen)) return;
    std::uint64_t hash = HashStart;
    for (std::size_t p = StartPrefixLen; pLine[p]; ++p) {
      if (pLine[p] == ')')
        Starts.push_back(StartEntry{hash, Index, static_cast<ULONG>(p - StartPrefixLen)});
      hash = HashFolded(hash, pLine[p]);
    }
  }

  // Indexes every start line of the file.
  void IndexStartLines() {
    for (ULONG i = 0; i < pLines->NumLines; ++i) IndexStartLine(i);
    std::stable_sort(Starts.begin(), Starts.end(),
                     [](const StartEntry &a, const StartEntry &b) { return a.Hash < b.Hash; });
  }

  // The first start line of the name pName (Len bytes); -1 when there is none.
  long FirstStart(PCSZ pName, std::size_t Len) const {
    std::uint64_t hash = HashStart;
    for (std::size_t i = 0; i < Len; ++i) hash = HashFolded(hash, pName[i]);
    auto first = std::lower_bound(Starts.begin(), Starts.end(), hash,
                                  [](const StartEntry &e, std::uint64_t h) { return e.Hash < h; });
    for (auto it = first; it != Starts.end() && it->Hash == hash; ++it) {
      if (it->Len == Len && BeginsNoCase(SourceLine(pLines, it->Line) + StartPrefixLen, pName, Len))
        return static_cast<long>(it->Line);
    }
    return -1;
  }
};

struct SOURCECACHE {
  std::size_t Budget;                                    // bytes of text kept at most
  std::unordered_map<std::string, std::string> Paths;    // directory NUL file -> path or ""
  std::unordered_map<std::string, CACHEDFILE> Files;     // path -> file
  std::list<std::string> Order;                          // paths, most recently used first
  std::size_t Bytes = 0;                                 // text held
  SOURCETEXT *pSpare = nullptr;                          // a dropped file's memory, for the next
  std::string Key;                                       // scratch

  SOURCECACHE() = default;
  SOURCECACHE(const SOURCECACHE &) = delete;
  SOURCECACHE &operator=(const SOURCECACHE &) = delete;
  ~SOURCECACHE() { FreeSourceText(pSpare); }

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
    return Paths.emplace(Key, std::move(path)).first->second;
  }

  // The file at Path, read when it is not held; null when it cannot be read.
  CACHEDFILE *Get(const std::string &Path) {
    auto found = Files.find(Path);
    if (found != Files.end()) {
      Order.splice(Order.begin(), Order, found->second.Place);
      return &found->second;
    }
    SOURCETEXT *pLines = Read(Path);
    if (pLines == nullptr) return nullptr;
    Order.push_front(Path);
    CACHEDFILE &file = Files[Path];
    file.Place = Order.begin();
    file.pLines = pLines;
    file.IndexStartLines();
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
  return pFile->FirstStart(pName, std::strlen(pName));
}
