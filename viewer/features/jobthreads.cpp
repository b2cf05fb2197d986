// jobthreads.cpp - a few threads kept for the run, each taking the next job handed to them.
#include "viewer/features/jobthreads.h"

#include <deque>
#include <thread>
#include <utility>

void JobEnd::Wait() {
  std::unique_lock<std::mutex> Hold(Lock_);
  Ended_.wait(Hold, [&] { return Done_; });
}

class JobThreads {
 public:
  // Made on first use and never destroyed: its threads wait for jobs until the program ends.
  static JobThreads &Shared() {
    static JobThreads *pThreads = new JobThreads;
    return *pThreads;
  }
  std::shared_ptr<JobEnd> Run(std::function<void()> Work) {
    auto End = std::make_shared<JobEnd>();
    std::lock_guard<std::mutex> Hold(Lock_);
    Queue_.emplace_back(std::move(Work), End);
    for (; Threads_ < Busy_ + Queue_.size() + 1; Threads_++) std::thread([this] { Serve(); }).detach();
    Waiting_.notify_one();
    return End;
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> Hold(Lock_);
    for (;;) {
      Waiting_.wait(Hold, [&] { return !Queue_.empty(); });
      auto [Work, End] = std::move(Queue_.front());
      Queue_.pop_front();
      Busy_++;
      Hold.unlock();
      Work();
      Work = nullptr;  // what the job held goes before its end is told
      {
        std::lock_guard<std::mutex> Told(End->Lock_);
        End->Done_ = true;
        End->Ended_.notify_all();
      }
      End.reset();
      Hold.lock();
      Busy_--;
    }
  }
  std::mutex Lock_;
  std::condition_variable Waiting_;
  std::deque<std::pair<std::function<void()>, std::shared_ptr<JobEnd>>> Queue_;
  size_t Threads_ = 0, Busy_ = 0;
};

std::shared_ptr<JobEnd> RunOnJobThread(std::function<void()> Work) { return JobThreads::Shared().Run(std::move(Work)); }
