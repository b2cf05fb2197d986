// tree.cpp - walks a document's nodes depth first along their links and writes the tree file.
//
// Visiting a node means finding its start line in its file; the files come from a source
// cache, so that a document of many nodes per file is not read again from the top for every
// node.
#include "tools/tree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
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
#include "tools/srccache.h"
#include "tools/srctext.h"

namespace {

constexpr char ProgramName[] = "qvtree";
constexpr std::size_t CacheBudget = 256u << 20;  // bytes of source text kept in memory

constexpr PCSZ UsageText[] = {
    "This builds the Quorvane tree file",
    "Format is",
    "QVTREE <starting file> <resulting filename> </p=filename>",
    "</p=replacement for qvpath.pth>",
    "<resulting filename> is where the tree file will be created",
};

// The records visited, by their folded directory, file and node: the keys are kept one after
// another in large blocks, so that remembering a visit costs no allocation of its own.
class VisitedSet {
 public:
  // TRUE when Key was not in the set; it is then added.
  bool Insert(const std::string &Key) {
    if (Keys.count(std::string_view(Key)) != 0) return false;
    if (Blocks.empty() || BlockUsed + Key.size() > BlockSize) {
      Blocks.emplace_back(new char[std::max(BlockSize, Key.size())]);
      BlockUsed = 0;
    }
    char *pCopy = Blocks.back().get() + BlockUsed;
    std::memcpy(pCopy, Key.data(), Key.size());
    BlockUsed += Key.size();
    Keys.insert(std::string_view(pCopy, Key.size()));
    return true;
  }

 private:
  static constexpr std::size_t BlockSize = 1u << 20;
  std::vector<std::unique_ptr<char[]>> Blocks;
  std::size_t BlockUsed = 0;
  std::unordered_set<std::string_view> Keys;
};

// The state of one tree walk.
struct TreeWalk {
  ULONG LongQueue = 0;                           // NEWFILE records still to visit, a stack
  VisitedSet NodesProcessed;       // folded directory, file and node of every record visited
  SOURCECACHE *pSources = nullptr;   // owned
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
void ProcessNode(TreeWalk &Walk, PCSZ LinkStr, const NEWFILE *pNF, const SOURCETEXT *pLines,
                 std::size_t Start) {
  using namespace BatchTags;
  MakeQualifiedTag(Walk.EndTag, TagStrings[TAG_END], LinkStr);
  MakeQualifiedTag(Walk.FileTag, TagStrings[TAG_FILE], LinkStr);
  MakeQualifiedTag(Walk.TitleTag, TagStrings[TAG_TITLE], LinkStr);
  NodeScan scan;
  Walk.TextLines.clear();
  const ULONG count = pLines->NumLines;
  for (ULONG i = static_cast<ULONG>(Start) + 1; i < count && !scan.bEnd; ++i) {
    PCSZ pLine = SourceLine(pLines, i);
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
  if (!Walk.NodesProcessed.Insert(Walk.Key)) {
    WriteTreeLine(Walk, pNF->Level, '*', pNF->pNodeName);
    FreeNewFile(pNF);
    return;
  }
  const CACHEDFILE *pFile = FindSourceFile(Walk.pSources, pNF->pFileName, pNF->pDirName);
  if (pFile != nullptr) {
    char linkstr[TreeNodeNameMax + 1];
    std::size_t len = CutLength(pNF->pNodeName, TreeNodeNameMax);
    std::memcpy(linkstr, pNF->pNodeName, len);
    linkstr[len] = '\0';
    long start = FindNodeStart(Walk.pSources, pFile, linkstr);
    if (start >= 0)
      ProcessNode(Walk, linkstr, pNF, CachedLines(pFile), static_cast<std::size_t>(start));
    else
      WriteTreeLine(Walk, pNF->Level, ' ', pNF->pNodeName);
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
  walk.pSources = CreateSourceCache(CacheBudget, TreeNodeNameMax);
  NEWFILE *pRecord = CreateLinkRecord(dir, file, node);
  int rc = 1;
  if (walk.LongQueue == 0 || walk.pSources == nullptr || pRecord == nullptr) {
    std::fprintf(stderr, "%s: out of memory\n", ProgramName);
  } else if ((walk.pOut = CreateOutPutFile(ProgramName, argv[2])) != nullptr) {
    while (pRecord != nullptr) {
      VisitRecord(walk, pRecord);
      pRecord = static_cast<NEWFILE *>(RemoveFirstObj(walk.LongQueue));
    }
    std::fflush(stdout);
    rc = CloseOutPutFile(ProgramName, walk.pOut);
  }
  FreeNewFile(pRecord);
  DeleteCompleteList(walk.LongQueue);
  DeleteSourceCache(walk.pSources);
  return rc;
}
