// srctext.cpp - reads a source file into one block of lines.
#include "tools/srctext.h"

#include <cstdlib>
#include <cstring>

#include "common/filebuff.h"

namespace {

// Makes room for Need more bytes of text and one more line start; FALSE when memory runs out.
BOOL Reserve(SOURCETEXT *pText, ULONG &TextCapacity, ULONG &LineCapacity, ULONG Need) {
  if (pText->TextSize + Need > TextCapacity) {
    // Doubling keeps the number of moves small: with 4000 bytes used, a capacity of 4096 and Need
    // 200, the block grows to 8192.
    ULONG capacity = TextCapacity ? TextCapacity : 4096;
    while (pText->TextSize + Need > capacity) capacity *= 2;
    // A failed realloc leaves the old block valid and still held by pText, so the caller can free
    // it.
    auto *p = static_cast<PSZ>(std::realloc(pText->pText, capacity));
    if (p == nullptr) return FALSE;
    pText->pText = p;
    TextCapacity = capacity;
  }
  if (pText->NumLines == LineCapacity) {
    ULONG capacity = LineCapacity ? LineCapacity * 2 : 256;
    auto *p = static_cast<ULONG *>(std::realloc(pText->pLineStart, capacity * sizeof(ULONG)));
    if (p == nullptr) return FALSE;
    pText->pLineStart = p;
    LineCapacity = capacity;
  }
  return TRUE;
}

}  // namespace

SOURCETEXT *ReadSourceText(PCSZ pPath, BOOL bSkipEmpty) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(pPath);
  if (pFBI == nullptr) return nullptr;
  // Zeroed, so the first realloc calls start from null and FreeSourceText works at any stage; a
  // file without lines gives a non-null result with NumLines 0.
  auto *pText = static_cast<SOURCETEXT *>(std::calloc(1, sizeof(SOURCETEXT)));
  auto *pLine = static_cast<PSZ>(std::malloc(MyMaxSize + 1));   // a line is never longer
  ULONG textCapacity = 0, lineCapacity = 0;
  BOOL ok = pText != nullptr && pLine != nullptr;
  while (ok && !FBDone(pFBI)) {
    // A null line does not end the read; only FBDone does.
    if (GetNextLine(pFBI, pLine) == nullptr) continue;
    ULONG length = static_cast<ULONG>(std::strlen(pLine));
    if (length == 0 && bSkipEmpty) continue;
    ok = Reserve(pText, textCapacity, lineCapacity, length + 1);
    if (!ok) break;
    // Starts are offsets, since realloc may move the text: "ab" then "c" start at 0 and 3, leaving
    // TextSize 5.
    pText->pLineStart[pText->NumLines++] = pText->TextSize;
    std::memcpy(pText->pText + pText->TextSize, pLine, length + 1);
    pText->TextSize += length + 1;
  }
  std::free(pLine);
  FBClose(pFBI);
  // pText itself may be null here, which FreeSourceText accepts.
  if (!ok) {
    FreeSourceText(pText);
    return nullptr;
  }
  return pText;
}

void FreeSourceText(SOURCETEXT *pText) {
  if (pText == nullptr) return;
  std::free(pText->pText);
  std::free(pText->pLineStart);
  std::free(pText);
}
