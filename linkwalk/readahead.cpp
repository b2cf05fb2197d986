// readahead.cpp - the workers that make expected files ready, and the walk's side of them.
#include "linkwalk/readahead.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/os/os.h"
#include "platform/os/osfilekind.h"

namespace {

// The directory part of a path made from a file tag's target (it ends at the last '/').
std::string DirOf(const std::string &Path) {
  const std::size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

// A regular file small enough to be made ready: only those are opened before the walk asks.
bool WorthReadingAhead(const std::string &Path) {
  FILESTAMP Stamp{};
  return QvQueryFileKind(Path.c_str()) == QVFILE_REGULAR &&
         QvQueryPathStamp(Path.c_str(), &Stamp) == NO_ERROR && Stamp.Size <= ReadAheadFileSizeMax;
}

}  // namespace

ReadAhead::ReadAhead(NodeText Keep) : Keep_(Keep) {
  const unsigned Cores = std::thread::hardware_concurrency();
  ThreadsWanted_ = Cores > 1 ? std::min(ReadAheadThreadsMax, Cores - 1) : 0;
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> Hold(Lock_);
    Stopping_ = true;
  }
  WorkToDo_.notify_all();
  for (std::thread &T : Workers_)
    T.join();
}

bool ReadAhead::Before(const Order &a, const Order &b) {
  return a < b && !(a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin()));
}

void ReadAhead::DropBefore(const Order &At) {
  for (auto It = Queue_.begin(); It != Queue_.end() && Before(It->first, At);) {
    Entries_.erase(It->second);
    It = Queue_.erase(It);
  }
  for (auto It = Entries_.begin(); It != Entries_.end();) {
    if (It->second.Is == State::Ready && Before(It->second.At, At)) {
      Ahead_--;
      It = Entries_.erase(It);
    } else {
      ++It;
    }
  }
}

void ReadAhead::Expect(const Order &At, const std::vector<std::string> &Targets) {
  for (std::uint32_t i = 0; i < Targets.size() && Queue_.size() < ReadAheadQueueMax; i++) {
    if (Entries_.count(Targets[i]) || Taken_.count(Targets[i]))
      continue;
    Order Next = At;
    Next.push_back(i);
    Entries_[Targets[i]].At = Next;
    Queue_.emplace(std::move(Next), Targets[i]);
  }
}

void ReadAhead::Opened(const std::string &Path, const Order &At,
                       const std::vector<std::string> &Targets, bool bExpected) {
  if (ThreadsWanted_ == 0)
    return;
  try {
    std::lock_guard<std::mutex> Hold(Lock_);
    Taken_.insert(Path);
    if (bExpected)
      DropBefore(At);
    Expect(At, Targets);
    while (Workers_.size() < ThreadsWanted_ && !Queue_.empty())
      Workers_.emplace_back([this] { Work(); });
  } catch (const std::exception &) {
    // No memory or no thread: the walk opens its files itself.
  }
  if (IdleWorkers_ > 0 && !Queue_.empty() && Ahead_ <= ReadAheadWakeAt)
    WorkToDo_.notify_all();
}

std::unique_ptr<PreparedFile> ReadAhead::Take(const std::string &Path, Order *pAt) {
  pAt->clear();
  std::unique_lock<std::mutex> Hold(Lock_);
  auto It = Entries_.find(Path);
  if (It == Entries_.end())
    return nullptr;
  if (It->second.Is == State::Queued) {
    *pAt = It->second.At;
    Queue_.erase(It->second.At);
    Entries_.erase(It);
    return nullptr;
  }
  WalkWaits_ = true;
  FileDone_.wait(Hold, [&] {
    It = Entries_.find(Path);
    return It == Entries_.end() || It->second.Is == State::Ready;
  });
  WalkWaits_ = false;
  if (It == Entries_.end())
    return nullptr;
  *pAt = It->second.At;
  std::unique_ptr<PreparedFile> pFile = std::move(It->second.pFile);
  Entries_.erase(It);
  if (--Ahead_ == ReadAheadWakeAt && IdleWorkers_ > 0 && !Queue_.empty())
    WorkToDo_.notify_all();  // room for several more
  return pFile;
}

void ReadAhead::Work() {
  std::unique_lock<std::mutex> Hold(Lock_);
  while (!Stopping_) {
    if (Queue_.empty() || Ahead_ >= ReadAheadFilesMax) {
      // Woken only once a few files are wanted, so that one wake makes several ready.
      IdleWorkers_++;
      WorkToDo_.wait(Hold, [&] { return Stopping_ || (!Queue_.empty() && Ahead_ <= ReadAheadWakeAt); });
      IdleWorkers_--;
      continue;
    }
    auto First = Queue_.begin();
    std::string Path;
    Order At;
    try {
      Path = First->second;
      At = First->first;
    } catch (const std::bad_alloc &) {
      Entries_.erase(First->second);  // the walk opens it itself
      Queue_.erase(First);
      continue;
    }
    Queue_.erase(First);
    Entries_[Path].Is = State::Working;
    Ahead_++;
    Hold.unlock();
    std::unique_ptr<PreparedFile> pFile;
    try {
      if (WorthReadingAhead(Path))
        pFile = PrepareFile(Path, DirOf(Path), true, Keep_);
    } catch (const std::bad_alloc &) {
      pFile = nullptr;
    }
    Hold.lock();
    auto It = Entries_.find(Path);
    if (!pFile) {
      Entries_.erase(It);  // the walk opens it itself
      Ahead_--;
    } else {
      It->second.Is = State::Ready;
      It->second.pFile = std::move(pFile);
      try {
        Expect(At, It->second.pFile->Targets);
      } catch (const std::bad_alloc &) {
        // Fewer files expected: the walk opens the others itself.
      }
    }
    if (WalkWaits_)
      FileDone_.notify_all();
  }
}
