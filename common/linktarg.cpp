// linktarg.cpp - link-target records built from ;file(), ;indxf() and ;toc() parameters.
#include "common/linktarg.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/os/os.h"

namespace {

// Where the directory part of a file specification ends: just after its last `/`, `\` or
// `:`; 0 when it has none.
std::size_t DirectoryPartLength(std::string_view pathPart) {
    std::size_t cut = pathPart.find_last_of("/\\:");
    // The cut falls after the separator, so it stays with the directory: "docs/a.txt" has its
    // slash at 4 and gives 5.
    return cut == std::string_view::npos ? 0 : cut + 1;
}

// A view into a longer line has no NUL at its own end, so the length decides what is copied and
// the NUL is added here.
PSZ CopyOf(std::string_view text) {
    auto *pCopy = static_cast<PSZ>(std::malloc(text.size() + 1));
    if (pCopy) {
        if (!text.empty()) // an empty view may have no data pointer at all
            std::memcpy(pCopy, text.data(), text.size());
        pCopy[text.size()] = '\0';
    }
    return pCopy;
}

std::string_view SkipBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    // Text of blanks only has no first character to start from and becomes an empty view, which
    // callers treat as absent.
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

} // namespace

NEWFILE *CreateNewFile(PCSZ xLine, PCSZ LinkStr, PCSZ pDir, BOOL DeleteReq) {
    auto *pNewFile = static_cast<NEWFILE *>(std::calloc(1, sizeof(NEWFILE)));
    if (!pNewFile)
        return nullptr;
    std::string_view rest = SkipBlanks(xLine ? xLine : "");
    // Without a blank, find gives npos and substr takes the whole rest. "docs/a.txt  Main Page"
    // splits into "docs/a.txt" and "Main Page", then into "docs/" and "a.txt".
    std::string_view pathPart = rest.substr(0, rest.find(' '));
    std::string_view node = SkipBlanks(rest.substr(pathPart.size()));

    std::size_t dirLength = DirectoryPartLength(pathPart);
    if (dirLength > 0) {
        pNewFile->pDirName = CopyOf(pathPart.substr(0, dirLength));
        QvNormalizeSeparators(pNewFile->pDirName);
    } else {
        pNewFile->pDirName = CopyOf(pDir ? pDir : "");
    }
    pNewFile->pFileName = CopyOf(pathPart.substr(dirLength));
    pNewFile->pNodeName = CopyOf(node.empty() ? std::string_view(LinkStr ? LinkStr : "") : node);
    pNewFile->DeleteReq = DeleteReq ? TRUE : FALSE;
    // One check serves all three copies: calloc left the fields null, so FreeNewFile can release a
    // half-filled record.
    if (!pNewFile->pDirName || !pNewFile->pFileName || !pNewFile->pNodeName) {
        FreeNewFile(pNewFile);
        return nullptr;
    }
    return pNewFile;
}

NEWFILE *NewFileRecord(PCSZ pDirName, PCSZ pFileName, PCSZ pNodeName, USHORT DeleteReq) {
    auto *pNF = static_cast<NEWFILE *>(std::calloc(1, sizeof(NEWFILE)));
    if (!pNF)
        return nullptr;
    // A null result is ambiguous here, since a null name is legitimately kept as null; pOk is
    // cleared only when a real string could not be copied.
    auto copy = [](PCSZ s, bool *pOk) -> PSZ {
        PSZ p = s ? strdup(s) : nullptr;
        if (s && !p)
            *pOk = false;
        return p;
    };
    bool ok = true;
    pNF->pDirName = copy(pDirName, &ok);
    pNF->pFileName = copy(pFileName, &ok);
    pNF->pNodeName = copy(pNodeName, &ok);
    pNF->DeleteReq = DeleteReq;
    if (!ok) {
        FreeNewFile(pNF);
        return nullptr;
    }
    return pNF;
}

void FreeNewFile(NEWFILE *pNewFile) {
    if (!pNewFile)
        return;
    // free ignores null, so records with missing names need no special case.
    std::free(pNewFile->pDirName);
    std::free(pNewFile->pFileName);
    std::free(pNewFile->pNodeName);
    std::free(pNewFile);
}
