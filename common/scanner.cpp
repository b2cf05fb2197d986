// scanner.cpp - reads a source file up to the start line of a named node.
#include "common/scanner.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/os/chartext.h"

namespace {

constexpr char StartKeyOpen[] = ";start("; // a start line, up to the node's name

// The number of line ends in buf[from, to): an LF, or a CR not followed by an LF (buf[to] is
// readable). Every byte of a document passes here while its start lines are indexed, so it
// tests 16 bytes at a time where the processor has SSE2.
ULONG CountLineEnds(const BYTE *buf, ULONG from, ULONG to) {
    ULONG n = 0, q = from;
#if defined(__SSE2__)
    // Each byte of a block is 0xFF where a line ends; the bytes are summed in lanes of 8 bits,
    // emptied into n before any can overflow.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
    while (q + 16 <= to) {
        __m128i lanes = zero;
        for (int round = 0; round < 255 && q + 16 <= to; ++round, q += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buf + q));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buf + q + 1));
            const __m128i ends = _mm_or_si128(
                _mm_cmpeq_epi8(here, lf),
                _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr)));
            lanes = _mm_sub_epi8(lanes, ends);
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        n += static_cast<ULONG>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; q < to; ++q)
        n += (buf[q] == '\n') | (buf[q] == '\r' && buf[q + 1] != '\n');
    return n;
}

// Moves the reader past the lines it holds that cannot be a start line, without copying them:
// onto the next held line that begins with ';', or else onto the last line held, which the
// reader then hands out as usual (so fills, cut pieces and line ends stay its own business).
// A start line is what a reader waits for on every click; most lines of a big file are text.
// Returns the first byte passed over; the reader's next line begins where it stands now.
ULONG SkipLinesWithoutSemicolon(PFILEBUFFERINFO pFBI) {
    const ULONG first = pFBI->CurrLinePos, end = pFBI->LastLinePos;
    if (first >= end)
        return first; // the reader's next line needs a fill, or is owed a line end: its own case
    const BYTE *buf = pFBI->pFileBuffer;
    auto isLineStart = [&](ULONG q) {
        return q == first || buf[q - 1] == '\n' || (buf[q - 1] == '\r' && buf[q] != '\n');
    };
    for (ULONG q = first; q < end; ++q) {
        const void *pHit = std::memchr(buf + q, ';', end - q);
        if (!pHit)
            break;
        q = static_cast<ULONG>(static_cast<const BYTE *>(pHit) - buf);
        if (isLineStart(q)) {
            pFBI->CurrLinePos = q;
            return first;
        }
    }
    for (ULONG q = end - 1; q > first; --q) {
        if (isLineStart(q)) {
            pFBI->CurrLinePos = q;
            return first;
        }
    }
    return first;
}

// ScanStartLines for a reader that holds its whole file (FBHoldsWholeFile) and has not ended:
// no line of it is cut, so the start lines are found in the buffer directly, by their ';' at
// a line's start, and only they are handed out by the reader (FBGoToLinePos). The reader then
// ends, as after a scan line by line.
void ScanHeldStartLines(PFILEBUFFERINFO pFBI, StartLineFn fn, void *pContext, PSZ pScratch,
                        BOOL bLineNumbers) {
    const std::size_t openLen = sizeof(StartKeyOpen) - 1;
    const BYTE *buf = pFBI->pFileBuffer;
    const ULONG first = FBLinePos(pFBI), end = pFBI->LastLinePos;
    ULONG counted = first, lineEnds = 0; // line ends in [first, counted)
    for (ULONG q = first; q < end;) {
        const void *pHit = std::memchr(buf + q, ';', end - q);
        if (!pHit)
            break;
        const ULONG at = static_cast<ULONG>(static_cast<const BYTE *>(pHit) - buf);
        q = at + 1;
        if (at != first && buf[at - 1] != '\n' && buf[at - 1] != '\r')
            continue; // not at a line's start
        // A line end within the first bytes never matches: the key holds none. Most lines
        // that begin with ';' are other tags: their second letter tells them apart.
        if (end - at < openLen || (buf[at + 1] | 0x20) != 's' || !QvAsciiStartsNoCase(reinterpret_cast<PCSZ>(buf + at), StartKeyOpen, openLen))
            continue;
        if (bLineNumbers) {
            lineEnds += CountLineEnds(buf, counted, at);
            counted = at;
        }
        FBGoToLinePos(pFBI, at);
        const ULONG offset = FBLineOffset(pFBI);
        ULONG len = 0;
        PCSZ pLine = FBNextLineInPlace(pFBI, &len);
        if (!pLine)
            break;
        std::memcpy(pScratch, pLine, len);
        pScratch[len] = '\0';
        fn(pScratch, offset, bLineNumbers ? lineEnds + 1 : 0, pContext);
    }
    FBGoToLinePos(pFBI, end); // the reader has ended
}

} // namespace

BOOL IsStartLineOf(PCSZ pLine, PCSZ NodeName) {
    if (!pLine || !NodeName)
        return FALSE;
    // The ')' belongs to the key, so that Set does not stop at the start line of Setup.
    const std::size_t openLen = sizeof(StartKeyOpen) - 1, nameLen = std::strlen(NodeName);
    return QvAsciiNCaseCmp(pLine, StartKeyOpen, openLen) == 0 &&
                   QvAsciiNCaseCmp(pLine + openLen, NodeName, nameLen) == 0 &&
                   pLine[openLen + nameLen] == ')'
               ? TRUE
               : FALSE;
}

PSZ NodeScanner(PCSZ NodeName, PFILEBUFFERINFO pFBI) {
    if (!NodeName || !pFBI)
        return nullptr;
    while (!FBDone(pFBI)) {
        SkipLinesWithoutSemicolon(pFBI);
        PSZ pLine = GetNextLine(pFBI, nullptr);
        if (!pLine)
            continue; // no memory for this line: the reader has moved past it
        if (!FBContinuedPiece(pFBI) && IsStartLineOf(pLine, NodeName))
            return pLine;
        std::free(pLine);
    }
    return nullptr;
}

void ScanStartLines(PFILEBUFFERINFO pFBI, StartLineFn fn, void *pContext, BOOL bLineNumbers) {
    if (!pFBI || !fn)
        return;
    const std::size_t openLen = sizeof(StartKeyOpen) - 1;
    // A start line is copied into one buffer of the reader's size (a line never outgrows it)
    // to end it with a NUL; other lines are looked at where the reader holds them.
    PSZ pScratch = static_cast<PSZ>(std::malloc(pFBI->BufferSize + 1));
    if (pScratch && FBHoldsWholeFile(pFBI) && !FBDone(pFBI)) {
        ScanHeldStartLines(pFBI, fn, pContext, pScratch, bLineNumbers);
        std::free(pScratch);
        return;
    }
    ULONG lineNo = 0; // lines handed out or passed over so far
    while (!FBDone(pFBI)) {
        const ULONG skippedFrom = SkipLinesWithoutSemicolon(pFBI);
        lineNo += CountLineEnds(pFBI->pFileBuffer, skippedFrom, pFBI->CurrLinePos);
        const ULONG offset = FBLineOffset(pFBI);
        ULONG len = 0;
        PCSZ pLine = FBNextLineInPlace(pFBI, &len);
        if (!pLine)
            continue;
        ++lineNo; // each piece of a cut line counts, as the reader hands it out
        if (len < openLen || FBContinuedPiece(pFBI) ||
            QvAsciiNCaseCmp(pLine, StartKeyOpen, openLen) != 0)
            continue;
        PSZ pCopy = pScratch ? pScratch : static_cast<PSZ>(std::malloc(len + 1));
        if (!pCopy)
            continue; // no memory for this line: the reader has moved past it
        std::memcpy(pCopy, pLine, len);
        pCopy[len] = '\0';
        fn(pCopy, offset, bLineNumbers ? lineNo : 0, pContext);
        if (pCopy != pScratch)
            std::free(pCopy);
    }
    std::free(pScratch);
}
