// tree.cpp - walks a document's nodes depth first along their links and writes the tree file.
//
// Visiting a node means finding its start line in its file. A document's files are read once
// into memory (within a budget, least recently used first out) with an index of their start
// lines, so that a document of many nodes per file is not read again from the top for every
// node; what is found is exactly what a scan from the top of the file would find. Where a file
// is found is likewise asked once per file name and directory.
#include "tools/tree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/filebuff.h"
#include "common/general.h"
#include "common/linktarg.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/strtable.h"
#include "common/tags.h"
#include "linkwalk/linkwalk.h"
#include "linkwalk/markup.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "platform/os/os.h"
#include "tools/mapscom.h"
#include "tools/srctext.h"

namespace {

constexpr char ProgramName[] = "qvtree";
constexpr char StartPrefix[] = ";start(";
constexpr std::size_t StartPrefixLen = sizeof(StartPrefix) - 1;
constexpr std::size_t CacheBudget = 256u << 20;  // bytes of source text kept in memory

constexpr PCSZ UsageText[] = {
    "This builds the Quorvane tree file",
    "Format is",
    "QVTREE <starting file> <resulting filename> </p=filename>",
    "</p=replacement for qvpath.pth>",
    "<resulting filename> is where the tree file will be created",
};

// Appends the n bytes at p to Out with ASCII letters folded to small ones.
void AppendFolded(std::string &Out, const char *p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    Out += static_cast<char>(QvFoldAscii(static_cast<unsigned char>(p[i])));
}

std::string Folded(const char *p, std::size_t n) {
  std::string key;
  AppendFolded(key, p, n);
  return key;
}

// One source file in memory: its lines, and where each node name's start line is first found.
struct SourceFile {
  SOURCETEXT *pLines = nullptr;                          // owned
  std::unordered_map<std::string, ULONG> Starts;         // folded name -> line index

  SourceFile() = default;
  SourceFile(const SourceFile &) = delete;
  SourceFile &operator=(const SourceFile &) = delete;
  ~SourceFile() { FreeSourceText(pLines); }

  // Every name N for which line Index begins with ";start(" N ")": each ')' ends one.
  void IndexStartLine(ULONG Index) {
    PCSZ pLine = SourceLine(pLines, Index);
    if (QvAsciiNCaseCmp(pLine, StartPrefix, StartPrefixLen) != 0) return;
    for (std::size_t p = StartPrefixLen; p <= StartPrefixLen + TreeNodeNameMax && pLine[p]; ++p)
      if (pLine[p] == ')')
        Starts.emplace(Folded(pLine + StartPrefixLen, p - StartPrefixLen), Index);
  }

  // Line index of the first start line of Name; -1 when the file has none. Key is scratch.
  long FindStart(PCSZ Name, std::string &Key) const {
    Key.clear();
    AppendFolded(Key, Name, std::strlen(Name));
    auto found = Starts.find(Key);
    return found == Starts.end() ? -1 : static_cast<long>(found->second);
  }

  std::size_t Bytes() const { return pLines->TextSize + pLines->NumLines * sizeof(ULONG); }
};

// Source files read so far, least recently used last.
struct SourceCache {
  std::list<std::string> Order;
  struct Entry {
    SourceFile File;
    std::list<std::string>::iterator Place;
  };
  std::unordered_map<std::string, Entry> Files;
  std::size_t Bytes = 0;

  // The file at Path; null when it cannot be opened.
  const SourceFile *Get(const std::string &Path) {
    auto found = Files.find(Path);
    if (found != Files.end()) {
      Order.splice(Order.begin(), Order, found->second.Place);
      return &found->second.File;
    }
    SOURCETEXT *pLines = ReadSourceText(Path.c_str(), FALSE);
    if (pLines == nullptr) return nullptr;
    Order.push_front(Path);
    Entry &entry = Files[Path];
    entry.Place = Order.begin();
    SourceFile &file = entry.File;
    file.pLines = pLines;
    for (ULONG i = 0; i < pLines->NumLines; ++i) file.IndexStartLine(i);
    Bytes += file.Bytes();
    Evict();
    return &file;
  }

  // Drops the least recently used files beyond the budget, never the newest one.
  void Evict() {
    while (Bytes > CacheBudget && Order.size() > 1) {
      auto found = Files.find(Order.back());
      Bytes -= found->second.File.Bytes();
      Files.erase(found);
      Order.pop_back();
    }
  }
};

// Where each file named by a link was found, asked once per file and directory.
struct LocationCache {
  std::unordered_map<std::string, std::string> Paths;   // directory NUL file -> path, "" if none

  std::string Key;   // scratch

  // The path of pFile as found from pDir (LocateFile); empty when it is not found.
  const std::string &Locate(PCSZ pFile, PCSZ pDir) {
    Key.assign(pDir).append(1, '\0').append(pFile);
    auto found = Paths.find(Key);
    if (found != Paths.end()) return found->second;
    std::string key = Key;
    std::string path;
    char actual[QvPathBufferSize] = "";
    if (LocateFile(pFile, pDir, actual) == 0) path = std::string(actual) + pFile;
    if (path.size() > QvMaxPath) path.clear();   // a path that does not fit is never opened cut
    return Paths.emplace(std::move(key), std::move(path)).first->second;
  }
};

// The state of one tree walk.
struct TreeWalk {
  ULONG LongQueue = 0;                           // NEWFILE records still to visit, a stack
  std::unordered_set<std::string> NodesProcessed;  // folded directory, file and node visited
  LocationCache Locations;
  SourceCache Sources;
  OUTPUTFILE *pOut = nullptr;
  // Scratch space reused from node to node.
  std::string Key;                 // a folded name or visit key
  std::string EndTag, FileTag, TitleTag;   // the node's qualified tags
  std::vector<PCSZ> TextLines;     // the node's text lines in the file
  std::string Text;                // copies of them, which the link extraction rewrites
};

void WriteTreeLine(TreeWalk &Walk, USHORT Level, char Mark, PCSZ pName) {
  std::string line(2u * Level, ' ');
  line += Mark;
  line += std::to_string(Level);
  line += "  ";
  line += pName;
  std::printf("%s\n", line.c_str());
  line += "\r\n";
  WriteOutPut(Walk.pOut, line.data(), line.size());
}

// The title of a node without a title tag: its name up to the first ";;".
PSZ DefaultTitle(PCSZ LinkStr) {
  PCSZ pHidden = std::strstr(LinkStr, ";;");
  return CopyText(LinkStr, pHidden ? static_cast<std::size_t>(pHidden - LinkStr) : std::strlen(LinkStr));
}

// What one node's lines hold.
struct NodeScan {
  BOOL bEnd = FALSE;       // its end line was seen
  BOOL bFile = FALSE;      // its file tag was seen
  BOOL bTitle = FALSE;     // its title tag was seen
  PSZ pTitle = nullptr;    // the title tag's text (owned)
  NEWFILE *pFileTag = nullptr;   // where the file tag sends the walk (owned)
};

// Looks at one tag line of the node LinkStr.
void ScanTagLine(NodeScan &Scan, PCSZ pLine, const TreeWalk &Walk, PCSZ LinkStr,
                 const NEWFILE *pNF) {
  using namespace BatchTags;
  PCSZ pParm = nullptr;
  switch (QvFoldAscii(static_cast<unsigned char>(pLine[1]))) {
    case 'e':
      if (QualifiedTagFound(pLine, Walk.EndTag.c_str())) Scan.bEnd = TRUE;
      break;
    case 'f':
      if (!Scan.bFile && (pParm = TagFound(pLine, TagStrings[TAG_FILE], Walk.FileTag.c_str()))) {
        Scan.bFile = TRUE;
        Scan.pFileTag = CreateNewFile(pParm, LinkStr, pNF->pDirName, TRUE);
        if (Scan.pFileTag) Scan.pFileTag->Level = pNF->Level;
      }
      break;
    case 't':
      if (!Scan.bTitle && (pParm = TagFound(pLine, TagStrings[TAG_TITLE], Walk.TitleTag.c_str()))) {
        Scan.bTitle = TRUE;
        Scan.pTitle = TagParmOnly(pParm);
      }
      break;
    default:
      break;
  }
}

// The qualified form of a keyword (";title()") for node LinkStr: ";title(" LinkStr ")".
void MakeQualifiedTag(std::string &Tag, PCSZ pKeyword, PCSZ LinkStr) {
  std::size_t len = std::strlen(pKeyword);
  Tag.assign(pKeyword, len - 1).append(LinkStr).append(1, ')');
}

// A list of the node's text lines, copied into Walk.Text (the list owns no strings).
ULONG CopyTextLines(TreeWalk &Walk) {
  std::size_t bytes = 0;
  for (PCSZ p : Walk.TextLines) bytes += std::strlen(p) + 1;
  Walk.Text.resize(bytes);
  ULONG hText = CreateList();
  std::size_t at = 0;
  for (PCSZ p : Walk.TextLines) {
    std::size_t len = std::strlen(p) + 1;
    std::memcpy(&Walk.Text[at], p, len);
    AddToEnd(hText, &Walk.Text[at]);
    at += len;
  }
  return hText;
}

// Reads node LinkStr from the line after its start line, writes its tree line and queues its
// links (or its file tag's target) at the front of the walk's queue.
void ProcessNode(TreeWalk &Walk, PCSZ LinkStr, const NEWFILE *pNF, const SourceFile &File,
                 std::size_t Start) {
  using namespace BatchTags;
  MakeQualifiedTag(Walk.EndTag, TagStrings[TAG_END], LinkStr);
  MakeQualifiedTag(Walk.FileTag, TagStrings[TAG_FILE], LinkStr);
  MakeQualifiedTag(Walk.TitleTag, TagStrings[TAG_TITLE], LinkStr);
  NodeScan scan;
  Walk.TextLines.clear();
  const ULONG count = File.pLines->NumLines;
  for (ULONG i = static_cast<ULONG>(Start) + 1; i < count && !scan.bEnd; ++i) {
    PCSZ pLine = SourceLine(File.pLines, i);
    if (pLine[0] != ';') {
      // The file's last line counts only when it is a tag line.
      if (i + 1 < count) Walk.TextLines.push_back(pLine);
      continue;
    }
    ScanTagLine(scan, pLine, Walk, LinkStr, pNF);
  }
  if (scan.bEnd && scan.bFile && scan.pFileTag) {
    AddToFront(Walk.LongQueue, scan.pFileTag);
    scan.pFileTag = nullptr;
  } else if (scan.bEnd && !scan.bFile && !Walk.TextLines.empty()) {
    if (scan.pTitle == nullptr) scan.pTitle = DefaultTitle(LinkStr);
    ULONG hText = CopyTextLines(Walk);
    ULONG localQueue = CreateList();
    ProcessTextList(hText, localQueue, pNF->pDirName, pNF->pFileName);
    WriteTreeLine(Walk, pNF->Level, ' ', scan.pTitle ? scan.pTitle : LinkStr);
    while (auto *pLink = static_cast<NEWFILE *>(RemoveEndObj(localQueue))) {
      pLink->Level = static_cast<USHORT>(pNF->Level + 1);
      AddToFront(Walk.LongQueue, pLink);
    }
    DeleteCompleteList(localQueue);
    DeleteListControlOnly(hText);
  }
  FreeNewFile(scan.pFileTag);
  std::free(scan.pTitle);
}

// The record's directory, file and node, folded, into Key.
void MakeVisitKey(std::string &Key, const NEWFILE *pNF) {
  Key.clear();
  AppendFolded(Key, pNF->pDirName, std::strlen(pNF->pDirName));
  Key += '\0';
  AppendFolded(Key, pNF->pFileName, std::strlen(pNF->pFileName));
  Key += '\0';
  AppendFolded(Key, pNF->pNodeName, std::strlen(pNF->pNodeName));
}

// Handles one record taken from the queue; frees it.
void VisitRecord(TreeWalk &Walk, NEWFILE *pNF) {
  MakeVisitKey(Walk.Key, pNF);
  if (!Walk.NodesProcessed.insert(Walk.Key).second) {
    WriteTreeLine(Walk, pNF->Level, '*', pNF->pNodeName);
    FreeNewFile(pNF);
    return;
  }
  const std::string &path = Walk.Locations.Locate(pNF->pFileName, pNF->pDirName);
  if (!path.empty()) {
    const SourceFile *pFile = Walk.Sources.Get(path);
    if (pFile != nullptr) {
      char linkstr[TreeNodeNameMax + 1];
      std::size_t len = CutLength(pNF->pNodeName, TreeNodeNameMax);
      std::memcpy(linkstr, pNF->pNodeName, len);
      linkstr[len] = '\0';
      long start = pFile->FindStart(linkstr, Walk.Key);
      if (start >= 0)
        ProcessNode(Walk, linkstr, pNF, *pFile, static_cast<std::size_t>(start));
      else
        WriteTreeLine(Walk, pNF->Level, ' ', pNF->pNodeName);
    }
  }
  FreeNewFile(pNF);
}

void PrintUsage() {
  for (PCSZ pLine : UsageText) std::printf("%s\n", pLine);
}

}  // namespace

void Initial(int argc, char **argv) {
  TakePathFileOption(argc, argv, 3);
  std::string location;
  PSZ pProgram = QvProgramPath(argv[0]);
  if (pProgram == nullptr) {
    std::printf("%s\n", PathStatement);
  } else {
    location = pProgram;
    std::size_t sep = location.find_last_of("/\\");
    location.resize(sep == std::string::npos ? 0 : sep + 1);
    std::free(pProgram);
  }
  LoadQVPath(location.c_str());
}

int QvTreeMain(int argc, char **argv) {
  if (argc < 3) {
    PrintUsage();
    return 0;
  }
  Initial(argc, argv);
  char dir[QvPathBufferSize], file[QvPathBufferSize], node[QvPathBufferSize];
  if (GetFirstNode(argv[1], dir, file, node) != 0) return 0;

  TreeWalk walk;
  walk.LongQueue = CreateList();
  NEWFILE *pRecord = walk.LongQueue ? CreateLinkRecord(dir, file, node) : nullptr;
  if (pRecord == nullptr) {
    std::fprintf(stderr, "%s: out of memory\n", ProgramName);
    DeleteCompleteList(walk.LongQueue);
    return 1;
  }
  walk.pOut = CreateOutPutFile(ProgramName, argv[2]);
  if (walk.pOut == nullptr) {
    FreeNewFile(pRecord);
    DeleteCompleteList(walk.LongQueue);
    return 1;
  }
  while (pRecord != nullptr) {
    VisitRecord(walk, pRecord);
    pRecord = static_cast<NEWFILE *>(RemoveFirstObj(walk.LongQueue));
  }
  std::fflush(stdout);
  int rc = CloseOutPutFile(ProgramName, walk.pOut);
  DeleteCompleteList(walk.LongQueue);
  return rc;
}
