// nodesource.cpp - located files, their start-line indexes and open readers, for one walk.
#include "linkwalk/nodesource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/locfile.h"
#include "common/startlines.h"
#include "linkwalk/nodeprep.h"
#include "linkwalk/readahead.h"
#include "platform/os/chartext.h"

// One located file: where it is, its start lines once noted, its reader while open.
struct SourceFile {
  std::string Dir;                  // the directory it was found in
  std::string Path;                 // Dir and the file name
  STARTLINEINDEX *pStarts = nullptr;  // its start lines, once noted; owned
  PFILEBUFFERINFO pFBI = nullptr;   // its reader, or null while closed
  std::unique_ptr<PreparedNodes> pNodes;  // its nodes read in advance, while first open
  uint64_t LastUse = 0;             // when it was last opened, to choose which to close
};

struct NODESOURCES {
  std::unordered_map<std::string, ULONG> Located;  // dir NUL file -> file number, 0: not found
  std::unordered_map<std::string, ULONG> Numbers;  // path -> file number
  std::vector<SourceFile> Files;                    // number - 1 -> file
  ULONG Current = 0;                               // the file opened last, 0: none
  ULONG NumOpen = 0;                               // readers open
  uint64_t Clock = 0;                              // counts the opens
  std::string Key;                                 // scratch
  SourceFoundFn pfnFound = nullptr;                // told of each path found
  void *pFoundContext = nullptr;
  ULONG hSearchPath = 0;                           // the search path files are looked for along
  NodeText Keep = NodeText::Kept;                  // how nodes are read in advance
  std::unique_ptr<ReadAhead> pAhead;               // the workers, with read-ahead
  ReadAhead::Order LastAt;                         // the place of the file opened first last
  std::uint32_t Unexpected = 0;                    // files opened first that were not expected
  ULONG FoundLine = 0;                             // the start line FindSourceNode found
  bool Found = false;                              // ... when it found one
  bool Positioned = false;                         // the reader stands just after it

  SourceFile *File(ULONG FileNo) { return FileNo > 0 && FileNo <= Files.size() ? &Files[FileNo - 1] : nullptr; }
  void Close(ULONG FileNo) {
    SourceFile *pFile = File(FileNo);
    if (!pFile || !pFile->pFBI)
      return;
    FBClose(pFile->pFBI);
    pFile->pFBI = nullptr;
    pFile->pNodes.reset();
    NumOpen--;
    if (Current == FileNo)
      Current = 0;
  }
  // Keeps the number of open readers below the bound, closing the one opened longest ago.
  void MakeRoom() {
    while (NumOpen >= SourceOpenFilesMax) {
      ULONG Oldest = 0;
      for (ULONG i = 1; i <= Files.size(); i++) {
        if (Files[i - 1].pFBI && (!Oldest || Files[i - 1].LastUse < Files[Oldest - 1].LastUse))
          Oldest = i;
      }
      Close(Oldest);
    }
  }
  ~NODESOURCES() {
    pAhead.reset();  // the workers first: they may be reading
    for (SourceFile &F : Files) {
      FBClose(F.pFBI);
      FreeStartLineIndex(F.pStarts);
    }
  }
};

NODESOURCES *CreateNodeSources(SourceFoundFn pfnFound, void *pContext, ULONG hSearchPath,
                               bool bReadAhead, NodeText Keep) {
  auto *pSrc = new (std::nothrow) NODESOURCES;
  if (pSrc) {
    pSrc->pfnFound = pfnFound;
    pSrc->pFoundContext = pContext;
    pSrc->hSearchPath = hSearchPath;
    pSrc->Keep = Keep;
    if (bReadAhead)
      pSrc->pAhead.reset(new (std::nothrow) ReadAhead(Keep));
  }
  return pSrc;
}

void DeleteNodeSources(NODESOURCES *pSrc) { delete pSrc; }

ULONG LocateSourceFile(NODESOURCES *pSrc, PCSZ pFileName, PCSZ pDirName) {
  pSrc->Key.assign(pDirName ? pDirName : "").append(1, '\0').append(pFileName ? pFileName : "");
  auto It = pSrc->Located.find(pSrc->Key);
  if (It != pSrc->Located.end())
    return It->second;
  char ActualPath[QvPathBufferSize] = "";
  ULONG FileNo = 0;
  if (LocateFile(pFileName, pDirName, ActualPath, pSrc->hSearchPath) == 0) {
    const std::string Path = std::string(ActualPath) + (pFileName ? pFileName : "");
    auto Known = pSrc->Numbers.find(Path);
    if (Known != pSrc->Numbers.end()) {
      FileNo = Known->second;
    } else {
      SourceFile File;
      File.Dir = ActualPath;
      File.Path = Path;
      pSrc->Files.push_back(std::move(File));
      FileNo = static_cast<ULONG>(pSrc->Files.size());
      pSrc->Numbers.emplace(Path, FileNo);
      if (pSrc->pfnFound)
        pSrc->pfnFound(Path.c_str(), pSrc->pFoundContext);
    }
  }
  pSrc->Located.emplace(pSrc->Key, FileNo);
  return FileNo;
}

PCSZ SourceFileDir(NODESOURCES *pSrc, ULONG FileNo) {
  const SourceFile *pFile = pSrc->File(FileNo);
  return pFile ? pFile->Dir.c_str() : "";
}

namespace {

// Positions the reader of pFile just after start line FoundLine, as a scan from the file's
// top leaves it there. FALSE when the read fails.
bool PositionReader(NODESOURCES *pSrc, SourceFile *pFile) {
  if (!FBSeekLine(pFile->pFBI, StartLineAt(pFile->pStarts, pSrc->FoundLine).Offset))
    return false;
  ULONG Len = 0;
  FBNextLineInPlace(pFile->pFBI, &Len);  // past the start line itself
  pSrc->Positioned = true;
  return true;
}

// Opens file pFile for the first time: ready from the workers when they made it so, else
// opened and indexed here; the files its file tags name are then expected.
bool FirstOpen(NODESOURCES *pSrc, SourceFile *pFile) {
  ReadAhead::Order At;
  std::unique_ptr<PreparedFile> pReady;
  if (pSrc->pAhead)
    pReady = pSrc->pAhead->Take(pFile->Path, &At);
  const bool bExpected = !At.empty();
  if (!pReady)
    pReady = PrepareFile(pFile->Path, pFile->Dir, false, pSrc->Keep);
  if (!pReady)
    return false;
  pFile->pFBI = pReady->pFBI;
  pFile->pStarts = pReady->pStarts;
  pReady->pFBI = nullptr;
  pReady->pStarts = nullptr;
  pFile->pNodes = std::move(pReady->pNodes);
  if (pSrc->pAhead) {
    if (!bExpected) {
      // Not foreseen: its targets come after those of the file opened before it.
      At = pSrc->LastAt;
      At.push_back(0x80000000u + pSrc->Unexpected++);
    }
    pSrc->LastAt = At;
    pSrc->pAhead->Opened(pFile->Path, At, pReady->Targets, bExpected);
  }
  return true;
}

}  // namespace

PFILEBUFFERINFO OpenSourceFile(NODESOURCES *pSrc, ULONG FileNo) {
  SourceFile *pFile = pSrc->File(FileNo);
  if (!pFile)
    return nullptr;
  pSrc->Current = 0;
  if (!pFile->pFBI) {
    pSrc->MakeRoom();
    if (!pFile->pStarts) {
      if (!FirstOpen(pSrc, pFile))
        return nullptr;
    } else {
      pFile->pFBI = PrimeFileBuffer(pFile->Path.c_str());
      if (!pFile->pFBI)
        return nullptr;
    }
    pSrc->NumOpen++;
  }
  pFile->LastUse = ++pSrc->Clock;
  pSrc->Current = FileNo;
  return pFile->pFBI;
}

void CloseSourceFile(NODESOURCES *pSrc, ULONG FileNo) { pSrc->Close(FileNo); }

BOOL FindSourceNode(NODESOURCES *pSrc, PCSZ pName) {
  pSrc->Found = false;
  SourceFile *pFile = pSrc->File(pSrc->Current);
  if (!pFile || !pFile->pFBI || !pName)
    return FALSE;
  PFILEBUFFERINFO pFBI = pFile->pFBI;
  ULONG k = 0;
  if (FindStartLineEntry(pFile->pStarts, pName, &k)) {
    pSrc->FoundLine = k;
    pSrc->Positioned = false;  // a node read in advance needs no reader: positioned when read
    if (pFile->pNodes || PositionReader(pSrc, pFile)) {
      pSrc->Found = true;
      return TRUE;
    }
  }
  FBSeekLine(pFBI, pFBI->FileSize);  // as a scan that found nothing: the reader has ended
  return FALSE;
}

void ReadSourceNode(NODESOURCES *pSrc, PCSZ LinkStr, PCSZ pDirName, NodeParts &Parts,
                    NodeText Keep) {
  SourceFile *pFile = pSrc->File(pSrc->Current);
  if (!pFile || !pFile->pFBI) {
    ClearNodeParts(Parts);
    return;
  }
  if (pSrc->Found && !pSrc->Positioned && pFile->pNodes && Keep == pSrc->Keep &&
      pFile->pNodes->Load(pSrc->FoundLine, std::strlen(LinkStr), Parts)) {
    ResolveFileTag(Parts, LinkStr, pDirName);
    return;
  }
  if (pSrc->Found && !pSrc->Positioned && !PositionReader(pSrc, pFile)) {
    ClearNodeParts(Parts);  // the read failed: as a node without lines or end
    return;
  }
  ReadNode(pFile->pFBI, LinkStr, pDirName, Parts, Keep);
}
