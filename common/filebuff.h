// filebuff.h - the buffered line reader through which every text file is read.
//
// A file is handed out one line at a time, without its line end, while at most one buffer of
// MyMaxSize bytes of it is held in memory. CR LF, a lone LF and a lone CR each end a line
// (a CR LF split across two fills is still one line end). A Ctrl-Z as the very last byte of
// the file is an end-of-file mark and not part of the text; so is a UTF-8 byte order mark as
// its first three bytes. A line that does not fit the buffer is cut: it is handed out in
// pieces of at most MyMaxSize bytes, each piece as one line, and its line end ends the last
// piece; FBContinuedPiece tells a later piece, which is text whatever it begins with. No byte is lost or repeated, and no read loops. A file without data (zero bytes, or
// only the Ctrl-Z mark) gives one empty line; a file of the byte order mark alone gives none.
// Where only the next fill can show that nothing follows (a file that shrank while being read,
// or a last LF whose CR closed a chunk), GetNextLine gives null once after the last line:
// callers take null as the end too.
#pragma once

#include "platform/os/os.h"
#include "platform/os/ostypes.h"

inline constexpr ULONG MyMaxSize = 65000;  // the largest buffer, and the size of one read

struct FileBufferFlags {
  BYTE bReadItAll : 1;  // the last byte of the file is in the buffer
  BYTE bCompleted : 1;  // the last line has been handed out
  BYTE bMidLine : 1;    // the buffer's first byte continues a line cut at the fill before
  BYTE bPiece : 1;      // the line last handed out is a later piece of a cut line
  BYTE bNulFree : 1;    // no byte of the data held is NUL
  BYTE bReserved : 3;   // zero
};

struct FileBufferInfoStruct {
  HFILE CurrentFhd;     // the open file
  ULONG FileSize;       // size of the file in bytes, taken when it was opened
  ULONG AmountRead;     // bytes read from the file so far
  ULONG CurrLinePos;    // offset in the buffer where the next line begins
  ULONG LastLinePos;    // just past the last complete line; once all is read, the data's end
  ULONG BufferSize;     // capacity of the buffer, not counting the byte for a final NUL
  PBYTE pFileBuffer;    // the buffer, BufferSize + 1 bytes
  FileBufferFlags fl;   // read-all and completed flags
  ULONG BufferOffset;   // file offset of the buffer's first byte
  QVOPENEDFILE Opened;  // what opening the file saw: its kind, stamp and identity
};
using FILEBUFFERINFO = FileBufferInfoStruct;
using PFILEBUFFERINFO = FileBufferInfoStruct *;

// Opens the file (`\` or `/` separators, letter case matched when needed) and makes the first
// fill. Returns the new reader, or null when the file cannot be opened, its size cannot be
// taken, memory runs out or the first read fails; then nothing is left open. Shows nothing.
PFILEBUFFERINFO PrimeFileBuffer(PCSZ pszFile);

// The same for a file already open for reading (hf, with what its open saw in Seen, as
// QvOpenForReading gives them): the reader takes the handle over, and closes it when it
// cannot be made.
PFILEBUFFERINFO PrimeFileBufferFrom(HFILE hf, const QVOPENEDFILE &Seen);

// The next line as a NUL-terminated string, or null once the file is completed. With
// WhereToPutIt null the line is a new malloc'd string the caller frees; otherwise it is copied
// into WhereToPutIt (which must hold the line and its NUL) and that is returned. When memory
// for the copy runs out, null is returned for that line and the reader still moves past it.
PSZ GetNextLine(PFILEBUFFERINFO pFBI, PSZ WhereToPutIt);

// The next line as GetNextLine hands it out, without a copy: its first byte in the reader's
// buffer and its length in *pLen. It is not NUL-terminated (a line end, or the NUL after the
// data, follows it) and stays valid until the reader is next used. Null once the file is
// completed.
PCSZ FBNextLineInPlace(PFILEBUFFERINFO pFBI, ULONG *pLen);

// TRUE when the line GetNextLine last handed out is a later piece of a line that was cut for
// its length: it continues the text of the piece before it, and is never a tag, start or end
// line, whatever it begins with. FALSE for a line's first piece and for a null reader.
inline BOOL FBContinuedPiece(PFILEBUFFERINFO pFBI) { return pFBI != nullptr && pFBI->fl.bPiece ? TRUE : FALSE; }

// TRUE when no line the buffer now holds has a NUL byte in it, so that a caller who takes lines
// as C strings needs no search for one in each line; FALSE for a null reader.
inline BOOL FBHoldsNoNul(PFILEBUFFERINFO pFBI) { return pFBI != nullptr && pFBI->fl.bNulFree ? TRUE : FALSE; }

// TRUE once the last line has been handed out (and for a null reader). Inline, as the node
// readers ask it for every line.
inline BOOL FBDone(PFILEBUFFERINFO pFBI) { return pFBI == nullptr || pFBI->fl.bCompleted ? TRUE : FALSE; }

// Closes the file and frees the buffer and the record. Null is accepted and does nothing.
void FBClose(PFILEBUFFERINFO pFBI);

// TRUE when the reader holds its whole file, read in one fill (a file of 1 to MyMaxSize bytes
// that did not change size while read): then it can go back to any line it has passed.
BOOL FBHoldsWholeFile(PFILEBUFFERINFO pFBI);

// Where the next line begins, as a position for FBGoToLinePos; 0 for a null reader.
ULONG FBLinePos(PFILEBUFFERINFO pFBI);

// Makes the line at Pos (a value FBLinePos gave for this reader) the next one handed out, as
// if the reader had just reached it. FALSE, and nothing changes, when the reader does not hold
// its whole file or Pos lies beyond its data.
BOOL FBGoToLinePos(PFILEBUFFERINFO pFBI, ULONG Pos);

// The file offset at which the next line handed out begins (a fill it needs first is made
// now), for FBSeekLine; the file's size once no line is left, 0 for a null reader.
ULONG FBLineOffset(PFILEBUFFERINFO pFBI);

// Makes the line that begins at file offset Offset (a value FBLineOffset gave for this file)
// the next one handed out, exactly as a reader that read the file from its start up to there
// would hand it out. Within the buffer held nothing is read; elsewhere the file is read from
// Offset on. FALSE when Offset lies beyond the file or the read fails (the reader then ends).
BOOL FBSeekLine(PFILEBUFFERINFO pFBI, ULONG Offset);

// The fill step that GetNextLine makes when the buffer's lines are used up: moves the
// incomplete last line (and any line not yet handed out) to the start of the buffer and reads
// after it. Returns the read's return code (0 = success). A read that fails or brings nothing
// before the whole file is read ends the file at the data already held.
APIRET ReadMore(PFILEBUFFERINFO pFBI);
