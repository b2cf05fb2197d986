// printout.h - Print All's output: bytes gathered in one large block and written by the walk's
// own thread whenever the block is full.
//
// Large writes keep the system calls few (about 250 for a 63 MB tree). The first failed or
// short write is kept and later bytes are dropped, as the console programs' output does.
//
//   PrintOutput(hFile)  an output to hFile (QV_INVALID_HFILE: everything is dropped)
//   Put                 appends bytes
//   PutLine             appends bytes and CR LF
//   Close               writes what is left; the first failure, 0 when all was written (the
//                       file stays open)
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/os/ostypes.h"

inline constexpr std::size_t PrintBlockSize = 256 * 1024;  // bytes written at once

class PrintOutput {
 public:
  explicit PrintOutput(HFILE hFile);
  ~PrintOutput() { Close(); }
  PrintOutput(const PrintOutput &) = delete;
  PrintOutput &operator=(const PrintOutput &) = delete;

  void Put(const char *pBytes, std::size_t Len) {
    if (Len <= PrintBlockSize - Used_) {  // the usual case: a piece into the block
      std::memcpy(pBlock_.get() + Used_, pBytes, Len);
      Used_ += Len;
    } else {
      PutAcross(pBytes, Len);
    }
  }
  void Put(std::string_view Text) { Put(Text.data(), Text.size()); }
  // Len bytes, then CR LF.
  void PutLine(const char *pBytes, std::size_t Len) {
    if (Len + 2 <= PrintBlockSize - Used_) {
      char *pTo = pBlock_.get() + Used_;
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
  void PutAcross(const char *pBytes, std::size_t Len);
  void WriteBlock();  // writes the block's bytes and empties it

  HFILE hFile_;
  APIRET Failure_;                 // the first failure, NO_ERROR while all is written
  std::unique_ptr<char[]> pBlock_;  // none when the output is not open (or is closed)
  std::size_t Used_ = 0;            // PrintBlockSize while there is no block: every Put
                                    // then takes the slow way, which drops it
};
