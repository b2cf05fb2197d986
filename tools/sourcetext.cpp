// sourcetext.cpp - reads a source file into one block of lines.
#include "tools/sourcetext.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/filebuff.h"

namespace {

// Makes room for Need more bytes of text and one more line start; FALSE when memory runs out.
BOOL Reserve(SOURCETEXT *pText, std::uint64_t Need) {
  constexpr std::uint64_t MaxRoom = 0xFFFFFFFFu;   // offsets are 32-bit
  std::uint64_t wanted = pText->TextSize + Need;
  if (wanted > MaxRoom) return FALSE;
  if (wanted > pText->TextRoom) {
    // Exactly what is asked for the first time (the whole file), twice as much after that: a
    // file's text is then one block of about its size, which the heap can hand out again.
    std::uint64_t room = std::max<std::uint64_t>(wanted, std::uint64_t{pText->TextRoom} * 2);
    if (room > MaxRoom) room = MaxRoom;
    auto *p = static_cast<PSZ>(std::realloc(pText->pText, room));
    if (p == nullptr) return FALSE;
    pText->pText = p;
    pText->TextRoom = static_cast<ULONG>(room);
  }
  if (pText->NumLines == pText->LineRoom) {
    if (pText->LineRoom >= MaxRoom / 2 / sizeof(ULONG)) return FALSE;
    ULONG room = pText->LineRoom ? pText->LineRoom * 2 : 256;
    auto *p = static_cast<ULONG *>(std::realloc(pText->pLineStart, room * sizeof(ULONG)));
    if (p == nullptr) return FALSE;
    pText->pLineStart = p;
    pText->LineRoom = room;
  }
  return TRUE;
}

// Notes line Index as a later piece of a cut line; FALSE when memory runs out.
BOOL NotePiece(SOURCETEXT *pText, ULONG Index) {
  if (pText->NumPieces == pText->PieceRoom) {
    ULONG room = pText->PieceRoom ? pText->PieceRoom * 2 : 16;
    auto *p = static_cast<ULONG *>(std::realloc(pText->pPieces, room * sizeof(ULONG)));
    if (p == nullptr) return FALSE;
    pText->pPieces = p;
    pText->PieceRoom = room;
  }
  pText->pPieces[pText->NumPieces++] = Index;
  return TRUE;
}

}  // namespace

BOOL SourceLineContinues(const SOURCETEXT *pText, ULONG Index) {
  const ULONG *first = pText->pPieces, *end = first + pText->NumPieces;
  return pText->NumPieces > 0 && std::binary_search(first, end, Index) ? TRUE : FALSE;
}

BOOL LoadSourceText(SOURCETEXT *pText, PCSZ pPath, BOOL bSkipEmpty) {
  return LoadSourceTextFrom(pText, PrimeFileBuffer(pPath), bSkipEmpty);
}

BOOL LoadSourceTextFrom(SOURCETEXT *pText, PFILEBUFFERINFO pFBI, BOOL bSkipEmpty) {
  pText->NumLines = 0;
  pText->TextSize = 0;
  pText->NumPieces = 0;
  if (pFBI == nullptr) return FALSE;
  // Room for the whole file at once: its lines take at most its size and one NUL more.
  BOOL ok = Reserve(pText, std::uint64_t{pFBI->FileSize} + MyMaxSize + 2);
  while (ok && !FBDone(pFBI)) {
    // The reader copies the line straight to its place; a line is never longer than MyMaxSize.
    if (pText->TextRoom - pText->TextSize < MyMaxSize + 1 || pText->NumLines == pText->LineRoom) {
      ok = Reserve(pText, MyMaxSize + 1);
      if (!ok) break;
    }
    PSZ pLine = pText->pText + pText->TextSize;
    if (GetNextLine(pFBI, pLine) == nullptr) continue;
    ULONG length = static_cast<ULONG>(std::strlen(pLine));
    if (length == 0 && bSkipEmpty) continue;
    if (FBContinuedPiece(pFBI) && !NotePiece(pText, pText->NumLines)) {
      ok = FALSE;
      break;
    }
    pText->pLineStart[pText->NumLines++] = pText->TextSize;
    pText->TextSize += length + 1;
  }
  FBClose(pFBI);
  if (!ok) {
    pText->NumLines = 0;
    pText->TextSize = 0;
    pText->NumPieces = 0;
  }
  return ok;
}

SOURCETEXT *ReadSourceText(PCSZ pPath, BOOL bSkipEmpty) {
  auto *pText = static_cast<SOURCETEXT *>(std::calloc(1, sizeof(SOURCETEXT)));
  if (pText == nullptr) return nullptr;
  if (!LoadSourceText(pText, pPath, bSkipEmpty)) {
    FreeSourceText(pText);
    return nullptr;
  }
  // A text that is kept gives back the room it was read with.
  if (auto *p = static_cast<PSZ>(std::realloc(pText->pText, pText->TextSize + 1))) {
    pText->pText = p;
    pText->TextRoom = pText->TextSize + 1;
  }
  if (pText->NumLines > 0) {
    auto *p = static_cast<ULONG *>(std::realloc(pText->pLineStart, pText->NumLines * sizeof(ULONG)));
    if (p != nullptr) {
      pText->pLineStart = p;
      pText->LineRoom = pText->NumLines;
    }
  }
  return pText;
}

void FreeSourceText(SOURCETEXT *pText) {
  if (pText == nullptr) return;
  std::free(pText->pText);
  std::free(pText->pLineStart);
  std::free(pText->pPieces);
  std::free(pText);
}
