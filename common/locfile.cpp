// locfile.cpp - locating a source file, and the current directory in the system's form.
#include "common/locfile.h"

#include <atomic>
#include <cstring>
#include <string>

#include "common/qvpath.h"
#include "platform/os/os.h"

namespace {
std::atomic<LocateProvider> Provider{nullptr};
}  // namespace

void SetLocateProvider(LocateProvider pProvider) { Provider = pProvider; }

APIRET LocateFile(PCSZ pFileName, PCSZ pDirName, PSZ pActualPath) {
    return LocateFile(pFileName, pDirName, pActualPath, hQVPath);
}

APIRET LocateFile(PCSZ pFileName, PCSZ pDirName, PSZ pActualPath, ULONG hPath) {
    HFILE hf = QV_INVALID_HFILE;
    QVOPENEDFILE seen{};
    const APIRET rc = LocateAndOpenFile(pFileName, pDirName, pActualPath, hPath, &hf, &seen);
    if (rc == 0)
        DosClose(hf);
    return rc;
}

APIRET LocateAndOpenFile(PCSZ pFileName, PCSZ pDirName, PSZ pActualPath, ULONG hPath, PHFILE phf,
                         QVOPENEDFILE *pSeen) {
    *phf = QV_INVALID_HFILE;
    if (!pActualPath)
        return 1;
    pActualPath[0] = '\0';
    if (!pFileName)
        return 1;
    if (LocateProvider pProvider = Provider.load()) pProvider(pFileName, pDirName ? pDirName : "");
    std::string directory = pDirName ? pDirName : "";
    std::string path = directory + pFileName;
    // The caller appends the file name to what it gets back, so the directory is handed back as
    // given (separators made `/`): directory + name is exactly what was opened.
    if (path.size() <= QvMaxPath && QvOpenSourceFile(path.c_str(), phf, pSeen)) {
        std::memcpy(pActualPath, directory.c_str(), directory.size() + 1);
        QvNormalizeSeparators(pActualPath);
        return 0;
    }
    return QVPathScanOpen(pFileName, pActualPath, hPath, phf, pSeen);
}

void getcwd(PSZ Dest, ULONG MaxLen) {
    if (!Dest || MaxLen == 0)
        return;
    Dest[0] = '\0';
    if (MaxLen == 1)
        return;
    // The text is "/" and the directory part after it.
    ULONG room = MaxLen - 1;
    APIRET rc = DosQueryCurrentDir(0, Dest + 1, &room);
    if (rc == NO_ERROR) {
        Dest[0] = '/';
        return;
    }
    // Longer than the buffer (or unreadable): "." names the current directory all the same,
    // where a cut path would name some other directory.
    std::memcpy(Dest, ".", 2);
}
