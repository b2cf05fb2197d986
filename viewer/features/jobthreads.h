// jobthreads.h - the threads that run the document walks and searches, kept for the run.
//
// A job handed to a waiting thread starts at once, without a thread being made for it: making
// one and having it run took from a tenth of a millisecond to several. The threads are made
// on first use, always one more than the jobs running, so that a search typed while the
// dialog's first walk still runs finds a thread waiting.
//
//   RunOnJobThread   runs a job on a kept thread; what it gives tells when the job has returned
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The end of a job handed to a kept thread.
class JobEnd {
 public:
  // Waits until the job has returned (and what it held is gone).
  void Wait();

 private:
  friend class JobThreads;
  std::mutex Lock_;
  std::condition_variable Ended_;
  bool Done_ = false;
};

// Runs Work on a thread kept for the run; the job's end can be waited for on what it gives.
std::shared_ptr<JobEnd> RunOnJobThread(std::function<void()> Work);
