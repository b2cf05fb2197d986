// fileahead.cpp - worker threads that make a walk's next files ready, and the slots the walk
// takes them from.
//
// The files to make lie in one list in the order the walk is guessed to want them: a file's
// tags go right after the file itself, in text order, which is the walk's depth-first order.
// A worker takes the first file of the list no one makes yet and a free slot, makes the file
// without holding the lock, then puts its tags after it. A made file keeps its place in the
// list until the walk takes it; what lies before it then, the walk went past (the guess was
// wrong there), so those slots are freed and their files may be listed again.
//
// The walk never sleeps to take a file: each slot's state is one atomic (Free -> Busy by a
// worker under the lock, Busy -> Ready by that worker, Ready -> Free by the walk), and the
// lock is a short spin lock. Workers sleep only when there is nothing to make or no slot to
// make it in; the walk wakes them when half the slots are free again, not per file. A walk that
// reaches a file still being made waits for that worker, spinning first. Sleeping and waking
// go through a mutex and condition variables, taken only when someone sleeps.
#include "linkwalk/fileahead.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <list>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <unordered_set>
#include <vector>

#include "common/linktarg.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "platform/os/chartext.h"
#include "platform/os/os.h"


namespace {

constexpr size_t ReturnedMax = 8;  // readers left for the workers to close, at most

// A reader the walk is done with and the nodes read ahead of its file, for a worker to free.
struct DoneFile {
  PFILEBUFFERINFO pFBI;
  NODESAHEAD *pNodes;
  void Free() const {
    FBClose(pFBI);
    FreeNodesAhead(pNodes);
  }
};

enum SlotState : unsigned { SlotFree, SlotBusy, SlotReady };

// A file to make ready: its name as a file tag gives it, and the directory it is asked from.
struct WantedFile {
  std::string File, Dir;
  std::string Key;  // Dir NUL File
  WantedFile(std::string F, std::string D) : File(std::move(F)), Dir(std::move(D)) {
    Key.append(Dir).append(1, '\0').append(File);
  }
  WantedFile() = default;
};

// A file in the list of the walk's guessed order; Slot is its slot once a worker took it.
struct Listed {
  WantedFile Want;
  int Slot = -1;
};
using ListedFiles = std::list<Listed>;

struct Slot {
  std::atomic<unsigned> State{SlotFree};
  WantedFile Key;              // the file, set before the slot is Busy
  ListedFiles::iterator At;    // its place in the list while not Free
  READYFILE Ready;             // set by its worker before it is Ready
  bool Made = false;           // the file was found, opened and indexed
};

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// A lock held for a few list steps only: a waiter spins, and yields when the holder was
// descheduled.
class SpinLock {
 public:
  void lock() {
    for (unsigned Spins = 0; Held_.exchange(true, std::memory_order_acquire); Spins++) {
      while (Held_.load(std::memory_order_relaxed)) {
        if (++Spins > 4000)
          std::this_thread::yield();
        else
          Pause();
      }
    }
  }
  void unlock() { Held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> Held_{false};
};

using Hold = std::lock_guard<SpinLock>;

// The file tags of a whole file's text, in text order: every line that begins ";file(",
// letter case ignored, names the file after its ')'. A guess of where the walk goes next;
// the walk itself reads the tags by its own rules.
void ScanFileTags(const char *pText, ULONG Len, PCSZ pDirName, std::vector<WantedFile> &Out) {
  static constexpr char Tag[] = ";file(";
  constexpr ULONG TagLen = sizeof(Tag) - 1;
  const char *p = pText, *pEnd = pText + Len;
  while (p < pEnd) {
    const char *q = static_cast<const char *>(std::memchr(p, ';', pEnd - p));
    if (!q)
      break;
    p = q + 1;
    const bool AtLineStart = q == pText || q[-1] == '\n' || q[-1] == '\r';
    if (!AtLineStart || static_cast<ULONG>(pEnd - q) < TagLen || QvAsciiNCaseCmp(q, Tag, TagLen) != 0)
      continue;
    const char *pLineEnd = q;
    while (pLineEnd < pEnd && *pLineEnd != '\n' && *pLineEnd != '\r' && *pLineEnd != '\0')
      pLineEnd++;
    const char *pClose = static_cast<const char *>(std::memchr(q, ')', pLineEnd - q));
    if (!pClose)
      continue;
    const std::string Rest(pClose + 1, pLineEnd);
    NEWFILE *pTo = CreateNewFile(Rest.c_str(), "", pDirName, FALSE);
    if (pTo && pTo->pFileName[0])
      Out.emplace_back(pTo->pFileName, pTo->pDirName);
    FreeNewFile(pTo);
    p = pLineEnd;
  }
}

// Locates, opens and indexes a file as the walk would, then reads its nodes; Made tells
// whether the first three worked (nodes not read are read by the walk).
// The stamp comes from the open, before the read, so that a change after it shows when the
// walk takes the file.
void MakeReady(const WantedFile &Want, ULONG hSearchPath, NodeText Keep, NodeParts &Scratch, Slot &S) {
  char ActualPath[QvPathBufferSize] = "";
  HFILE hf = QV_INVALID_HFILE;
  if (LocateAndOpenFile(Want.File.c_str(), Want.Dir.c_str(), ActualPath, hSearchPath, &hf,
                        &S.Ready.Seen) != 0)
    return;
  try {
    S.Ready.Dir = ActualPath;
  } catch (const std::bad_alloc &) {
    DosClose(hf);
    return;
  }
  S.Ready.pFBI = PrimeFileBufferFrom(hf, S.Ready.Seen);
  if (!S.Ready.pFBI)
    return;
  S.Ready.pStarts = IndexStartLines(S.Ready.pFBI, FALSE);
  S.Made = S.Ready.pStarts != nullptr;
  if (S.Made)
    S.Ready.pNodes = ReadNodesAhead(S.Ready.pFBI, S.Ready.pStarts, Want.Dir.c_str(), Keep, Scratch);
}

}  // namespace

void READYFILE::Clear() {
  FBClose(pFBI);
  FreeStartLineIndex(pStarts);
  FreeNodesAhead(pNodes);
  pFBI = nullptr;
  pStarts = nullptr;
  pNodes = nullptr;
}

READYFILE &READYFILE::operator=(READYFILE &&Other) noexcept {
  if (this != &Other) {
    Clear();
    Dir.swap(Other.Dir);
    Seen = Other.Seen;
    pFBI = std::exchange(Other.pFBI, nullptr);
    pStarts = std::exchange(Other.pStarts, nullptr);
    pNodes = std::exchange(Other.pNodes, nullptr);
  }
  return *this;
}

struct FILEAHEAD {
  ULONG hSearchPath = 0;
  unsigned Workers = 1;                 // threads to start once there is work
  NodeText Keep = NodeText::Shown;      // the form the walk reads nodes in
  Slot Slots[AheadSlots];
  SpinLock Lock;                        // guards the list, Queued, the slots' At, Stopping
  ListedFiles List;                     // files not taken by the walk, in its guessed order
  std::unordered_set<std::string> Queued;  // keys of the files listed (or made) and not passed
  bool Stopping = false;
  std::atomic<unsigned> Changes{0};     // counts changes a sleeping worker waits for
  std::atomic<unsigned> Sleepers{0};    // workers asleep or about to sleep
  std::atomic<bool> WalkWaits{false};   // the walk waits for a Busy slot
  std::mutex NapLock;                   // for sleeping only; taken when someone sleeps
  std::condition_variable WorkerNap;    // workers sleep on it until Changes moves
  std::condition_variable WalkNap;      // the walk sleeps on it until its slot is Ready
  std::vector<std::thread> Threads;     // started with the first files listed
  std::vector<DoneFile> Returned;       // readers the walk is done with, for a worker to close

  int FreeSlotNo() const {
    for (unsigned i = 0; i < AheadSlots; i++)
      if (Slots[i].State.load(std::memory_order_acquire) == SlotFree)
        return static_cast<int>(i);
    return -1;
  }
  // Lists Files before Where (in their order), but for those listed already; under the lock.
  void ListLocked(ListedFiles::iterator Where, const std::vector<WantedFile> &Files) {
    for (const WantedFile &F : Files)
      if (Queued.insert(F.Key).second)
        List.insert(Where, Listed{F, -1});
  }
  // Counts a change the workers may wait for, and wakes those asleep. The count goes up
  // even when none sleeps: a worker that looked before the change and is about to sleep
  // then finds it changed and looks again.
  void Wake() {
    Changes.fetch_add(1);
    if (Sleepers.load() > 0) {
      std::lock_guard<std::mutex> Nap(NapLock);
      WorkerNap.notify_all();
    }
  }
  // Sleeps until Changes is no longer Seen.
  void Sleep(unsigned Seen) {
    std::unique_lock<std::mutex> Nap(NapLock);
    Sleepers.fetch_add(1);
    while (Changes.load() == Seen)
      WorkerNap.wait(Nap);
    Sleepers.fetch_sub(1);
  }
  // The first listed file no worker makes, when a slot is free for it; under the lock.
  ListedFiles::iterator NextToMake() {
    if (FreeSlotNo() < 0)
      return List.end();
    for (auto It = List.begin(); It != List.end(); ++It)
      if (It->Slot < 0)
        return It;
    return List.end();
  }
  void StartLocked() {
    try {
      while (Threads.size() < Workers)
        Threads.emplace_back([this] { Serve(); });
    } catch (...) {
      // Fewer workers (none: the walk reads alone).
    }
  }
  void Serve();
};

void FILEAHEAD::Serve() {
  NodeParts Scratch;  // the node being read ahead, its blocks kept from file to file
  std::vector<WantedFile> Tags;
  std::vector<DoneFile> ToClose;
  for (;;) {
    const unsigned Seen = Changes.load();
    Slot *pSlot = nullptr;
    {
      Hold H(Lock);
      if (Stopping)
        break;
      ToClose.swap(Returned);
      auto It = NextToMake();
      if (It != List.end()) {
        const int No = FreeSlotNo();
        try {
          Slots[No].Key = It->Want;
          pSlot = &Slots[No];
          It->Slot = No;
          pSlot->At = It;
          pSlot->Made = false;
          pSlot->State.store(SlotBusy, std::memory_order_release);
        } catch (const std::bad_alloc &) {
          // Not made ahead; the worker tries again at the next change.
        }
      }
    }
    for (const DoneFile &Done : ToClose)
      Done.Free();
    ToClose.clear();
    if (!pSlot) {
      Sleep(Seen);
      continue;
    }
    MakeReady(pSlot->Key, hSearchPath, Keep, Scratch, *pSlot);
    Tags.clear();
    if (pSlot->Made && FBHoldsWholeFile(pSlot->Ready.pFBI)) {
      try {
        ScanFileTags(reinterpret_cast<const char *>(pSlot->Ready.pFBI->pFileBuffer),
                     pSlot->Ready.pFBI->LastLinePos, pSlot->Key.Dir.c_str(), Tags);
      } catch (const std::bad_alloc &) {
        Tags.clear();
      }
    }
    {
      Hold H(Lock);
      try {
        ListLocked(std::next(pSlot->At), Tags);
      } catch (const std::bad_alloc &) {
        // The guess stops here; the walk reads what follows itself.
      }
    }
    pSlot->State.store(SlotReady);
    if (WalkWaits.load()) {
      std::lock_guard<std::mutex> Nap(NapLock);
      WalkNap.notify_all();
    }
    if (!Tags.empty())
      Wake();  // for another worker waiting for files to make
  }
}

FILEAHEAD *CreateFileAhead(unsigned Workers, ULONG hSearchPath, NodeText Keep) {
  auto *pAhead = new (std::nothrow) FILEAHEAD;
  if (!pAhead)
    return nullptr;
  pAhead->hSearchPath = hSearchPath;
  pAhead->Keep = Keep;
  pAhead->Workers = Workers ? Workers : 1;
  return pAhead;
}

void DeleteFileAhead(FILEAHEAD *pAhead) {
  if (!pAhead)
    return;
  {
    Hold H(pAhead->Lock);
    pAhead->Stopping = true;
  }
  pAhead->Wake();
  for (std::thread &T : pAhead->Threads)
    T.join();
  for (Slot &S : pAhead->Slots)
    S.Ready.Clear();
  for (const DoneFile &Done : pAhead->Returned)
    Done.Free();
  delete pAhead;
}

void FollowFileTags(FILEAHEAD *pAhead, const char *pText, ULONG Len, PCSZ pDirName) {
  if (!pAhead || !pText)
    return;
  std::vector<WantedFile> Tags;
  try {
    ScanFileTags(pText, Len, pDirName ? pDirName : "", Tags);
    if (Tags.empty())
      return;
    Hold H(pAhead->Lock);
    pAhead->ListLocked(pAhead->List.begin(), Tags);  // the walk is at the list's head
    if (pAhead->Threads.empty())
      pAhead->StartLocked();
  } catch (const std::bad_alloc &) {
    // Nothing is made ahead for this file; the walk reads its files itself.
  }
  pAhead->Wake();
}

namespace {

// Waits for a Busy slot's worker: spins a little (the file is usually nearly made), then sleeps.
void AwaitReady(FILEAHEAD *pAhead, Slot &S) {
  for (int Spin = 0; Spin < 4000; Spin++) {
    if (S.State.load(std::memory_order_acquire) != SlotBusy)
      return;
    Pause();
  }
  pAhead->WalkWaits.store(true);
  {
    std::unique_lock<std::mutex> Nap(pAhead->NapLock);
    while (S.State.load() == SlotBusy)
      pAhead->WalkNap.wait(Nap);
  }
  pAhead->WalkWaits.store(false);
}

// Frees a slot whose file the walk took or passed; under the lock. TRUE when half the slots
// are free, so that workers waiting for one are worth waking.
bool FreeSlotLocked(FILEAHEAD *pAhead, Slot &S) {
  pAhead->List.erase(S.At);
  S.State.store(SlotFree);
  unsigned FreeCount = 0;
  for (const Slot &Other : pAhead->Slots)
    FreeCount += Other.State.load(std::memory_order_relaxed) == SlotFree;
  return FreeCount >= AheadSlots / 2;
}

// The walk took the file of slot S: whatever the list holds before it, the walk went past.
// Made files there are dropped (a file being made stays till it is ready); files not made
// yet leave the list. Either may be listed again by a later tag. Under the lock.
bool PassLocked(FILEAHEAD *pAhead, Slot &S) {
  bool WakeWorkers = false;
  ListedFiles &List = pAhead->List;
  for (auto It = List.begin(); It != S.At;) {
    auto Next = std::next(It);
    if (It->Slot < 0) {
      pAhead->Queued.erase(It->Want.Key);
      List.erase(It);
    } else if (pAhead->Slots[It->Slot].State.load(std::memory_order_acquire) == SlotReady) {
      Slot &Passed = pAhead->Slots[It->Slot];
      pAhead->Queued.erase(It->Want.Key);
      Passed.Ready.Clear();
      WakeWorkers |= FreeSlotLocked(pAhead, Passed);
    }
    It = Next;
  }
  return FreeSlotLocked(pAhead, S) || WakeWorkers;
}

// The walk reads a file itself that no slot held: no worker is to make it after all.
void ForgetFile(FILEAHEAD *pAhead, PCSZ pFileName, PCSZ pDir) {
  try {
    const WantedFile Forgotten(pFileName, pDir);
    Hold H(pAhead->Lock);
    if (pAhead->Threads.empty())
      return;
    pAhead->Queued.insert(Forgotten.Key);
    for (auto It = pAhead->List.begin(); It != pAhead->List.end(); ++It) {
      if (It->Slot < 0 && It->Want.File == pFileName && It->Want.Dir == pDir) {
        pAhead->List.erase(It);
        break;
      }
    }
  } catch (const std::bad_alloc &) {
    // A slot made for it in vain is dropped once the walk passes it.
  }
}

// Whether the file is still there as it was before the worker read it: asked by its path, so
// that a file removed or put in its place shows too.
bool Unchanged(const Slot &S, PCSZ pFileName) {
  char Path[QvPathBufferSize * 2];
  std::snprintf(Path, sizeof Path, "%s%s", S.Ready.Dir.c_str(), pFileName);
  FILESTAMP Now{};
  return QvQueryPathStamp(Path, &Now) == NO_ERROR && Now.Size == S.Ready.Seen.Stamp.Size &&
         Now.ModifiedNs == S.Ready.Seen.Stamp.ModifiedNs;
}

}  // namespace

void CloseReaderAhead(FILEAHEAD *pAhead, PFILEBUFFERINFO pFBI, NODESAHEAD *pNodes) {
  const DoneFile Done{pFBI, pNodes};
  if (!pFBI && !pNodes)
    return;
  if (pAhead) {
    Hold H(pAhead->Lock);
    if (!pAhead->Threads.empty() && pAhead->Returned.size() < ReturnedMax) {
      try {
        pAhead->Returned.push_back(Done);
        return;
      } catch (const std::bad_alloc &) {
      }
    }
  }
  Done.Free();
}

BOOL TakeFileAhead(FILEAHEAD *pAhead, PCSZ pFileName, PCSZ pDirName, READYFILE *pReady) {
  if (!pAhead || !pFileName)
    return FALSE;
  PCSZ pDir = pDirName ? pDirName : "";
  for (Slot &S : pAhead->Slots) {
    if (S.State.load(std::memory_order_acquire) == SlotFree || S.Key.File != pFileName ||
        S.Key.Dir != pDir)
      continue;
    AwaitReady(pAhead, S);
    const bool Taken = S.Made && Unchanged(S, pFileName);
    if (Taken) {
      *pReady = std::move(S.Ready);
    } else {
      S.Ready.Clear();
    }
    bool WakeWorkers = false;
    {
      Hold H(pAhead->Lock);
      WakeWorkers = PassLocked(pAhead, S);
    }
    if (WakeWorkers)
      pAhead->Wake();
    return Taken ? TRUE : FALSE;
  }
  ForgetFile(pAhead, pFileName, pDir);
  return FALSE;
}
