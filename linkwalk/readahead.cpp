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

// A regular file: only those are opened before the walk asks (a device may not be read twice).
bool WorthReadingAhead(const std::string &Path) {
  return QvQueryFileKind(Path.c_str()) == QVFILE_REGULAR;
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

bool ReadAhead::Displaces() const {
  return !Queue_.empty() && !Ready_.empty() && Queue_.begin()->first < Ready_.rbegin()->first;
}

bool ReadAhead::MayBegin() const {
  return !Queue_.empty() && (Ahead_ < ReadAheadFilesMax || Displaces());
}

bool ReadAhead::WorthWaking() const {
  return !Queue_.empty() && (Ahead_ <= ReadAheadWakeAt || Displaces());
}

void ReadAhead::WakeIfWorthIt() {
  if (IdleWorkers_ > 0 && WorthWaking())
    WorkToDo_.notify_all();
}

void ReadAhead::Forget(std::unordered_map<std::string, Entry>::iterator It) {
  if (It->second.Is == State::Ready) {
    Ready_.erase(It->second.At);
    Ahead_--;
  } else if (It->second.Is == State::Queued) {
    Queue_.erase(It->second.At);
  }
  Entries_.erase(It);
}

void ReadAhead::DropBefore(const Order &At) {
  for (auto It = Entries_.begin(); It != Entries_.end();) {
    auto Next = std::next(It);
    if (It->second.Is != State::Working && Before(It->second.At, At))
      Forget(It);
    It = Next;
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
      Workers_.emplace_back([this] { Run(); });
    WakeIfWorthIt();
  } catch (const std::exception &) {
    // No memory or no thread: the walk opens its files itself.
  }
}

std::unique_ptr<PreparedFile> ReadAhead::Take(const std::string &Path, Order *pAt) {
  pAt->clear();
  std::unique_lock<std::mutex> Hold(Lock_);
  auto It = Entries_.find(Path);
  if (It == Entries_.end())
    return nullptr;
  *pAt = It->second.At;
  if (It->second.Is == State::Queued) {
    Forget(It);
    return nullptr;
  }
  WalkWaits_ = true;
  FileDone_.wait(Hold, [&] {
    It = Entries_.find(Path);
    return Stopping_ || It == Entries_.end() || It->second.Is == State::Ready;
  });
  WalkWaits_ = false;
  if (It == Entries_.end() || It->second.Is != State::Ready)
    return nullptr;
  std::unique_ptr<PreparedFile> pFile = std::move(It->second.pFile);
  Forget(It);
  WakeIfWorthIt();
  return pFile;
}

void ReadAhead::WaitIdle() {
  std::unique_lock<std::mutex> Hold(Lock_);
  WalkWaits_ = true;
  FileDone_.wait(Hold, [&] {
    return Stopping_ || Workers_.empty() || (Ahead_ == Ready_.size() && !MayBegin());
  });
  WalkWaits_ = false;
}

void ReadAhead::Work() {
  std::unique_lock<std::mutex> Hold(Lock_);
  while (!Stopping_) {
    if (!MayBegin()) {
      // Woken only once a few files are wanted, so that one wake makes several ready.
      IdleWorkers_++;
      WorkToDo_.wait(Hold, [&] { return Stopping_ || WorthWaking(); });
      IdleWorkers_--;
      continue;
    }
    if (Ahead_ >= ReadAheadFilesMax) {
      // The ready file the walk wants last waits again: an earlier one is wanted first.
      Entry &Last = Entries_[Ready_.rbegin()->second];
      Last.pFile.reset();
      Last.Is = State::Queued;
      Queue_.emplace(Last.At, Ready_.rbegin()->second);
      Ready_.erase(std::prev(Ready_.end()));
      Ahead_--;
    }
    auto First = Queue_.begin();
    const std::string Path = First->second;
    const Order At = First->first;
    Queue_.erase(First);
    Entries_[Path].Is = State::Working;
    Ahead_++;
    Hold.unlock();
    std::unique_ptr<PreparedFile> pFile;
    if (WorthReadingAhead(Path))
      pFile = PrepareFile(Path, DirOf(Path), true, Keep_, ReadAheadFileSizeMax);
    Hold.lock();
    auto It = Entries_.find(Path);
    if (It == Entries_.end()) {
      Ahead_--;  // no longer wanted
    } else if (!pFile) {
      Entries_.erase(It);  // the walk opens it itself
      Ahead_--;
    } else {
      It->second.Is = State::Ready;
      It->second.pFile = std::move(pFile);
      Ready_.emplace(At, Path);
      Expect(At, It->second.pFile->Targets);
    }
    if (WalkWaits_)
      FileDone_.notify_all();
  }
}

void ReadAhead::Run() {
  try {
    Work();
  } catch (const std::exception &) {
    // Out of memory: the workers stop; the walk opens what is left itself.
    std::lock_guard<std::mutex> Hold(Lock_);
    Stopping_ = true;
    WorkToDo_.notify_all();
    FileDone_.notify_all();
  }
}
