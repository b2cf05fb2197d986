// printout.cpp - Print All's output, written by a thread of its own in large blocks.
#include "viewer/print/printout.h"

#include <algorithm>
#include <new>

#include "common/outbuffer.h"
#include "platform/os/os.h"

PrintOutput::PrintOutput(HFILE hFile) : hFile_(hFile), Failure_(NO_ERROR) {
  Used_ = PrintBlockSize;  // until it is open, every Put takes the slow way, which drops it
  if (hFile == QV_INVALID_HFILE)
    return;
  Block First{std::unique_ptr<char[]>(new (std::nothrow) char[PrintBlockSize]), 0};
  Block Second{std::unique_ptr<char[]>(new (std::nothrow) char[PrintBlockSize]), 0};
  if (!First.Bytes || !Second.Bytes) {
    Failure_ = ERROR_NOT_ENOUGH_MEMORY;
    return;
  }
  Blocks_.emplace(std::move(First), std::move(Second), [this](const Block &B) { Write(B); });
  pFill_ = Blocks_->Filling().Bytes.get();
  Used_ = 0;
}

void PrintOutput::PutAcross(const char *pBytes, std::size_t Len) {
  if (!Blocks_)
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
  Blocks_->Filling().Used = Used_;
  Blocks_->Hand();
  pFill_ = Blocks_->Filling().Bytes.get();
  Used_ = 0;
}

void PrintOutput::Write(const Block &Filled) {
  if (Failure_ == NO_ERROR)  // after a failure the rest is dropped
    Failure_ = OutPutStr(hFile_, Filled.Bytes.get(), static_cast<ULONG>(Filled.Used));
}

APIRET PrintOutput::Close() {
  if (!Blocks_)
    return Failure_;
  HandOver();
  Blocks_->Finish();  // the writer's failure is read only after this
  Blocks_.reset();
  pFill_ = nullptr;
  Used_ = PrintBlockSize;
  return Failure_;
}
