// blockhandoff.h - output gathered in blocks that a thread of their own writes while the
// producer goes on: two blocks take turns, the producer filling one while the other is written.
//
//   BlockHandOff(First, Second, Write)  starts the writer; Write(const Block &) writes one block
//                                       (on the writer's thread; it must not throw)
//   Filling                             the block being filled (the producer's)
//   Hand                                gives the filled block to the writer; Filling is then
//                                       the other one, written (the producer empties it)
//   Finish                              waits until every block handed is written and ends the
//                                       writer; later blocks are written by Hand itself
//
// When no thread can be started, Hand writes each block itself. A tree walk's output (tens of
// megabytes) costs the file system about as much as the walk's reading; handed over, that cost
// no longer adds to the time the reader waits.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

template <typename Block>
class BlockHandOff {
 public:
  BlockHandOff(Block First, Block Second, std::function<void(const Block &)> Write)
      : Write_(std::move(Write)), Blocks_{std::move(First), std::move(Second)} {
    try {
      Writer_ = std::thread([this] { Run(); });
    } catch (const std::system_error &) {
      // No thread to be had: Hand writes each block itself.
    }
  }
  ~BlockHandOff() { Finish(); }
  BlockHandOff(const BlockHandOff &) = delete;
  BlockHandOff &operator=(const BlockHandOff &) = delete;

  Block &Filling() { return Blocks_[Fill_]; }

  void Hand() {
    if (!Writer_.joinable()) {
      Write_(Blocks_[Fill_]);
      return;
    }
    {
      std::unique_lock<std::mutex> Hold(Lock_);
      // The other block is free again once the writer has finished with it.
      Changed_.wait(Hold, [this] { return !Waiting_; });
      Waiting_ = true;
      Pending_ = Fill_;
    }
    Changed_.notify_all();
    Fill_ ^= 1;
  }

  void Finish() {
    if (!Writer_.joinable())
      return;
    {
      std::lock_guard<std::mutex> Hold(Lock_);
      Ending_ = true;
    }
    Changed_.notify_all();
    Writer_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> Hold(Lock_);
    for (;;) {
      Changed_.wait(Hold, [this] { return Waiting_ || Ending_; });
      if (!Waiting_)
        return;  // ending, and every block handed is written
      Hold.unlock();
      Write_(Blocks_[Pending_]);
      Hold.lock();
      Waiting_ = false;
      Changed_.notify_all();
    }
  }

  std::function<void(const Block &)> Write_;
  Block Blocks_[2];
  int Fill_ = 0;     // the producer's block
  int Pending_ = 0;  // the block handed to the writer (under Lock_)
  std::mutex Lock_;
  std::condition_variable Changed_;
  bool Waiting_ = false;  // a handed block is not yet written (under Lock_)
  bool Ending_ = false;   // under Lock_
  std::thread Writer_;
};
