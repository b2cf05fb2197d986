// printout.h - Print All's output: bytes gathered in large blocks that a thread of their own
// writes while the walk goes on.
//
// Writing a whole tree (tens of megabytes) costs the file system about as much as reading the
// document does; handed to a writer, that cost no longer adds to the reader's wait. Two blocks
// take turns (common/blockhandoff): the walk fills one while the other is written. The first
// failed or short write is kept and later blocks are dropped, as the console programs' output
// does.
//
//   PrintOutput(hFile)  an output to hFile (QV_INVALID_HFILE: everything is dropped)
//   Put                 appends bytes
//   PutLine             appends bytes and CR LF
//   Close               writes what is left and ends the writer; the first failure, 0 when all
//                       was written (the file stays open)
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "common/blockhandoff.h"
#include "platform/os/ostypes.h"

inline constexpr std::size_t PrintBlockSize = 256 * 1024;  // bytes handed to the writer at once

class PrintOutput {
 public:
  explicit PrintOutput(HFILE hFile);
  ~PrintOutput() { Close(); }
  PrintOutput(const PrintOutput &) = delete;
  PrintOutput &operator=(const PrintOutput &) = delete;

  void Put(const char *pBytes, std::size_t Len) {
    if (Len <= PrintBlockSize - Used_) {  // the usual case: a piece into the block being filled
      std::memcpy(pFill_ + Used_, pBytes, Len);
      Used_ += Len;
    } else {
      PutAcross(pBytes, Len);
    }
  }
  void Put(std::string_view Text) { Put(Text.data(), Text.size()); }
  // Len bytes, then CR LF.
  void PutLine(const char *pBytes, std::size_t Len) {
    if (Len + 2 <= PrintBlockSize - Used_) {
      char *pTo = pFill_ + Used_;
      std::memcpy(pTo, pBytes, Len);
      pTo[Len] = '\r';
      pTo[Len + 1] = '\n';
      Used_ += Len + 2;
    } else {
      PutAcross(pBytes, Len);
      PutAcross("\r\n", 2);
    }
  }
  APIRET Close();

 private:
  struct Block {
    std::unique_ptr<char[]> Bytes;
    std::size_t Used = 0;
  };
  void PutAcross(const char *pBytes, std::size_t Len);
  void HandOver();                  // the filled block to the writer
  void Write(const Block &Filled);  // on the writer's thread (or the walk's, without one)

  HFILE hFile_;
  APIRET Failure_;      // the first failure, NO_ERROR while all is written; the writer's until
                        // it has ended
  char *pFill_ = nullptr;  // the bytes of the block being filled (walk's side)
  std::size_t Used_ = 0;
  std::optional<BlockHandOff<Block>> Blocks_;  // none when the output is not open
};
