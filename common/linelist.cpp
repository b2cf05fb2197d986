// linelist.cpp - reads a text file into a list of lines (search path and lookup files).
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

} // namespace

ULONG LoadLinesToList(PCSZ pFile, BOOL bSkipEmpty) {
    PFILEBUFFERINFO pFBI = PrimeFileBuffer(pFile);
    if (!pFBI)
        return 0;
    ULONG hList = CreateList();
    // The reader hands out one empty line for a zero-byte file; such a file has no lines.
    if (hList && pFBI->FileSize > 0) {
        while (!FBDone(pFBI)) {
            PSZ pLine = GetNextLine(pFBI, nullptr);
            if (!pLine)
                continue; // no memory for this line: the reader has moved past it
            if (bSkipEmpty && *pLine == '\0')
                std::free(pLine);
            else
                AppendOrFree(hList, pLine);
        }
    }
    FBClose(pFBI);
    return hList;
}
