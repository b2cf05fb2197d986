// filebuff.cpp - the buffered line reader.
//
// One buffer of at most MyMaxSize bytes per open file. A file that fits is read with one read;
// a larger one in chunks, each fill moving only the incomplete last line to the buffer's start.
// The one place that decides what ends a line is NextLineStart: CR LF, LF or CR.
//
// Two cases at a chunk's end need care:
//  - a CR as the chunk's last byte may be the first half of a CR LF; it stays with the
//    incomplete line and is carried into the next fill, so the pair is seen whole;
//  - a chunk without any line end (a line as long as the buffer or longer) is handed out whole
//    as one line, and the rest of that line comes out as the next line(s).
// What the next chunk owes the last line is kept in how far CurrLinePos passes LastLinePos:
// by 1, an LF that would complete a CR LF is skipped; by 2 (after a piece cut without a line
// end), the line end opening the next chunk belongs to that piece and is skipped.
#include "common/filebuff.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/os/os.h"

namespace {

constexpr BYTE kCtrlZ = 0x1A;  // end-of-file mark of old editors
constexpr BYTE kUtf8Bom[] = {0xEF, 0xBB, 0xBF};  // byte order mark that may open a UTF-8 file

bool IsLineEnd(BYTE b) { return b == '\n' || b == '\r'; }

// Offset of the first CR or LF in [from, to), or to when there is none. This scan is where the
// reader spends its time, so it tests 16 bytes at a time where the processor has SSE2 and 8
// bytes at a time otherwise; the lowest marked byte of a block is the first line end.
ULONG FindLineEnd(const BYTE *buf, ULONG from, ULONG to) {
  ULONG i = from;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  // Two blocks a round while they fit: most lines end within the first 64 bytes.
  while (to - i >= 32) {
    __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buf + i));
    __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buf + i + 16));
    __m128i endsLo = _mm_or_si128(_mm_cmpeq_epi8(lo, lf), _mm_cmpeq_epi8(lo, cr));
    __m128i endsHi = _mm_or_si128(_mm_cmpeq_epi8(hi, lf), _mm_cmpeq_epi8(hi, cr));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(endsLo)) |
                    static_cast<unsigned>(_mm_movemask_epi8(endsHi)) << 16;
    if (mask != 0) return i + static_cast<ULONG>(__builtin_ctz(mask));
    i += 32;
  }
  while (to - i >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buf + i));
    __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
    if (mask != 0) return i + static_cast<ULONG>(__builtin_ctz(mask));
    i += 16;
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  while (to - i >= 8) {
    std::uint64_t word;
    std::memcpy(&word, buf + i, sizeof word);
    std::uint64_t lf = word ^ (kOnes * '\n');
    std::uint64_t cr = word ^ (kOnes * '\r');
    if ((((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs) break;  // a CR or LF is here
    i += 8;
  }
#endif
  while (i < to && !IsLineEnd(buf[i])) ++i;
  return i;
}

// Offset just past the last line end in the first `end` bytes of a chunk that is not the
// file's last. A CR as the very last byte does not count (its LF may open the next chunk). A
// chunk without a line end gives `end`: it is handed out whole.
ULONG LastCompleteLineEnd(const BYTE *buf, ULONG end) {
  ULONG limit = (end > 0 && buf[end - 1] == '\r') ? end - 1 : end;
  for (ULONG i = limit; i > 0; --i) {
    if (IsLineEnd(buf[i - 1])) return i;
  }
  return end;
}

// Reads until want bytes have come, the file ends or a read fails.
APIRET ReadFully(HFILE hf, BYTE *into, ULONG want, ULONG *pGot) {
  *pGot = 0;
  while (*pGot < want) {
    ULONG n = 0;
    APIRET rc = DosRead(hf, into + *pGot, want - *pGot, &n);
    if (rc != NO_ERROR) return rc;
    if (n == 0) break;
    *pGot += n;
  }
  return NO_ERROR;
}

constexpr ULONG kOweLf = 1;       // CurrLinePos - LastLinePos: an LF may complete a CR
constexpr ULONG kOweLineEnd = 2;  // CurrLinePos - LastLinePos: a cut piece's line end may follow

// Where the line after the one ending at `stop` begins.
ULONG NextLineStart(const FileBufferInfoStruct *f, ULONG stop) {
  const BYTE *buf = f->pFileBuffer;
  bool chunkEnd = !f->fl.bReadItAll && f->LastLinePos == f->BufferSize;
  if (stop >= f->LastLinePos) {
    // No line end: the file's last line, or a piece of a line that fills the whole chunk.
    return f->fl.bReadItAll ? f->LastLinePos : f->LastLinePos + kOweLineEnd;
  }
  if (buf[stop] == '\n') return stop + 1;
  if (stop + 1 < f->LastLinePos) return buf[stop + 1] == '\n' ? stop + 2 : stop + 1;
  // A CR just before LastLinePos. Only a piece of an over-long line can end so at the very end
  // of a chunk; then its LF partner, if any, opens the next chunk.
  return chunkEnd ? stop + 1 + kOweLf : stop + 1;
}

// Skips at the start of a fresh chunk what the previous chunk's last line is owed, and at the
// file's start the UTF-8 byte order mark some editors write: it is no text, and left in place
// it would hide a start tag on the first line.
ULONG FirstLineStart(const FileBufferInfoStruct *f, ULONG owed) {
  const BYTE *buf = f->pFileBuffer;
  if (f->LastLinePos == 0) return 0;
  if (owed == 0 && f->BufferOffset == 0 && f->LastLinePos >= sizeof kUtf8Bom &&
      std::memcmp(buf, kUtf8Bom, sizeof kUtf8Bom) == 0)
    return sizeof kUtf8Bom;
  if (owed == kOweLf) return buf[0] == '\n' ? 1 : 0;
  if (owed == kOweLineEnd) {
    if (buf[0] == '\n') return 1;
    if (buf[0] == '\r') return (f->LastLinePos > 1 && buf[1] == '\n') ? 2 : 1;
  }
  return 0;
}

bool IsBomEnd(const FileBufferInfoStruct *f, ULONG pos) {
  return f->BufferOffset == 0 && pos == sizeof kUtf8Bom && f->LastLinePos >= sizeof kUtf8Bom &&
         std::memcmp(f->pFileBuffer, kUtf8Bom, sizeof kUtf8Bom) == 0;
}

// TRUE when the byte before buffer position pos ends a line (or pos opens the file's text):
// a line handed out from there is a line's first piece.
bool BeginsLine(const FileBufferInfoStruct *f, ULONG pos) {
  if (pos == 0) return !f->fl.bMidLine;
  return IsLineEnd(f->pFileBuffer[pos - 1]) || IsBomEnd(f, pos);
}

// TRUE when a line begins at file offset Offset of the open file: it opens the file or its
// text after the byte order mark, or the byte before it ends a line. Moves the file pointer.
bool LineBeginsAtOffset(HFILE hf, ULONG Offset) {
  if (Offset == 0) return true;
  BYTE head[sizeof kUtf8Bom] = {};
  ULONG at = 0, got = 0;
  if (Offset == sizeof kUtf8Bom && DosSetFilePtr(hf, 0, FILE_BEGIN, &at) == NO_ERROR &&
      ReadFully(hf, head, sizeof head, &got) == NO_ERROR && got == sizeof head &&
      std::memcmp(head, kUtf8Bom, sizeof kUtf8Bom) == 0)
    return true;
  BYTE before = 0;
  if (DosSetFilePtr(hf, static_cast<LONG>(Offset - 1), FILE_BEGIN, &at) != NO_ERROR ||
      ReadFully(hf, &before, 1, &got) != NO_ERROR || got != 1)
    return true;  // unreadable: the read from Offset fails too
  return IsLineEnd(before);
}

void FreeReader(PFILEBUFFERINFO f) {
  std::free(f->pFileBuffer);
  std::free(f);
}

}  // namespace

// Fills until the buffer holds the start of a line not yet handed out, or the file is all read.
// One fill may not be enough: when a cut piece's owed line end is the only line end of the new
// chunk, skipping it uses up the chunk's complete lines. Each fill reads at least one byte
// (the buffer keeps at most its incomplete last line), so this ends.
static void FillUntilALineIsHeld(PFILEBUFFERINFO f) {
  do {
    ReadMore(f);  // a failed fill has ended the file at what is held
  } while (!f->fl.bReadItAll && f->CurrLinePos >= f->LastLinePos);
}

APIRET ReadMore(PFILEBUFFERINFO f) {
  if (f == nullptr || f->pFileBuffer == nullptr) return ERROR_INVALID_PARAMETER;
  if (f->fl.bReadItAll) return NO_ERROR;  // nothing more to read
  BYTE *buf = f->pFileBuffer;
  // Keep what has not been handed out: normally the incomplete last line from LastLinePos,
  // and lines not yet taken as well should the fill be asked for early.
  ULONG keepFrom = f->AmountRead == 0 ? f->BufferSize : std::min(f->CurrLinePos, f->LastLinePos);
  ULONG owed = f->CurrLinePos > f->LastLinePos ? f->CurrLinePos - f->LastLinePos : 0;
  ULONG carry = f->BufferSize - keepFrom;
  const bool firstFill = f->AmountRead == carry;  // the new buffer opens the file
  const bool midLine = !firstFill && !BeginsLine(f, keepFrom);
  if (carry > 0) std::memmove(buf, buf + keepFrom, carry);
  f->fl.bMidLine = midLine ? 1 : 0;
  ULONG want = f->BufferSize - carry;
  ULONG got = 0;
  f->BufferOffset = f->AmountRead - carry;
  APIRET rc = ReadFully(f->CurrentFhd, buf + carry, want, &got);
  buf[carry + got] = '\0';
  f->AmountRead += got;
  bool ended = rc != NO_ERROR || got < want || f->AmountRead >= f->FileSize;
  if (!ended) {
    f->LastLinePos = LastCompleteLineEnd(buf, carry + got);
  } else {
    // The file's end, or all of it that can be had (it shrank or a read failed): what is held
    // is the rest of the file.
    f->fl.bReadItAll = 1;
    f->LastLinePos = carry + got;
    if (rc == NO_ERROR && f->LastLinePos > 0 && buf[f->LastLinePos - 1] == kCtrlZ) {
      buf[--f->LastLinePos] = '\0';
    }
  }
  // One search of the whole fill spares every line its own.
  f->fl.bNulFree = std::memchr(buf, '\0', carry + got) == nullptr ? 1 : 0;
  f->CurrLinePos = FirstLineStart(f, owed);
  return rc;
}

PFILEBUFFERINFO PrimeFileBuffer(PCSZ pszFile) {
  HFILE hf = QV_INVALID_HFILE;
  QVOPENEDFILE seen{};
  if (QvOpenForReading(pszFile, &hf, &seen) != NO_ERROR) return nullptr;
  return PrimeFileBufferFrom(hf, seen);
}

namespace {

// The size of the open file: its open's stamp holds it for a regular file; a device is asked
// where its end lies, as a reader has always asked. FALSE when it has no size a reader takes
// (a position beyond 32 bits, or none).
bool SizeOf(HFILE hf, const QVOPENEDFILE &Seen, ULONG *pSize) {
  if (Seen.Type == HANDTYPE_FILE) {
    if (Seen.Stamp.Size > 0xFFFFFFFFull) return false;
    *pSize = static_cast<ULONG>(Seen.Stamp.Size);
    return true;
  }
  ULONG start = 0;
  return DosSetFilePtr(hf, 0, FILE_END, pSize) == NO_ERROR &&
         DosSetFilePtr(hf, 0, FILE_BEGIN, &start) == NO_ERROR;
}

}  // namespace

PFILEBUFFERINFO PrimeFileBufferFrom(HFILE hf, const QVOPENEDFILE &Seen) {
  ULONG size = 0;
  auto *f = static_cast<PFILEBUFFERINFO>(std::calloc(1, sizeof(FileBufferInfoStruct)));
  if (f == nullptr || !SizeOf(hf, Seen, &size)) {
    DosClose(hf);
    std::free(f);
    return nullptr;
  }
  f->CurrentFhd = hf;
  f->Opened = Seen;
  f->FileSize = size;
  f->BufferSize = size < MyMaxSize ? size : MyMaxSize;
  f->pFileBuffer = static_cast<PBYTE>(std::malloc(f->BufferSize + 1));
  if (f->pFileBuffer == nullptr) {
    DosClose(hf);
    FreeReader(f);
    return nullptr;
  }
  f->pFileBuffer[0] = '\0';
  f->pFileBuffer[f->BufferSize] = '\0';
  f->AmountRead = 0;
  f->LastLinePos = f->BufferSize;
  f->CurrLinePos = 0;
  if (ReadMore(f) != NO_ERROR) {
    DosClose(hf);
    FreeReader(f);
    return nullptr;
  }
  return f;
}

PCSZ FBNextLineInPlace(PFILEBUFFERINFO f, ULONG *pLen) {
  if (f == nullptr || f->pFileBuffer == nullptr || f->fl.bCompleted) return nullptr;
  if (f->CurrLinePos < f->LastLinePos) {
    // Nearly every line: it ends before the last byte held, so neither a fill nor the end of
    // the chunk has a say in where the next one begins.
    const BYTE *buf = f->pFileBuffer;
    const ULONG start = f->CurrLinePos;
    const ULONG stop = FindLineEnd(buf, start, f->LastLinePos);
    if (stop + 1 < f->LastLinePos) {
      f->fl.bPiece = BeginsLine(f, start) ? 0 : 1;
      f->CurrLinePos = buf[stop] == '\n' || buf[stop + 1] != '\n' ? stop + 1 : stop + 2;
      f->fl.bCompleted = f->fl.bReadItAll && f->CurrLinePos >= f->LastLinePos;
      *pLen = stop - start;
      return reinterpret_cast<PCSZ>(buf + start);
    }
  }
  if (f->CurrLinePos >= f->LastLinePos) {
    bool emptyFile = f->CurrLinePos == 0 && f->LastLinePos == 0;  // no data from the start
    FillUntilALineIsHeld(f);
    // Nothing came after the previous line's end: there is no further line. A file without
    // any data still gives its one empty line.
    if (f->fl.bReadItAll && f->CurrLinePos >= f->LastLinePos && !emptyFile) {
      f->fl.bCompleted = 1;
      return nullptr;
    }
  }
  ULONG start = f->CurrLinePos;
  ULONG stop = FindLineEnd(f->pFileBuffer, start, f->LastLinePos);
  if (stop >= f->LastLinePos && !f->fl.bReadItAll && start > 0) {
    // A piece of a line that does not end in this chunk, begun after a byte order mark or an
    // owed line end: moved to the buffer's start first, it is a whole buffer long, as when the
    // reader comes to the line by FBSeekLine.
    ReadMore(f);
    start = f->CurrLinePos;
    stop = FindLineEnd(f->pFileBuffer, start, f->LastLinePos);
  }
  f->fl.bPiece = BeginsLine(f, start) ? 0 : 1;
  f->CurrLinePos = NextLineStart(f, stop);
  f->fl.bCompleted = f->fl.bReadItAll && f->CurrLinePos >= f->LastLinePos;
  *pLen = stop - start;
  return reinterpret_cast<PCSZ>(f->pFileBuffer + start);
}

PSZ GetNextLine(PFILEBUFFERINFO f, PSZ WhereToPutIt) {
  ULONG length = 0;
  PCSZ pText = FBNextLineInPlace(f, &length);
  if (pText == nullptr) return nullptr;
  PSZ line = WhereToPutIt != nullptr ? WhereToPutIt : static_cast<PSZ>(std::malloc(length + 1));
  if (line != nullptr) {
    std::memcpy(line, pText, length);
    line[length] = '\0';
  }
  return line;
}

BOOL FBHoldsWholeFile(PFILEBUFFERINFO f) {
  return f != nullptr && f->pFileBuffer != nullptr && f->fl.bReadItAll && f->FileSize > 0 &&
                 f->FileSize <= f->BufferSize && f->AmountRead == f->FileSize
             ? TRUE
             : FALSE;
}

ULONG FBLinePos(PFILEBUFFERINFO f) { return f == nullptr ? 0 : f->CurrLinePos; }

BOOL FBGoToLinePos(PFILEBUFFERINFO f, ULONG Pos) {
  if (!FBHoldsWholeFile(f) || Pos > f->LastLinePos) return FALSE;
  f->CurrLinePos = Pos;
  f->fl.bCompleted = Pos >= f->LastLinePos;  // as GetNextLine leaves it after the line before
  return TRUE;
}

ULONG FBLineOffset(PFILEBUFFERINFO f) {
  if (f == nullptr || f->pFileBuffer == nullptr) return 0;
  // Where the next line begins may depend on the next chunk (a line end owed to the last
  // line); GetNextLine would make that fill before handing the line out.
  if (!f->fl.bCompleted && f->CurrLinePos >= f->LastLinePos) FillUntilALineIsHeld(f);
  const bool emptyLineDue = f->CurrLinePos == 0 && f->LastLinePos == 0;  // a file without data
  if (f->fl.bCompleted || (f->fl.bReadItAll && f->CurrLinePos >= f->LastLinePos && !emptyLineDue))
    return f->FileSize;
  return f->BufferOffset + f->CurrLinePos;
}

BOOL FBSeekLine(PFILEBUFFERINFO f, ULONG Offset) {
  if (f == nullptr || f->pFileBuffer == nullptr || Offset > f->FileSize) return FALSE;
  // A line that begins inside the held lines is handed out from the buffer as it stands.
  if (Offset >= f->BufferOffset && Offset - f->BufferOffset < f->LastLinePos &&
      f->AmountRead > 0) {
    f->CurrLinePos = Offset - f->BufferOffset;
    f->fl.bCompleted = 0;
    return TRUE;
  }
  const bool midLine = !LineBeginsAtOffset(f->CurrentFhd, Offset);
  ULONG at = 0;
  if (DosSetFilePtr(f->CurrentFhd, static_cast<LONG>(Offset), FILE_BEGIN, &at) != NO_ERROR ||
      at != Offset) {
    f->fl.bReadItAll = 1;
    f->fl.bCompleted = 1;
    return FALSE;
  }
  // As a reader that has just handed out the line before Offset and owes it nothing: the
  // next fill carries nothing and reads from Offset on.
  f->AmountRead = Offset;
  f->LastLinePos = f->BufferSize;
  f->CurrLinePos = f->BufferSize;
  f->fl.bReadItAll = 0;
  f->fl.bCompleted = 0;
  if (Offset == f->FileSize) {
    // Nothing follows; only a file without any data still has its one empty line to give.
    f->BufferOffset = Offset;
    f->LastLinePos = 0;
    f->CurrLinePos = 0;
    f->fl.bReadItAll = 1;
    f->fl.bCompleted = f->FileSize > 0;
    return TRUE;
  }
  const APIRET rc = ReadMore(f);
  f->fl.bMidLine = midLine ? 1 : 0;
  return rc == NO_ERROR ? TRUE : FALSE;
}

void FBClose(PFILEBUFFERINFO f) {
  if (f == nullptr) return;
  DosClose(f->CurrentFhd);
  FreeReader(f);
}
