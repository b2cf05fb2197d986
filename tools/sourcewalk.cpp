// sourcewalk.cpp - numbered name tables, the file queue and the node scan of qvxref and qvindex.
//
// The tables and queues are lists, as the programs' records are; beside them WalkIndex keeps
// hash tables so that a document of many thousand files and a million lines is walked in time
// proportional to its size: a name's number, a number's name, "is this pair waiting" and "was
// this pair visited" are each answered without a search.
#include "tools/sourcewalk.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/filebuff.h"
#include "common/linktarg.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/secfile.h"
#include "common/tags.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "tools/toolshared.h"

namespace {  // file-local: xref.cpp has a NameTable of its own in the same library

// The hash index of one numbered name table (its records are in a list of the walk).
struct NameTable {
  std::unordered_map<std::string, USHORT> Numbers;   // folded name -> number
  std::vector<PCSZ> Names;                           // number - 1 -> the name in its record
};

}  // namespace

struct WalkIndex {
  NameTable Files;                                       // beside FileList
  NameTable Dirs;                                        // beside DirList
  std::unordered_set<ULONG> Waiting;                     // pairs in ToBeProcessedList
  std::unordered_set<ULONG> Processed;                   // pairs in ProcessedList
  SOURCETEXT Lines{};                                    // the file being scanned; its memory
                                                         // serves every file of the walk
  ~WalkIndex() {
    std::free(Lines.pText);
    std::free(Lines.pLineStart);
    std::free(Lines.pPieces);
  }
};

namespace {

constexpr ULONG MaxNumber = 65535;                 // numbers travel as 16-bit values
constexpr char StartPrefix[] = ";start(";          // start line, without its ')'
constexpr std::size_t StartPrefixLen = sizeof(StartPrefix) - 1;
constexpr char FilePrefix[] = ";file(";            // file tag, without its ')'
constexpr std::size_t FilePrefixLen = sizeof(FilePrefix) - 1;

std::string Folded(PCSZ pText) {
  std::string key;
  AppendFolded(key, pText, std::strlen(pText));
  return key;
}

ULONG PairKey(ULONG FileHandle, ULONG DirHandle) { return (FileHandle << 16) | (DirHandle & 0xFFFF); }

// One numbered kind of name of a walk, its files or its directories: the hash index, the list
// of records (each a number followed by the name at NameOffset) and the last number given.
struct NameKind {
  NameTable &Table;
  ULONG hList;
  ULONG &LastNumber;
  std::size_t NameOffset;
};

NameKind FilesOf(WALKSTATE *pWalk) {
  return {pWalk->pIndex->Files, pWalk->FileList, pWalk->FileHandleIndex, offsetof(FILELIST, FileName)};
}

NameKind DirsOf(WALKSTATE *pWalk) {
  return {pWalk->pIndex->Dirs, pWalk->DirList, pWalk->DirHandleIndex, offsetof(DIRLIST, DirName)};
}

// Adds pName to the kind's names; returns its number, 0 when the table is full or memory runs
// out.
USHORT AddName(const NameKind &Kind, PCSZ pName) {
  NameTable &Table = Kind.Table;
  std::string key = Folded(pName);
  auto found = Table.Numbers.find(key);
  if (found != Table.Numbers.end()) return found->second;
  if (Kind.LastNumber >= MaxNumber) return 0;
  std::size_t len = std::strlen(pName);
  auto *pRec = static_cast<char *>(std::malloc(Kind.NameOffset + len + 1));
  if (pRec == nullptr) return 0;
  std::memcpy(pRec + Kind.NameOffset, pName, len + 1);
  ++Kind.LastNumber;
  std::memcpy(pRec, &Kind.LastNumber, sizeof(ULONG));   // the number is each record's first field
  AddToEnd(Kind.hList, pRec);
  Table.Names.push_back(pRec + Kind.NameOffset);
  Table.Numbers.emplace(std::move(key), static_cast<USHORT>(Kind.LastNumber));
  return static_cast<USHORT>(Kind.LastNumber);
}

USHORT FindName(const NameKind &Kind, PCSZ pName) {
  auto found = Kind.Table.Numbers.find(Folded(pName));
  return found == Kind.Table.Numbers.end() ? 0 : found->second;
}

PCSZ NameOfNumber(const NameKind &Kind, ULONG Number) {
  return Number == 0 || Number > Kind.Table.Names.size() ? nullptr : Kind.Table.Names[Number - 1];
}

// The node tags of one node, built once per start line.
struct NodeTags {
  std::string End;       // ";end(" name ")"
  std::string File;      // ";file(" name ")"
  std::string Marker;    // marker tag with the name
  std::string Plain;     // marker tag with nothing between its parentheses
  char MarkerLetter;     // the marker's second character, folded
};

// Fills Tags for node pName with the program's marker tag pMarkerTag (may be null).
void MakeNodeTags(NodeTags &Tags, PCSZ pMarkerTag, PCSZ pName) {
  PCSZ pMarker = pMarkerTag ? pMarkerTag : "";
  std::size_t markerLen = std::strlen(pMarker);
  Tags.End.assign(";end(").append(pName).append(1, ')');
  Tags.File.assign(FilePrefix).append(pName).append(1, ')');
  Tags.Marker.assign(pMarker, markerLen == 0 ? 0 : markerLen - 1).append(pName).append(1, ')');
  Tags.Plain.assign(pMarker, markerLen);
  Tags.MarkerLetter = markerLen > 1 ? FoldedAscii(pMarker[1]) : '\0';
}

bool Begins(PCSZ pLine, const std::string &Tag) {
  return BeginsNoCase(pLine, Tag.data(), Tag.size());
}

// The flags of one node's scan.
struct ScanFlags {
  BOOL bEnd;       // the node's own end line was seen
  BOOL bFile;      // its file tag was seen
  BOOL bMarker;    // its marker tag was seen
};

// Looks at one tag line of node pName's scan.
void ScanTagLine(WALKSTATE *pWalk, PCSZ pLine, const NodeTags &Tags, PCSZ pName, USHORT DirHdl,
                 USHORT FileHdl, ScanFlags &Fl) {
  char letter = FoldedAscii(pLine[1]);
  if (letter == 'e') {
    if (Begins(pLine, Tags.End)) {
      if (pWalk->Program.NodeEnded)
        pWalk->Program.NodeEnded(pWalk->Program.pContext, pName, DirHdl, FileHdl, Fl.bMarker);
      Fl.bEnd = TRUE;
    }
  } else if (letter == 'f') {
    if (!Fl.bFile && (Begins(pLine, Tags.File) || BeginsNoCase(pLine, ";file()", 7))) {
      ParseFileTag(pWalk, pLine, DirHdl);
      Fl.bFile = TRUE;
    }
  } else if (letter == Tags.MarkerLetter && letter != '\0') {
    if (!Fl.bMarker && (Begins(pLine, Tags.Marker) || Begins(pLine, Tags.Plain))) Fl.bMarker = TRUE;
  }
}

// Shows Count progress dots on the console as they come: nested nodes scan the same lines
// again and again, so a file's dots may be far more than it has lines.
void ShowDots(ULONG Count) {
  static const std::string Dots(4096, '.');
  while (Count > 0) {
    ULONG part = Count < Dots.size() ? Count : static_cast<ULONG>(Dots.size());
    ConsoleWrite(Dots.data(), part);
    Count -= part;
  }
}

// Scans one node from the line after its start line (Start) to its end line or its first file
// tag; one '.' per line scanned goes to the console. Tags is scratch space.
void ScanNode(WALKSTATE *pWalk, SOURCETEXT *pLines, ULONG Start, PCSZ pName, USHORT DirHdl,
              USHORT FileHdl, NodeTags &Tags) {
  MakeNodeTags(Tags, pWalk->Program.pMarkerTag, pName);
  ScanFlags fl{FALSE, FALSE, FALSE};
  ULONG i = Start + 1;
  for (; i < pLines->NumLines && !fl.bEnd && !fl.bFile; ++i) {
    PCSZ pLine = SourceLine(pLines, i);
    if (SourceTagLine(pLines, i)) {
      ScanTagLine(pWalk, pLine, Tags, pName, DirHdl, FileHdl, fl);
    } else if (pWalk->Program.TextLine) {
      pWalk->Program.TextLine(pWalk->Program.pContext, pLine, SourceLineLength(pLines, i), pName,
                              DirHdl, FileHdl);
    }
  }
  ShowDots(i - (Start + 1));   // one for each line scanned
}

// Visits one queued pair: locates, records, reads and scans the file.
void VisitFile(WALKSTATE *pWalk, ULONG FileHandle, ULONG DirHandle) {
  PCSZ pFile = LookUpFileName(pWalk, FileHandle);
  PCSZ pDir = LookUpDirName(pWalk, DirHandle);
  if (pFile == nullptr || pDir == nullptr || pFile[0] == '\0') return;
  char actual[QvPathBufferSize] = "";
  HFILE hf = QV_INVALID_HFILE;
  QVOPENEDFILE seen{};
  // The open that finds the file serves its reading as well.
  if (LocateAndOpenFile(pFile, pDir, actual, hQVPath, &hf, &seen) != 0) return;
  USHORT dirHdl = 0, fileHdl = 0;
  std::string fullPath = std::string(actual) + pFile;
  // A path that does not fit is never opened cut.
  if (AddToProcessedList(pWalk, pFile, actual, &dirHdl, &fileHdl) != 0 || fullPath.size() > QvMaxPath) {
    DosClose(hf);
    return;
  }
  NoteInputFile(fullPath.c_str(), QVFILEID{seen.Device, seen.Inode});
  SOURCETEXT *pLines = &pWalk->pIndex->Lines;
  if (!LoadSourceTextFrom(pLines, PrimeFileBufferFrom(hf, seen), TRUE)) return;
  std::string shown = "Processing File: " + Shown(fullPath.c_str()) + "\n";   // a line end in a name too
  ConsoleWrite(shown.data(), shown.size());
  ProcessFile(pWalk, pLines, dirHdl, fileHdl);
}

void ProcessQueue(WALKSTATE *pWalk) {
  while (auto *pPair = static_cast<DIRFILE *>(RemoveFirstObj(pWalk->ToBeProcessedList))) {
    ULONG file = pPair->FileRefHnd, dir = pPair->DirRefHnd;
    std::free(pPair);
    pWalk->pIndex->Waiting.erase(PairKey(file, dir));
    VisitFile(pWalk, file, dir);
  }
}

// Queues the files of the lookup file's entries; its other lines are comments.
void QueueLookUpEntries(WALKSTATE *pWalk) {
  while (auto *pLine = static_cast<PSZ>(RemoveFirstObj(hSecondaryFile))) {
    if (QvAsciiNCaseCmp(pLine, FilePrefix, FilePrefixLen) == 0)
      ParseFileTag(pWalk, pLine, pWalk->StartDirHdl);
    std::free(pLine);
  }
}

}  // namespace

WALKSTATE *CreateWalk(const WALKPROGRAM *pProgram) {
  auto *pWalk = static_cast<WALKSTATE *>(std::calloc(1, sizeof(WALKSTATE)));
  if (pWalk == nullptr) return nullptr;
  pWalk->pIndex = new (std::nothrow) WalkIndex;
  pWalk->ProcessedList = CreateList();
  pWalk->ToBeProcessedList = CreateList();
  pWalk->DirList = CreateList();
  pWalk->FileList = CreateList();
  if (pProgram) pWalk->Program = *pProgram;
  if (pWalk->pIndex == nullptr || !pWalk->ProcessedList || !pWalk->ToBeProcessedList ||
      !pWalk->DirList || !pWalk->FileList) {
    DeleteWalk(pWalk);
    return nullptr;
  }
  return pWalk;
}

void DeleteWalk(WALKSTATE *pWalk) {
  if (pWalk == nullptr) return;
  DeleteCompleteList(pWalk->ProcessedList);
  DeleteCompleteList(pWalk->ToBeProcessedList);
  DeleteCompleteList(pWalk->DirList);
  DeleteCompleteList(pWalk->FileList);
  delete pWalk->pIndex;
  std::free(pWalk);
}

USHORT AddFileToList(WALKSTATE *pWalk, PCSZ FileName) { return AddName(FilesOf(pWalk), FileName); }
USHORT RetrieveFileNameNum(WALKSTATE *pWalk, PCSZ FileName) { return FindName(FilesOf(pWalk), FileName); }
PCSZ LookUpFileName(WALKSTATE *pWalk, ULONG FileHandle) { return NameOfNumber(FilesOf(pWalk), FileHandle); }

USHORT AddDirToList(WALKSTATE *pWalk, PCSZ DirName) { return AddName(DirsOf(pWalk), DirName); }
USHORT RetrieveDirNameNum(WALKSTATE *pWalk, PCSZ DirName) { return FindName(DirsOf(pWalk), DirName); }
PCSZ LookUpDirName(WALKSTATE *pWalk, ULONG DirHandle) { return NameOfNumber(DirsOf(pWalk), DirHandle); }

void AddToToBeProcessedList(WALKSTATE *pWalk, ULONG FileHandle, ULONG DirHandle) {
  if (!pWalk->pIndex->Waiting.insert(PairKey(FileHandle, DirHandle)).second) return;
  auto *pPair = static_cast<DIRFILE *>(std::malloc(sizeof(DIRFILE)));
  if (pPair == nullptr) {
    pWalk->pIndex->Waiting.erase(PairKey(FileHandle, DirHandle));
    return;
  }
  pPair->FileRefHnd = FileHandle;
  pPair->DirRefHnd = DirHandle;
  AddToEnd(pWalk->ToBeProcessedList, pPair);
}

BOOL ScanProcessedList(WALKSTATE *pWalk, ULONG FileHandle, ULONG DirHandle) {
  return pWalk->pIndex->Processed.count(PairKey(FileHandle, DirHandle)) ? TRUE : FALSE;
}

USHORT AddToProcessedList(WALKSTATE *pWalk, PCSZ pFile, PCSZ pDir, USHORT *pDirHdl,
                          USHORT *pFileHdl) {
  *pDirHdl = 0;
  *pFileHdl = 0;
  USHORT file = RetrieveFileNameNum(pWalk, pFile);
  USHORT dir = RetrieveDirNameNum(pWalk, pDir);
  if (file != 0 && dir != 0 && ScanProcessedList(pWalk, file, dir)) return 1;
  if (file == 0) file = AddFileToList(pWalk, pFile);
  if (dir == 0) dir = AddDirToList(pWalk, pDir);
  if (file == 0 || dir == 0) return 1;   // the tables are full
  auto *pPair = static_cast<DIRFILE *>(std::malloc(sizeof(DIRFILE)));
  if (pPair == nullptr) return 1;
  pPair->FileRefHnd = file;
  pPair->DirRefHnd = dir;
  AddToEnd(pWalk->ProcessedList, pPair);
  pWalk->pIndex->Processed.insert(PairKey(file, dir));
  *pDirHdl = dir;
  *pFileHdl = file;
  return 0;
}

void LoadProfile(PCSZ pDirName, PCSZ pFileName) {
  std::string name = pFileName;
  std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  std::string profile = std::string(pDirName) + name + ProfileExtension;
  if (profile.size() > QvMaxPath) return;
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(profile.c_str());
  if (pFBI == nullptr) return;
  NoteInputFile(profile.c_str());
  constexpr std::size_t LookUpLen = KeywordLength(LookUpTag);
  BOOL found = FALSE;
  while (!found && !FBDone(pFBI)) {
    PSZ pLine = GetNextLine(pFBI, nullptr);
    if (pLine == nullptr) continue;
    if (!FBContinuedPiece(pFBI) && QvAsciiNCaseCmp(pLine, LookUpTag, LookUpLen) == 0) {
      NoteInputFile(LookUpFilePath(pLine, pDirName).c_str());
      LoadLookUpFile(pLine, pDirName);
      found = TRUE;
    }
    std::free(pLine);
  }
  FBClose(pFBI);
}

void ParseFileTag(WALKSTATE *pWalk, PCSZ pLine, USHORT DirHdl) {
  PCSZ pDir = LookUpDirName(pWalk, DirHdl);
  if (pDir == nullptr) return;
  std::size_t len = std::strlen(pLine);
  PCSZ p = pLine + (len < FilePrefixLen ? len : FilePrefixLen);
  int depth = 1;
  while (*p != '\0' && depth > 0) {
    if (*p == '(') ++depth;
    if (*p == ')') --depth;
    ++p;
  }
  NEWFILE *pNF = CreateNewFile(p, "DUMMY", pDir, FALSE);
  if (pNF == nullptr) return;
  USHORT file = AddFileToList(pWalk, pNF->pFileName);
  USHORT dir = AddDirToList(pWalk, pNF->pDirName);
  if (file != 0 && dir != 0) AddToToBeProcessedList(pWalk, file, dir);
  FreeNewFile(pNF);
}

void ProcessFile(WALKSTATE *pWalk, SOURCETEXT *pLines, USHORT DirHdl, USHORT FileHdl) {
  if (pLines->NumLines > 0) ConsoleWrite(":", 1);
  std::string name;   // the whole name: its end tag must match it whole
  NodeTags tags;
  for (ULONG i = 0; i < pLines->NumLines; ++i) {
    PCSZ pLine = SourceLine(pLines, i);
    if (!SourceTagLine(pLines, i) || !BeginsNoCase(pLine, StartPrefix, StartPrefixLen)) continue;
    std::size_t len = SourceLineLength(pLines, i);
    name.resize(len + 1);
    ParseTagName(pLine, name.data(), len);
    name.resize(std::strlen(name.c_str()));
    ScanNode(pWalk, pLines, i, name.c_str(), DirHdl, FileHdl, tags);
  }
  ConsoleWrite("\n", 1);
}

void WalkSourceFiles(WALKSTATE *pWalk, PCSZ pStartDir, PCSZ pStartFile) {
  USHORT file = AddFileToList(pWalk, pStartFile);
  USHORT dir = AddDirToList(pWalk, pStartDir);
  pWalk->StartDirHdl = dir;
  if (file != 0 && dir != 0) AddToToBeProcessedList(pWalk, file, dir);
  for (int pass = 0; pass < 2; ++pass) {
    ProcessQueue(pWalk);
    QueueLookUpEntries(pWalk);
  }
}

int RunSourceWalk(PCSZ pName, char **argv, const WALKPROGRAM *pProgram, WALKWRITER Write,
                  void *pWriteContext) {
  LoadQVPath("");
  NoteInputFile(QvPathFileName("").c_str());
  char dir[QvPathBufferSize], file[QvPathBufferSize];
  std::string node;
  if (!FindStartingNode(pName, argv[1], dir, file, node)) return 1;
  LoadProfile(dir, file);
  WALKSTATE *pWalk = pProgram->pContext ? CreateWalk(pProgram) : nullptr;
  if (pWalk == nullptr) {
    std::fprintf(stderr, "%s: out of memory\n", pName);
    return 1;
  }
  int rc = 1;
  OUTPUTFILE *pOut = CreateOutPutFile(pName, argv[2]);
  if (pOut != nullptr) {
    WalkSourceFiles(pWalk, dir, file);
    Write(pWriteContext, pWalk, pOut);
    ConsoleFlush();
    std::fflush(stdout);
    rc = CloseOutPutFile(pName, pOut);
  }
  DeleteWalk(pWalk);
  return rc;
}

NODELIST *CreateNodeRecord(PCSZ NodeName, USHORT DirHdl, USHORT FileHdl, USHORT Procedural) {
  std::size_t len = std::strlen(NodeName);
  auto *pRec = static_cast<NODELIST *>(std::malloc(offsetof(NODELIST, NodeName) + len + 1));
  if (pRec == nullptr) return nullptr;
  pRec->FileRefHnd = FileHdl;
  pRec->DirRefHnd = DirHdl;
  pRec->Procedural = Procedural;
  std::memcpy(pRec->NodeName, NodeName, len + 1);
  return pRec;
}
