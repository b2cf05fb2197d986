// treewriter.cpp - qvtree's console and file output, written by a second thread.
#include "tools/treewriter.h"

#include "platform/os/os.h"

#include <new>
#include <system_error>
#include <utility>

namespace {

constexpr std::size_t BlockBytes = 16 * 1024;  // lines gathered before the writer takes them

}  // namespace

TreeWriter::TreeWriter(OUTPUTFILE *pOut) : pOut_(pOut) {
  try {
    Filling_.Text.reserve(BlockBytes + 1024);
    Writer_ = std::thread([this] { Run(); });
    Threaded_ = true;
  } catch (const std::exception &) {
    Threaded_ = false;  // no thread: each block is written by the walk itself
  }
}

TreeWriter::~TreeWriter() { Finish(); }

void TreeWriter::EndLine() {
  Filling_.Text += '\n';
  Filling_.Ends.push_back(static_cast<std::uint32_t>(Filling_.Text.size()));
  if (Filling_.Text.size() >= BlockBytes)
    Hand();
}

void TreeWriter::Hand() {
  if (!Threaded_) {
    Write(Filling_);
  } else {
    std::unique_lock<std::mutex> Hold(Lock_);
    Changed_.wait(Hold, [&] { return !Waiting_; });
    std::swap(Filling_, Writing_);
    Waiting_ = true;
    Hold.unlock();
    Changed_.notify_all();
  }
  Filling_.Text.clear();
  Filling_.Ends.clear();
}

void TreeWriter::Finish() {
  if (!Filling_.Text.empty())
    Hand();
  if (Threaded_) {
    {
      std::lock_guard<std::mutex> Hold(Lock_);
      Ending_ = true;
    }
    Changed_.notify_all();
    Writer_.join();
    Threaded_ = false;
  }
}

void TreeWriter::Write(const Block &B) {
  ConsoleWrite(B.Text.data(), B.Text.size());
  FileText_.clear();
  std::uint32_t From = 0;
  for (std::uint32_t End : B.Ends) {
    FileText_.append(B.Text, From, End - 1 - From).append("\r\n");
    From = End;
  }
  WriteOutPut(pOut_, FileText_.data(), FileText_.size());
}

void TreeWriter::Run() {
  std::unique_lock<std::mutex> Hold(Lock_);
  for (;;) {
    Changed_.wait(Hold, [&] { return Waiting_ || Ending_; });
    if (!Waiting_)
      return;  // ending, and everything handed over is written
    Hold.unlock();
    try {
      Write(Writing_);
    } catch (const std::bad_alloc &) {
      if (pOut_ && pOut_->Failure == NO_ERROR)
        pOut_->Failure = ERROR_NOT_ENOUGH_MEMORY;  // the output is not complete: told at the end
    }
    Hold.lock();
    Waiting_ = false;
    Changed_.notify_all();
  }
}
