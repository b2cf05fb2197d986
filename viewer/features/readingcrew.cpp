// readingcrew.cpp - a small crew of threads kept for the run, each taking the next call of
// work handed to the crew.
#include "viewer/features/readingcrew.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

class Crew {
 public:
  Crew() {
    // Each thread gets a heap of its own from the C library, which grows it a few pages at a
    // time, each step a system call: a process's first walk spent about half its time so.
    // Heaps that grow 8 MB at a time (address space only; pages are touched as used) take that
    // away. Set before the threads start.
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, 8 << 20);
#endif
    Size_ = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned c = 0; c < Size_; c++) std::thread([this] { Serve(); }).detach();
  }
  // Made on first use and never destroyed: its threads wait for work until the program ends.
  static Crew &Shared() {
    static Crew *pCrew = new Crew;
    return *pCrew;
  }
  void Start(CrewRound &R, size_t n) {
    std::lock_guard<std::mutex> Hold(Lock_);
    R.Left_ = std::min<size_t>(n, Size_);
    for (size_t k = 0; k < R.Left_; k++) Queue_.push_back(&R);
    Waiting_.notify_all();
  }
  // Calls of the round that no thread has begun are dropped: the round's owner has seen its
  // work done, and need not wait for threads still waking.
  void Wait(CrewRound &R) {
    std::unique_lock<std::mutex> Hold(Lock_);
    const size_t Queued = Queue_.size();
    Queue_.erase(std::remove(Queue_.begin(), Queue_.end(), &R), Queue_.end());
    R.Left_ -= Queued - Queue_.size();
    Done_.wait(Hold, [&] { return R.Left_ == 0; });
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> Hold(Lock_);
    for (;;) {
      Waiting_.wait(Hold, [&] { return !Queue_.empty(); });
      CrewRound *pRound = Queue_.front();
      Queue_.pop_front();
      Hold.unlock();
      pRound->Work_();
      Hold.lock();
      if (--pRound->Left_ == 0) Done_.notify_all();
    }
  }
  unsigned Size_ = 1;
  std::mutex Lock_;
  std::condition_variable Waiting_, Done_;
  std::deque<CrewRound *> Queue_;
};

CrewRound::CrewRound(std::function<void()> Work, size_t n) : Work_(std::move(Work)) { Crew::Shared().Start(*this, n); }

CrewRound::~CrewRound() { Crew::Shared().Wait(*this); }
