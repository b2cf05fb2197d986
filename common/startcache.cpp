// startcache.cpp - one start-line index per file for the run, behind one lock.
//
// Kept indexes are found by file identity and ordered by use, the latest first. A holder owns
// a share of its index, so dropping or replacing an entry never frees an index in use. Files
// are indexed outside the lock: a long read holds up no other thread; when two threads index
// one file at once, the later result is kept.
//
// A file's time moves in steps (a clock tick; a second or two on some file systems), so a file
// changed again within the step in which it was indexed keeps its size and time. An index
// begun less than SettleNs after the file's time therefore serves the caller it was made for
// and is not kept: the next caller indexes the file again. A node fetch from such a file reads
// it from the top up to the node, as a fetch without an index does.
#include "common/startcache.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

#include "common/scanner.h"
#include "platform/os/os.h"
#include "platform/os/osreplace.h"

namespace {

constexpr std::int64_t SettleNs = 3'000'000'000;  // past the coarsest step of a file's time

struct FileIdHash {
  std::size_t operator()(const QVFILEID &Id) const {
    return std::hash<unsigned long long>()(Id.Inode * 1000003u ^ Id.Device);
  }
};

using SharedIndex = std::shared_ptr<const STARTLINEINDEX>;

struct KeptIndex {
  SharedIndex pIndex;
  std::size_t Bytes = 0;
  std::list<QVFILEID>::iterator Use;  // its place in the use order
};

struct HeldIndex {
  SharedIndex pIndex;
  ULONG Count = 0;  // holds not yet released
};

struct StartCache {
  std::mutex Lock;
  std::unordered_map<QVFILEID, KeptIndex, FileIdHash> Kept;
  std::list<QVFILEID> UseOrder;  // the file used last first
  std::unordered_map<const STARTLINEINDEX *, HeldIndex> Held;
  std::size_t Bytes = 0;  // of the kept indexes
  std::size_t Budget = StartCacheDefaultBudget;

  void Touch(KeptIndex &K) { UseOrder.splice(UseOrder.begin(), UseOrder, K.Use); }

  void Drop(std::unordered_map<QVFILEID, KeptIndex, FileIdHash>::iterator It) {
    Bytes -= It->second.Bytes;
    UseOrder.erase(It->second.Use);
    Kept.erase(It);
  }

  // Drops the least recently used indexes while the kept ones exceed the budget.
  void Trim() {
    while (Bytes > Budget && UseOrder.size() > 1) Drop(Kept.find(UseOrder.back()));
  }

  // Keeps pIndex as the index of file Id, in place of any before, as the one used last; when
  // the index is not settled, only drops the one before.
  void Keep(const QVFILEID &Id, const SharedIndex &pIndex, bool bSettled) {
    auto It = Kept.find(Id);
    if (It != Kept.end()) Drop(It);
    if (!bSettled) return;
    UseOrder.push_front(Id);
    KeptIndex &K = Kept[Id];
    K.pIndex = pIndex;
    K.Bytes = StartLinesBytes(pIndex.get());
    K.Use = UseOrder.begin();
    Bytes += K.Bytes;
    Trim();
  }

  // Drops pIndex if it is still kept (it proved out of date).
  void Forget(const STARTLINEINDEX *pIndex) {
    for (auto It = Kept.begin(); It != Kept.end(); ++It) {
      if (It->second.pIndex.get() == pIndex) {
        Drop(It);
        return;
      }
    }
  }

  const STARTLINEINDEX *Hold(const SharedIndex &pIndex) {
    HeldIndex &H = Held[pIndex.get()];
    if (H.Count++ == 0) H.pIndex = pIndex;
    return pIndex.get();
  }
};

// Never destroyed: a thread may still give back an index while the program ends.
StartCache &Cache() {
  static StartCache *pCache = new StartCache;
  return *pCache;
}

bool SameStamp(const FILESTAMP &a, const FILESTAMP &b) {
  return a.Size == b.Size && a.ModifiedNs == b.ModifiedNs;
}

// The identity and stamp of the file the reader pFBI has open, or else of what pPath names.
bool IdentifyFile(PCSZ pPath, PFILEBUFFERINFO pFBI, QVFILEID *pId, FILESTAMP *pNow) {
  if (pFBI)
    return QvQueryOpenFileId(pFBI->CurrentFhd, pId) && QvQueryFileStamp(pFBI->CurrentFhd, pNow) == NO_ERROR;
  return pPath && QvQueryFileId(pPath, pId) && QvQueryPathStamp(pPath, pNow) == NO_ERROR;
}

// The kept index of file Id if it was made from the file as it is now (stamp Now), held.
const STARTLINEINDEX *HoldKept(const QVFILEID &Id, const FILESTAMP &Now) {
  StartCache &C = Cache();
  std::lock_guard<std::mutex> Guard(C.Lock);
  auto It = C.Kept.find(Id);
  if (It == C.Kept.end() || !SameStamp(StartLinesStamp(It->second.pIndex.get()), Now))
    return nullptr;
  C.Touch(It->second);
  return C.Hold(It->second.pIndex);
}

std::int64_t WallClockNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// TRUE when an index of the file, made at WhenNs, would tell any later change by its stamp.
bool Settled(const FILESTAMP &Stamp, std::int64_t WhenNs) { return WhenNs - Stamp.ModifiedNs >= SettleNs; }

// TRUE when the file pFBI reads was written too recently for an index of it to be kept.
bool WrittenMomentsAgo(PFILEBUFFERINFO pFBI) {
  FILESTAMP Now{};
  return QvQueryFileStamp(pFBI->CurrentFhd, &Now) == NO_ERROR && !Settled(Now, WallClockNs());
}

// Keeps a new index of file Id, begun at StartedNs, and holds it.
const STARTLINEINDEX *KeepAndHold(const QVFILEID &Id, STARTLINEINDEX *pNew, std::int64_t StartedNs) {
  SharedIndex pIndex(pNew, FreeStartLineIndex);
  const bool bSettled = Settled(StartLinesStamp(pNew), StartedNs);
  StartCache &C = Cache();
  std::lock_guard<std::mutex> Guard(C.Lock);
  C.Keep(Id, pIndex, bSettled);
  return C.Hold(pIndex);
}

// The start line of pName read from the top of a new reader on pPath: the way without an index.
PFILEBUFFERINFO OpenAndScan(PCSZ pPath, PCSZ pName, PSZ *ppStartLine) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(pPath);
  if (pFBI) *ppStartLine = NodeScanner(pName, pFBI);
  return pFBI;
}

// Reads the start line at Offset; it must still be one of pName (the file may have changed
// since it was indexed without its size or time showing it). Null when it is not.
PSZ ReadStartLineAt(PFILEBUFFERINFO pFBI, ULONG Offset, PCSZ pName) {
  if (!FBSeekLine(pFBI, Offset)) return nullptr;
  PSZ pLine = GetNextLine(pFBI, nullptr);
  if (pLine && !FBContinuedPiece(pFBI) && IsStartLineOf(pLine, pName)) return pLine;
  std::free(pLine);
  return nullptr;
}

}  // namespace

const STARTLINEINDEX *HoldStartLines(PCSZ pPath, PFILEBUFFERINFO pFBI) {
  QVFILEID Id{};
  FILESTAMP Now{};
  if (!IdentifyFile(pPath, pFBI, &Id, &Now)) return nullptr;
  try {
    if (const STARTLINEINDEX *pKept = HoldKept(Id, Now)) return pKept;
    // Indexed through an open reader, which names the file (and its stamp) the index is of.
    const std::int64_t StartedNs = WallClockNs();  // before the file's time is taken
    PFILEBUFFERINFO pOwn = pFBI ? nullptr : PrimeFileBuffer(pPath);
    PFILEBUFFERINFO pRead = pFBI ? pFBI : pOwn;
    STARTLINEINDEX *pNew =
        pRead && QvQueryOpenFileId(pRead->CurrentFhd, &Id) ? IndexStartLines(pRead) : nullptr;
    FBClose(pOwn);
    return pNew ? KeepAndHold(Id, pNew, StartedNs) : nullptr;
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

void ReleaseStartLines(const STARTLINEINDEX *pIndex) {
  if (!pIndex) return;
  SharedIndex pLast;  // the last share, freed after the lock is let go
  StartCache &C = Cache();
  std::lock_guard<std::mutex> Guard(C.Lock);
  auto It = C.Held.find(pIndex);
  if (It == C.Held.end()) return;
  if (--It->second.Count == 0) {
    pLast = std::move(It->second.pIndex);
    C.Held.erase(It);
  }
}

PFILEBUFFERINFO OpenAtStartLine(PCSZ pPath, PCSZ pName, PSZ *ppStartLine) {
  *ppStartLine = nullptr;
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(pPath);
  if (!pFBI || !pName) return pFBI;
  if (WrittenMomentsAgo(pFBI)) {  // an index would serve this fetch only: read up to the node
    *ppStartLine = NodeScanner(pName, pFBI);
    return pFBI;
  }
  const STARTLINEINDEX *pIndex = HoldStartLines(pPath, pFBI);
  if (!pIndex) {  // no index to be had: read from the top as ever
    FBClose(pFBI);
    return OpenAndScan(pPath, pName, ppStartLine);
  }
  STARTLINE Start{};
  const bool bListed = FindStartLine(pIndex, pName, &Start) != FALSE;
  if (!bListed) {
    ReleaseStartLines(pIndex);
    FBSeekLine(pFBI, pFBI->FileSize);  // as a scan that found nothing: the reader has ended
    return pFBI;
  }
  *ppStartLine = ReadStartLineAt(pFBI, Start.Offset, pName);
  if (!*ppStartLine) {  // the index is out of date: drop it, and read this time from the top
    {
      StartCache &C = Cache();
      std::lock_guard<std::mutex> Guard(C.Lock);
      C.Forget(pIndex);
    }
    FBClose(pFBI);
    pFBI = OpenAndScan(pPath, pName, ppStartLine);
  }
  ReleaseStartLines(pIndex);
  return pFBI;
}

std::size_t SetStartCacheBudget(std::size_t Bytes) {
  StartCache &C = Cache();
  std::lock_guard<std::mutex> Guard(C.Lock);
  const std::size_t Before = C.Budget;
  C.Budget = Bytes;
  C.Trim();
  return Before;
}

std::size_t StartCacheBytes() {
  StartCache &C = Cache();
  std::lock_guard<std::mutex> Guard(C.Lock);
  return C.Bytes;
}

void EmptyStartCache() {
  StartCache &C = Cache();
  std::lock_guard<std::mutex> Guard(C.Lock);
  C.Kept.clear();
  C.UseOrder.clear();
  C.Bytes = 0;
}
