// sourcetext.h - a source file held in memory as its lines, for the walks that visit every line.
//
// The console programs read every line of a document, some of them several times (nested
// nodes, several nodes of one file). A SOURCETEXT holds a whole file, read once through the
// line reader, in one block: its lines one after another, each NUL-terminated, and where each
// begins. Lines are what the line reader hands out (any line end; at most MyMaxSize bytes),
// and the text keeps which lines are later pieces of a cut line.
#pragma once

#include "common/filebuff.h"
#include "platform/os/ostypes.h"

// A file's lines.
struct SOURCETEXT {
  PSZ pText;          // the lines, each ended by NUL (owned)
  ULONG *pLineStart;  // offset in pText of each line (owned)
  ULONG NumLines;     // number of lines
  ULONG TextSize;     // bytes used in pText
  ULONG TextRoom;     // bytes allocated for pText
  ULONG LineRoom;     // line starts allocated for pLineStart
  ULONG *pPieces;     // indexes of the lines that are later pieces of a cut line, ascending (owned)
  ULONG NumPieces;    // number of such lines
  ULONG PieceRoom;    // indexes allocated for pPieces
};

// Reads the file pPath; with bSkipEmpty its empty lines are left out. Returns a new SOURCETEXT
// (free it with FreeSourceText), or null when the file cannot be opened or memory runs out.
SOURCETEXT *ReadSourceText(PCSZ pPath, BOOL bSkipEmpty);

// Reads the file pPath into pText in place of what it held, reusing its memory (one text can
// serve a whole walk). FALSE, with pText empty, when the file cannot be opened or memory runs
// out.
BOOL LoadSourceText(SOURCETEXT *pText, PCSZ pPath, BOOL bSkipEmpty);
// The same from a new reader of the file (null: it could not be opened), which it closes.
BOOL LoadSourceTextFrom(SOURCETEXT *pText, PFILEBUFFERINFO pFBI, BOOL bSkipEmpty);

// Frees the text; null is accepted.
void FreeSourceText(SOURCETEXT *pText);

// Line Index (from 0) of the text; the caller keeps Index below NumLines. The line may be
// rewritten in place as long as it does not grow.
inline PSZ SourceLine(const SOURCETEXT *pText, ULONG Index) {
  return pText->pText + pText->pLineStart[Index];
}

// TRUE when line Index is a later piece of a line the reader cut for its length: text,
// whatever it begins with.
BOOL SourceLineContinues(const SOURCETEXT *pText, ULONG Index);

// TRUE when line Index can be a tag, start or end line: it begins with ';' and is the first
// piece of its line.
inline BOOL SourceTagLine(const SOURCETEXT *pText, ULONG Index) {
  return SourceLine(pText, Index)[0] == ';' && !SourceLineContinues(pText, Index);
}

// Length of line Index as it was read (the caller keeps Index below NumLines): the lines lie one
// after another, each ended by its NUL.
inline ULONG SourceLineLength(const SOURCETEXT *pText, ULONG Index) {
  ULONG end = Index + 1 < pText->NumLines ? pText->pLineStart[Index + 1] : pText->TextSize;
  return end - pText->pLineStart[Index] - 1;
}
