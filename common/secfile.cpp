// secfile.cpp - loading the lookup file and finding a node's entry in it.
#include "common/secfile.h"

#include <cstring>
#include <string>

#include "common/general.h"
#include "common/linelist.h"
#include "common/qvpath.h"
#include "common/tags.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"

ULONG hSecondaryFile = 0;

namespace {

constexpr char FileKeyOpen[] = ";file("; // an entry, up to the node's name

} // namespace

std::string LookUpFilePath(PCSZ pLine, PCSZ pDirName) {
    constexpr std::size_t keywordLength = KeywordLength(LookUpTag);
    if (!pLine || QvAsciiNCaseCmp(pLine, LookUpTag, keywordLength) != 0)
        return std::string();
    std::string path = pDirName ? pDirName : "";
    return path + pSkipBlankCharNStr(pLine + keywordLength);
}

void LoadLookUpFile(PCSZ pLine, PCSZ pDirName) { LoadLookUpFile(hSecondaryFile, pLine, pDirName); }

void LoadLookUpFile(ULONG &hInForce, PCSZ pLine, PCSZ pDirName) {
    std::string path = LookUpFilePath(pLine, pDirName);
    if (path.empty() || path.size() > QvMaxPath)
        return;
    ULONG hTable = LoadLinesToList(path.c_str(), TRUE);
    if (!hTable)
        return;
    // The last lookup file that opens is the one in force. Nothing points into the old table
    // yet: the profile is read before any node is looked up.
    DeleteCompleteList(hInForce);
    hInForce = hTable;
}

PCSZ ScanLookUpFile(PCSZ NodeName) { return ScanLookUpFile(hSecondaryFile, NodeName); }

PCSZ ScanLookUpFile(ULONG hTable, PCSZ NodeName) {
    if (!hTable || !NodeName)
        return nullptr;
    const std::string key = std::string(FileKeyOpen) + NodeName + ")";
    if (key.size() > QvMaxLookUpKey)
        return nullptr;
    PVOID walk = nullptr; // a cursor-free walk: the print thread looks up at the same time
    while (PCSZ pEntry = static_cast<PCSZ>(WalkList(hTable, &walk))) {
        if (QvAsciiNCaseCmp(pEntry, key.c_str(), key.size()) == 0)
            return pSkipBlankCharNStr(pEntry + key.size());
    }
    return nullptr;
}
