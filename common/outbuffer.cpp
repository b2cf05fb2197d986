// outbuffer.cpp - the opening of an output and the buffered output that keeps its first failure.
#include "common/outbuffer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/os.h"

APIRET OpenOutputFile(PCSZ pName, BOOL bMustExist, OutputStart Start, HFILE *phf) {
  // A file is never cut at its opening: only once this writer holds it alone, so that an
  // output another writer is writing is refused and stays whole.
  const ULONG Flags = OPEN_ACTION_OPEN_IF_EXISTS |
                      (bMustExist ? OPEN_ACTION_FAIL_IF_NEW : OPEN_ACTION_CREATE_IF_NEW);
  ULONG Action = 0;
  *phf = QV_INVALID_HFILE;
  APIRET rc = DosOpen(pName, phf, &Action, 0, FILE_NORMAL, Flags,
                      OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY, nullptr);
  if (rc == NO_ERROR) rc = QvLockForWriting(*phf);
  if (rc == NO_ERROR && Start == OutputStart::Emptied) rc = QvEmptyFile(*phf);
  if (rc != NO_ERROR) {
    if (*phf != QV_INVALID_HFILE) DosClose(*phf);  // opened, but held by another or not emptied
    *phf = QV_INVALID_HFILE;
    return rc;
  }
  if (Start == OutputStart::AtEnd) DosSetFilePtr(*phf, 0, FILE_END, nullptr);
  return NO_ERROR;
}

ULONG OutPutStr(HFILE hFile, PCSZ pStr, ULONG MaxLen) {
  ULONG len = MaxLen != 0 ? MaxLen : static_cast<ULONG>(std::strlen(pStr));
  ULONG written = 0;
  APIRET rc = DosWrite(hFile, pStr, len, &written);
  if (rc == NO_ERROR && written != len) rc = ERROR_GEN_FAILURE;
  return rc;
}

BOOL StartOutPutBuffer(OUTPUTBUFFER *pOut, HFILE hFile) {
  *pOut = OUTPUTBUFFER{hFile, static_cast<PSZ>(std::malloc(OutBufferSize)), 0, NO_ERROR, 0};
  if (pOut->pBuffer != nullptr) return TRUE;
  pOut->Failure = ERROR_NOT_ENOUGH_MEMORY;
  return FALSE;
}

void FlushOutPut(OUTPUTBUFFER *pOut) {
  if (pOut->Used == 0) return;
  if (pOut->Failure == NO_ERROR) {
    errno = 0;
    pOut->Failure = OutPutStr(pOut->hFile, pOut->pBuffer, pOut->Used);
    if (pOut->Failure != NO_ERROR) pOut->SysError = errno;
  }
  pOut->Used = 0;
}

void PutOutPut(OUTPUTBUFFER *pOut, PCSZ pText, std::size_t Len) {
  if (pOut->pBuffer == nullptr) return;
  if (Len == 0) Len = std::strlen(pText);
  while (Len > 0) {
    std::size_t room = OutBufferSize - pOut->Used;
    std::size_t part = Len < room ? Len : room;
    std::memcpy(pOut->pBuffer + pOut->Used, pText, part);
    pOut->Used += static_cast<ULONG>(part);
    pText += part;
    Len -= part;
    if (pOut->Used == OutBufferSize) FlushOutPut(pOut);
  }
}

void EndOutPutBuffer(OUTPUTBUFFER *pOut) {
  std::free(pOut->pBuffer);
  pOut->pBuffer = nullptr;
  pOut->Used = 0;
}
