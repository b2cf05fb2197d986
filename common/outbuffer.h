// outbuffer.h - opening an output, and writing it through a buffer that remembers the first
// failure.
//
// The console programs and Print All write their output in blocks of OutBufferSize bytes. A
// write that fails, or writes fewer bytes than asked (a full disk), is kept as the output's
// failure: later writes are skipped, and the caller tells the reader at the end.
#pragma once

#include <cstddef>

#include "platform/os/ostypes.h"

inline constexpr ULONG OutBufferSize = 64 * 1024;  // bytes gathered before one write

// Where writing begins in an output that exists.
enum class OutputStart {
  Emptied,  // a regular file is cut to nothing first
  AtEnd,    // after what a regular file holds
  AsItIs,   // as opened: a port, or a regular file written over from its top
};

// Opens pName for writing: made when missing unless bMustExist; a regular file is then locked
// against a second writer (QvLockForWriting: another print or run holding it is refused with
// ERROR_SHARING_VIOLATION and the file is left whole) before Start is applied. A device or a
// pipe is written as it is. Returns 0 and the handle in *phf, or the failure's code with *phf
// = QV_INVALID_HFILE.
APIRET OpenOutputFile(PCSZ pName, BOOL bMustExist, OutputStart Start, HFILE *phf);

// An output being written.
struct OUTPUTBUFFER {
  HFILE hFile;       // the open file
  PSZ pBuffer;       // bytes not yet written (owned)
  ULONG Used;        // bytes waiting in pBuffer
  APIRET Failure;    // the first failure, 0 while everything was written
  int SysError;      // errno of that failure, 0 when unknown
};

// Writes MaxLen bytes of pStr to hFile, or the whole text when MaxLen is 0. Returns the write's
// code; a short write counts as a failure.
ULONG OutPutStr(HFILE hFile, PCSZ pStr, ULONG MaxLen);

// Makes pOut an empty output to hFile with a buffer of its own. FALSE when memory runs out
// (pOut then holds no buffer; writes to it fail).
BOOL StartOutPutBuffer(OUTPUTBUFFER *pOut, HFILE hFile);

// Appends Len bytes of pText (the whole text when Len is 0), writing each full block.
void PutOutPut(OUTPUTBUFFER *pOut, PCSZ pText, std::size_t Len);

// Writes the bytes waiting, unless an earlier write failed.
void FlushOutPut(OUTPUTBUFFER *pOut);

// Frees the buffer (what waits in it is dropped: flush first); the file stays open.
void EndOutPutBuffer(OUTPUTBUFFER *pOut);
