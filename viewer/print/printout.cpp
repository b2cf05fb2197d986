// printout.cpp - Print All's output, written by a thread of its own in large blocks.
#include "viewer/print/printout.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "common/outbuffer.h"
#include "platform/os/os.h"

PrintOutput::PrintOutput(HFILE hFile) : hFile_(hFile), Failure_(NO_ERROR) {
  Used_ = PrintBlockSize;  // until it is open, every Put takes the slow way, which drops it
  if (hFile == QV_INVALID_HFILE)
    return;
  Blocks_[0].reset(new (std::nothrow) char[PrintBlockSize]);
  Blocks_[1].reset(new (std::nothrow) char[PrintBlockSize]);
  if (!Blocks_[0] || !Blocks_[1]) {
    Failure_ = ERROR_NOT_ENOUGH_MEMORY;
    return;
  }
  pFill_ = Blocks_[0].get();
  Used_ = 0;
  Open_ = true;
  try {
    Writer_ = std::thread(&PrintOutput::WriterLoop, this);
  } catch (const std::system_error &) {
    // No thread to be had: the walk writes each block itself.
  }
}

void PrintOutput::PutAcross(const char *pBytes, std::size_t Len) {
  if (!Open_)
    return;
  while (Len > 0) {
    const std::size_t Part = std::min(Len, PrintBlockSize - Used_);
    std::memcpy(pFill_ + Used_, pBytes, Part);
    Used_ += Part;
    pBytes += Part;
    Len -= Part;
    if (Used_ == PrintBlockSize)
      HandOver();
  }
}

void PrintOutput::HandOver() {
  if (Used_ == 0)
    return;
  if (!Writer_.joinable()) {
    Write(pFill_, Used_);
    Used_ = 0;
    return;
  }
  {
    std::unique_lock<std::mutex> Hold(Lock_);
    // The other block is free again once the writer has finished with it.
    Changed_.wait(Hold, [this] { return pPending_ == nullptr; });
    pPending_ = pFill_;
    PendingLen_ = Used_;
  }
  Changed_.notify_all();
  pFill_ = pFill_ == Blocks_[0].get() ? Blocks_[1].get() : Blocks_[0].get();
  Used_ = 0;
}

void PrintOutput::Write(const char *pBytes, std::size_t Len) {
  if (Failure_ == NO_ERROR)  // after a failure the rest is dropped
    Failure_ = OutPutStr(hFile_, pBytes, static_cast<ULONG>(Len));
}

void PrintOutput::WriterLoop() {
  std::unique_lock<std::mutex> Hold(Lock_);
  for (;;) {
    Changed_.wait(Hold, [this] { return pPending_ != nullptr || Ending_; });
    if (!pPending_)
      return;  // ending, and every block is written
    const char *pBytes = pPending_;
    const std::size_t Len = PendingLen_;
    Hold.unlock();
    Write(pBytes, Len);
    Hold.lock();
    pPending_ = nullptr;
    Changed_.notify_all();
  }
}

APIRET PrintOutput::Close() {
  if (!Open_)
    return Failure_;
  HandOver();
  if (Writer_.joinable()) {
    {
      std::lock_guard<std::mutex> Hold(Lock_);
      Ending_ = true;
    }
    Changed_.notify_all();
    Writer_.join();  // the writer's failure is read only after this
  }
  Open_ = false;
  pFill_ = nullptr;
  Used_ = PrintBlockSize;
  Blocks_[0].reset();
  Blocks_[1].reset();
  return Failure_;
}
