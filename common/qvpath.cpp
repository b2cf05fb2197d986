// qvpath.cpp - loading the search path file and searching along it.
#include "common/qvpath.h"

#include <cstring>
#include <string>

#include "common/linelist.h"
#include "common/tags.h"
#include "listhndl/listhndl.h"
#include "platform/os/os.h"

PCSZ pQVPathFile = nullptr;
ULONG hQVPath = 0;

namespace {

// The directory part of pPath: up to and including its last separator; "" when it has none.
std::string DirectoryPart(PCSZ pPath) {
    std::string path = pPath ? pPath : "";
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Copies text (at most QvMaxPath bytes, checked by the caller) into a caller path buffer.
void CopyPath(PSZ pDest, const std::string &text) {
    std::memcpy(pDest, text.c_str(), text.size() + 1);
}

void NormalizeEveryLine(ULONG hList) {
    PVOID walk = nullptr;
    while (PVOID pLine = WalkList(hList, &walk))
        QvNormalizeSeparators(static_cast<PSZ>(pLine));
}

} // namespace

BOOL QvOpenSourceFile(PCSZ pPath, PHFILE phf, QVOPENEDFILE *pSeen) {
    *phf = QV_INVALID_HFILE;
    if (!pPath || !*pPath)
        return FALSE;
    HFILE hf = QV_INVALID_HFILE;
    if (QvOpenForReading(pPath, &hf, pSeen) != NO_ERROR)
        return FALSE;
    // A device or a pipe is no source file: /dev/zero would be read for ever, a port would
    // print. Such a name is taken as one that names nothing.
    if (pSeen->Type != HANDTYPE_FILE) {
        DosClose(hf);
        return FALSE;
    }
    *phf = hf;
    return TRUE;
}

BOOL QvFileCanBeOpened(PCSZ pPath) {
    HFILE hf = QV_INVALID_HFILE;
    QVOPENEDFILE seen{};
    if (!QvOpenSourceFile(pPath, &hf, &seen))
        return FALSE;
    DosClose(hf);
    return TRUE;
}

std::string QvPathFileName(PCSZ pPgmLocation) {
    PCSZ pName = pQVPathFile ? pQVPathFile : DefaultQVPathFile;
    // An absolute name from the "/p=" option stands on its own.
    std::string name = QvIsSeparator(pName[0]) ? std::string() : DirectoryPart(pPgmLocation);
    return name + pName;
}

void LoadQVPath(PCSZ pPgmLocation) {
    if (!pQVPathFile)
        pQVPathFile = DefaultQVPathFile;
    std::string name = QvPathFileName(pPgmLocation);
    if (name.size() > QvMaxPath)
        return;
    ULONG hList = LoadLinesToList(name.c_str(), FALSE);
    if (!hList)
        return;
    NormalizeEveryLine(hList);
    hQVPath = hList;
}

APIRET QVPathScan(PCSZ pFileToAccess, PSZ pWhereFound) { return QVPathScan(pFileToAccess, pWhereFound, hQVPath); }

APIRET QVPathScan(PCSZ pFileToAccess, PSZ pWhereFound, ULONG hPath) {
    HFILE hf = QV_INVALID_HFILE;
    QVOPENEDFILE seen{};
    const APIRET rc = QVPathScanOpen(pFileToAccess, pWhereFound, hPath, &hf, &seen);
    if (rc == NO_ERROR)
        DosClose(hf);
    return rc;
}

APIRET QVPathScanOpen(PCSZ pFileToAccess, PSZ pWhereFound, ULONG hPath, PHFILE phf,
                      QVOPENEDFILE *pSeen) {
    *phf = QV_INVALID_HFILE;
    if (!pWhereFound)
        return 1;
    pWhereFound[0] = '\0';
    if (!pFileToAccess)
        return 1;
    const std::size_t nameLength = std::strlen(pFileToAccess);
    PVOID walk = nullptr; // a cursor-free walk: the print thread searches at the same time
    while (PCSZ pEntry = static_cast<PCSZ>(WalkList(hPath, &walk))) {
        std::string path = pEntry;
        if (path.size() + nameLength > QvMaxPath)
            continue;
        path += pFileToAccess;
        if (QvOpenSourceFile(path.c_str(), phf, pSeen)) {
            CopyPath(pWhereFound, pEntry);
            return 0;
        }
    }
    return ERROR_FILE_NOT_FOUND;
}
