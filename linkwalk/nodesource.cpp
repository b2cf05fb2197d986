// nodesource.cpp - located files, their start-line indexes and open readers, for one walk.
#include "linkwalk/nodesource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/locfile.h"
#include "common/startlines.h"
#include "linkwalk/fileahead.h"
#include "linkwalk/nodeahead.h"
#include "platform/os/chartext.h"

// One located file: where it is, its start lines once noted, its reader while open.
struct SourceFile {
  std::string Dir;                  // the directory it was found in
  std::string Path;                 // Dir and the file name
  STARTLINEINDEX *pStarts = nullptr;  // its start lines, once noted; owned
  PFILEBUFFERINFO pFBI = nullptr;   // its reader, or null while closed
  PFILEBUFFERINFO pAheadFBI = nullptr;  // its reader as a worker made it, until first opened
  NODESAHEAD *pNodes = nullptr;     // its nodes as a worker read them, while its reader is open
  ULONG FoundLine = 0;              // the start line FindSourceNode found last, if bFound
  bool bFound = false;
  bool bSeekOwed = false;           // the reader is not yet positioned after it
  std::string AskedDir;             // the directory it was first asked from
  uint64_t LastUse = 0;             // when it was last opened, to choose which to close
};

// A located file still open from the test that found it, for its reader if that comes next.
struct HeldOpen {
  ULONG FileNo = 0;  // 0: none held
  HFILE hf = QV_INVALID_HFILE;
  QVOPENEDFILE Seen{};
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
  HeldOpen Held;                                   // the file located last, still open
  FILEAHEAD *pAhead = nullptr;                     // workers that make files ready, or null

  SourceFile *File(ULONG FileNo) { return FileNo > 0 && FileNo <= Files.size() ? &Files[FileNo - 1] : nullptr; }
  void Close(ULONG FileNo) {
    SourceFile *pFile = File(FileNo);
    if (!pFile || !pFile->pFBI)
      return;
    CloseReaderAhead(pAhead, pFile->pFBI, pFile->pNodes);  // a file opened again is read by the walk
    pFile->pFBI = nullptr;
    pFile->pNodes = nullptr;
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
  // Closes the file held open from its locating, unless it is file Keep.
  void LetGoOfHeld(ULONG Keep = 0) {
    if (Held.FileNo == 0 || Held.FileNo == Keep)
      return;
    DosClose(Held.hf);
    Held = HeldOpen();
  }
  // The reader of file FileNo: on the handle held from its locating when there is one, else
  // on a new open of its path.
  PFILEBUFFERINFO Prime(ULONG FileNo) {
    if (Held.FileNo == FileNo) {
      const HeldOpen Taken = Held;
      Held = HeldOpen();
      return PrimeFileBufferFrom(Taken.hf, Taken.Seen);
    }
    return PrimeFileBuffer(Files[FileNo - 1].Path.c_str());
  }
  ~NODESOURCES() {
    DeleteFileAhead(pAhead);  // its workers may still be reading
    pAhead = nullptr;
    LetGoOfHeld();
    for (SourceFile &F : Files) {
      FBClose(F.pFBI);
      FBClose(F.pAheadFBI);
      FreeStartLineIndex(F.pStarts);
      FreeNodesAhead(F.pNodes);
    }
  }
};

NODESOURCES *CreateNodeSources(SourceFoundFn pfnFound, void *pContext, ULONG hSearchPath) {
  auto *pSrc = new (std::nothrow) NODESOURCES;
  if (pSrc) {
    pSrc->pfnFound = pfnFound;
    pSrc->pFoundContext = pContext;
    pSrc->hSearchPath = hSearchPath;
  }
  return pSrc;
}

void DeleteNodeSources(NODESOURCES *pSrc) { delete pSrc; }

void ReadSourcesAhead(NODESOURCES *pSrc, unsigned Workers, NodeText Keep) {
  if (pSrc && !pSrc->pAhead && Workers > 0)
    pSrc->pAhead = CreateFileAhead(Workers, pSrc->hSearchPath, Keep);
}

ULONG LocateSourceFile(NODESOURCES *pSrc, PCSZ pFileName, PCSZ pDirName) {
  pSrc->Key.assign(pDirName ? pDirName : "").append(1, '\0').append(pFileName ? pFileName : "");
  auto It = pSrc->Located.find(pSrc->Key);
  if (It != pSrc->Located.end())
    return It->second;
  char ActualPath[QvPathBufferSize] = "";
  ULONG FileNo = 0;
  pSrc->LetGoOfHeld();
  HFILE hf = QV_INVALID_HFILE;
  QVOPENEDFILE Seen{};
  READYFILE Ready;  // a file a worker made ready, read and indexed
  const bool MadeAhead = TakeFileAhead(pSrc->pAhead, pFileName, pDirName, &Ready);
  if (MadeAhead) {
    std::memcpy(ActualPath, Ready.Dir.c_str(), Ready.Dir.size() + 1);
    Seen = Ready.Seen;
  }
  if (MadeAhead ||
      LocateAndOpenFile(pFileName, pDirName, ActualPath, pSrc->hSearchPath, &hf, &Seen) == 0) {
    const std::string Path = std::string(ActualPath) + (pFileName ? pFileName : "");
    auto Known = pSrc->Numbers.find(Path);
    if (Known != pSrc->Numbers.end()) {
      FileNo = Known->second;
      if (!MadeAhead)
        DosClose(hf);  // its reader, if any, is already made or will open the path
    } else {
      SourceFile File;
      File.Dir = ActualPath;
      File.Path = Path;
      File.AskedDir = pDirName ? pDirName : "";
      pSrc->Files.push_back(std::move(File));
      FileNo = static_cast<ULONG>(pSrc->Files.size());
      pSrc->Numbers.emplace(Path, FileNo);
      if (MadeAhead) {
        pSrc->Files.back().pAheadFBI = std::exchange(Ready.pFBI, nullptr);
        pSrc->Files.back().pStarts = std::exchange(Ready.pStarts, nullptr);
        pSrc->Files.back().pNodes = std::exchange(Ready.pNodes, nullptr);
      } else {
        pSrc->Held = HeldOpen{FileNo, hf, Seen};
      }
      if (pSrc->pfnFound)
        pSrc->pfnFound(Path.c_str(), Seen, pSrc->pFoundContext);
    }
  }
  pSrc->Located.emplace(pSrc->Key, FileNo);
  return FileNo;
}

PCSZ SourceFileDir(NODESOURCES *pSrc, ULONG FileNo) {
  const SourceFile *pFile = pSrc->File(FileNo);
  return pFile ? pFile->Dir.c_str() : "";
}

PFILEBUFFERINFO OpenSourceFile(NODESOURCES *pSrc, ULONG FileNo) {
  SourceFile *pFile = pSrc->File(FileNo);
  if (!pFile)
    return nullptr;
  pSrc->Current = 0;
  if (!pFile->pFBI) {
    pSrc->LetGoOfHeld(FileNo);
    pSrc->MakeRoom();
    if (pFile->pAheadFBI)
      pFile->pFBI = std::exchange(pFile->pAheadFBI, nullptr);  // read and indexed by a worker
    else
      pFile->pFBI = pSrc->Prime(FileNo);
    if (!pFile->pFBI)
      return nullptr;
    pSrc->NumOpen++;
    if (!pFile->pStarts) {
      pFile->pStarts = IndexStartLines(pFile->pFBI, FALSE);  // nodes are found by offset only
      if (pSrc->pAhead && FBHoldsWholeFile(pFile->pFBI))  // the workers go on from here
        FollowFileTags(pSrc->pAhead, reinterpret_cast<const char *>(pFile->pFBI->pFileBuffer),
                       pFile->pFBI->LastLinePos, pFile->AskedDir.c_str());
    }
  }
  pFile->LastUse = ++pSrc->Clock;
  pSrc->Current = FileNo;
  return pFile->pFBI;
}

void CloseSourceFile(NODESOURCES *pSrc, ULONG FileNo) { pSrc->Close(FileNo); }

namespace {

// Positions the file's reader just after start line FoundLine. FALSE (the reader then ends)
// when that fails.
BOOL SeekPastStartLine(SourceFile *pFile) {
  PFILEBUFFERINFO pFBI = pFile->pFBI;
  pFile->bSeekOwed = false;
  if (!FBSeekLine(pFBI, StartLineAt(pFile->pStarts, pFile->FoundLine).Offset)) {
    pFile->bFound = false;
    FBSeekLine(pFBI, pFBI->FileSize);
    return FALSE;
  }
  ULONG Len = 0;
  FBNextLineInPlace(pFBI, &Len);  // past the start line itself
  return TRUE;
}

}  // namespace

BOOL FindSourceNode(NODESOURCES *pSrc, PCSZ pName) {
  SourceFile *pFile = pSrc->File(pSrc->Current);
  if (!pFile || !pFile->pFBI || !pName)
    return FALSE;
  PFILEBUFFERINFO pFBI = pFile->pFBI;
  ULONG k = 0;
  pFile->bFound = pFile->bSeekOwed = false;
  if (!FindStartLineNumber(pFile->pStarts, pName, &k)) {
    FBSeekLine(pFBI, pFBI->FileSize);  // as a scan that found nothing: the reader has ended
    return FALSE;
  }
  pFile->FoundLine = k;
  pFile->bFound = true;
  if (HasNodeAhead(pFile->pNodes, k, pName)) {
    pFile->bSeekOwed = true;  // the node is taken as read; the reader moves only if it is not
    return TRUE;
  }
  return SeekPastStartLine(pFile);
}

void ReadSourceNode(NODESOURCES *pSrc, PFILEBUFFERINFO pFBI, PCSZ LinkStr, PCSZ pDirName,
                    NodeParts &Parts, NodeText Keep) {
  SourceFile *pFile = pSrc->File(pSrc->Current);
  const bool bFound = pFile && pFile->pFBI == pFBI && pFile->bFound;
  if (!bFound) {
    ReadNode(pFBI, LinkStr, pDirName, Parts, Keep);
    return;
  }
  pFile->bFound = false;  // a node found is read once
  if (pFile->bSeekOwed) {  // FindSourceNode saw it read ahead under this name
    if (TakeNodeAhead(pFile->pNodes, pFile->FoundLine, LinkStr, pDirName, Keep, Parts))
      return;
    SeekPastStartLine(pFile);  // should that fail, the reader has ended and the node reads empty
  }
  ReadNode(pFBI, LinkStr, pDirName, Parts, Keep);
}
