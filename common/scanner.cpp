// scanner.cpp - reads a source file up to the start line of a named node.
#include "common/scanner.h"

#include <cstdlib>
#include <cstring>

#include "platform/os/chartext.h"

namespace {

constexpr char StartKeyOpen[] = ";start("; // a start line, up to the node's name

// The number of line ends in buf[from, to): an LF, or a CR not followed by an LF.
ULONG CountLineEnds(const BYTE *buf, ULONG from, ULONG to) {
    ULONG n = 0;
    for (ULONG q = from; q < to; ++q)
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
        if (IsStartLineOf(pLine, NodeName))
            return pLine;
        std::free(pLine);
    }
    return nullptr;
}

void ScanStartLines(PFILEBUFFERINFO pFBI, StartLineFn fn, void *pContext) {
    if (!pFBI || !fn)
        return;
    const std::size_t openLen = sizeof(StartKeyOpen) - 1;
    // Every line goes through one copy of the reader's size: a line never outgrows its buffer.
    PSZ pScratch = static_cast<PSZ>(std::malloc(pFBI->BufferSize + 1));
    ULONG lineNo = 0; // lines handed out or passed over so far
    while (!FBDone(pFBI)) {
        const ULONG skippedFrom = SkipLinesWithoutSemicolon(pFBI);
        lineNo += CountLineEnds(pFBI->pFileBuffer, skippedFrom, pFBI->CurrLinePos);
        const ULONG offset = FBLineOffset(pFBI);
        PSZ pLine = GetNextLine(pFBI, pScratch);
        if (!pLine) {
            if (!FBDone(pFBI))
                ++lineNo; // a line the reader moved past without memory for it
            continue;
        }
        ++lineNo;
        if (QvAsciiNCaseCmp(pLine, StartKeyOpen, openLen) == 0)
            fn(pLine, offset, lineNo, pContext);
        if (pLine != pScratch)
            std::free(pLine);
    }
    std::free(pScratch);
}
