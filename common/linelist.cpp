// linelist.cpp - reads a text file into a list of lines (search path and lookup files, the
// text of a ;show() node).
#include "common/linelist.h"

#include <cstdlib>

#include "common/filebuff.h"
#include "listhndl/listhndl.h"

namespace {

// Appends pLine to hList; frees it when the list could not take it.
void AppendOrFree(ULONG hList, PSZ pLine) {
    ULONG before = ListSize(hList);
    AddToEnd(hList, pLine);
    if (ListSize(hList) == before)
        std::free(pLine);
}

constexpr ULONG NoLimit = 0xFFFFFFFFu;

} // namespace

ULONG LoadLinesToList(PCSZ pFile, BOOL bSkipEmpty) {
    return LoadFirstLines(pFile, bSkipEmpty, NoLimit, NoLimit, nullptr);
}

ULONG LoadFirstLines(PCSZ pFile, BOOL bSkipEmpty, ULONG MaxBytes, ULONG MaxLines, ULONG *pOffset) {
    PFILEBUFFERINFO pFBI = PrimeFileBuffer(pFile);
    if (!pFBI)
        return 0;
    ULONG hList = CreateList();
    ULONG Taken = 0;
    // The reader hands out one empty line for a zero-byte file; such a file has no lines.
    if (hList && pFBI->FileSize > 0) {
        // The offset is asked only under a limit: a line of NUL bytes is short as a string
        // but not in memory, so what was read counts, not the lines' lengths.
        while (!FBDone(pFBI) && Taken < MaxLines && (MaxBytes == NoLimit || FBLineOffset(pFBI) < MaxBytes)) {
            PSZ pLine = GetNextLine(pFBI, nullptr);
            if (!pLine)
                continue; // no memory for this line: the reader has moved past it
            Taken++;
            if (bSkipEmpty && *pLine == '\0')
                std::free(pLine);
            else
                AppendOrFree(hList, pLine);
        }
    }
    if (pOffset)
        *pOffset = FBDone(pFBI) ? pFBI->FileSize : FBLineOffset(pFBI);
    FBClose(pFBI);
    return hList;
}
