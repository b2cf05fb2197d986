// printout.cpp - Print All's output, written in large blocks.
#include "viewer/print/printout.h"

#include <algorithm>
#include <new>

#include "common/outbuffer.h"
#include "platform/os/os.h"

// Gathers output in one block and passes it to OutPutStr when it fills; Close writes the remainder
// and is where callers learn of a failure.
PrintOutput::PrintOutput(HFILE hFile) : hFile_(hFile), Failure_(NO_ERROR) {
  Used_ = PrintBlockSize;
  if (hFile == QV_INVALID_HFILE)
    return;
  pBlock_.reset(new (std::nothrow) char[PrintBlockSize]);
  if (!pBlock_) {
    Failure_ = ERROR_NOT_ENOUGH_MEMORY;
    return;
  }
  Used_ = 0;
}

void PrintOutput::PutAcross(const char *pBytes, std::size_t Len) {
  if (!pBlock_)
    return;
  while (Len > 0) {
    // Put can leave the block exactly full without writing it; Part is then 0 and the check below
    // empties the block first.
    const std::size_t Part = std::min(Len, PrintBlockSize - Used_);
    std::memcpy(pBlock_.get() + Used_, pBytes, Part);
    Used_ += Part;
    pBytes += Part;
    Len -= Part;
    if (Used_ == PrintBlockSize)
      WriteBlock();
  }
}

void PrintOutput::WriteBlock() {
  if (Used_ > 0 && Failure_ == NO_ERROR)  // after a failure the rest is dropped
    Failure_ = OutPutStr(hFile_, pBlock_.get(), static_cast<ULONG>(Used_));
  Used_ = 0;
}

APIRET PrintOutput::Close() {
  // The destructor's Close after an explicit one ends here.
  if (!pBlock_)
    return Failure_;
  WriteBlock();
  pBlock_.reset();
  Used_ = PrintBlockSize;
  return Failure_;
}
