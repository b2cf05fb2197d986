// tree.cpp - walks a document's nodes depth first along their links and writes the tree file.
//
// Visiting a node means finding its start line in its file; the files come from a source
// cache, so that a document of many nodes per file is not read again from the top for every
// node.
#include "tools/tree.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/general.h"
#include "common/linktarg.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/strtable.h"
#include "common/tags.h"
#include "linkwalk/markup.h"
#include "platform/os/chartext.h"
#include "platform/os/os.h"
#include "tools/toolshared.h"
#include "tools/namehash.h"
#include "tools/srccache.h"
#include "tools/sourcetext.h"

namespace {

constexpr char ProgramName[] = "qvtree";
constexpr std::size_t CacheBudget = 16u << 20;   // bytes of source text kept in memory

constexpr PCSZ UsageText[] = {
    "This builds the Quorvane tree file",
    "Format is",
    "QVTREE <starting file> <resulting filename> </p=filename>",
    "</p=replacement for qvpath.pth>",
    "<resulting filename> is where the tree file will be created",
};

// A node still to visit: an entry of LongQueue. Its name is kept in TreeWalk::Names; the queue is
// a stack, so the names are too, and a record's name is always the last one there.
struct TreeRecord {
  ULONG Context;   // its directory and file: index into TreeWalk::Contexts
  ULONG NameAt;    // where its node name begins in TreeWalk::Names
  USHORT Level;    // its depth in the tree
};

// A directory and file as links and file tags name them.
struct FileContext {
  std::string Dir;    // the directory, as given
  std::string File;   // the file name, as given
  ULONG FoldId;       // the same for every context equal to this one without regard to case
};

// The records visited, by the folded directory and file (their FoldId) and folded node name:
// the keys are kept one after another in large blocks, so that remembering a visit costs no
// allocation of its own.
class VisitedSet {
 public:
  // TRUE when Key was not in the set; it is then added.
  bool Insert(const std::string &Key) {
    std::uint32_t hash = NameHash(Key);
    if (Keys.Find(Key, hash) != nullptr) return false;
    if (Blocks.empty() || BlockUsed + Key.size() > BlockSize) {
      Blocks.emplace_back(new char[std::max(BlockSize, Key.size())]);
      BlockUsed = 0;
    }
    char *pCopy = Blocks.back().get() + BlockUsed;
    std::memcpy(pCopy, Key.data(), Key.size());
    BlockUsed += Key.size();
    Keys.Add(std::string_view(pCopy, Key.size()), hash, true);
    return true;
  }

 private:
  static constexpr std::size_t BlockSize = 1u << 20;
  std::vector<std::unique_ptr<char[]>> Blocks;
  std::size_t BlockUsed = 0;
  NameHashTable<bool> Keys;
};

// The state of one tree walk.
struct TreeWalk {
  std::vector<TreeRecord> LongQueue;   // records still to visit; the back is the front
  std::string Names;                   // their node names, each ended by NUL, in queue order
  VisitedSet NodesProcessed;           // every record visited
  std::vector<FileContext> Contexts;   // every directory and file named so far
  std::unordered_map<std::string, ULONG> ContextIds;   // directory NUL file -> context
  std::unordered_map<std::string, ULONG> FoldIds;      // the same, folded -> FoldId
  SOURCECACHE *pSources = nullptr;     // owned
  ULONG LastContext = ~0u;             // the context of LastFile
  const CACHEDFILE *LastFile = nullptr;   // its file, while no other file was asked for
  OUTPUTFILE *pOut = nullptr;
  // Scratch space reused from node to node.
  std::string Key;                     // a folded name or visit key
  std::string Line;                    // a tree line
  std::string EndTag, FileTag, TitleTag;   // the node's qualified tags
  std::vector<ULONG> TextLines;        // the node's text lines: their numbers in the file
  std::string LinkNames;               // the names of the node's links, each ended by NUL
  std::vector<ULONG> LinkStarts;       // where each begins in LinkNames
};

// The context of directory pDir and file pFile, made when it is new.
ULONG ContextOf(TreeWalk &Walk, PCSZ pDir, PCSZ pFile) {
  Walk.Key.assign(pDir).append(1, '\0').append(pFile);
  auto found = Walk.ContextIds.find(Walk.Key);
  if (found != Walk.ContextIds.end()) return found->second;
  ULONG id = static_cast<ULONG>(Walk.Contexts.size());
  Walk.ContextIds.emplace(Walk.Key, id);
  std::string folded;
  AppendFolded(folded, Walk.Key.data(), Walk.Key.size());
  ULONG foldId = Walk.FoldIds.emplace(std::move(folded), static_cast<ULONG>(Walk.FoldIds.size()))
                     .first->second;
  Walk.Contexts.push_back(FileContext{pDir, pFile, foldId});
  return id;
}

// Puts a record at the front of the queue.
void Push(TreeWalk &Walk, ULONG Context, PCSZ pName, std::size_t NameLen, USHORT Level) {
  ULONG at = static_cast<ULONG>(Walk.Names.size());
  Walk.Names.append(pName, NameLen).append(1, '\0');
  Walk.LongQueue.push_back(TreeRecord{Context, at, Level});
}

void WriteTreeLine(TreeWalk &Walk, USHORT Level, char Mark, PCSZ pName) {
  std::string &line = Walk.Line;
  line.assign(2u * Level, ' ');
  line += Mark;
  char digits[8];
  auto end = std::to_chars(digits, digits + sizeof digits, Level).ptr;
  line.append(digits, end).append("  ").append(pName).append(1, '\n');
  ConsoleWrite(line.data(), line.size());
  line.back() = '\r';
  line += '\n';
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

// Where the parameter of tag Tag begins when pLine begins with it (letters without regard to
// case); null otherwise.
PCSZ AfterTag(PCSZ pLine, const std::string &Tag) {
  return BeginsNoCase(pLine, Tag.data(), Tag.size()) ? pLine + Tag.size() : nullptr;
}

// The same for the keyword alone (";file()") or its form with the node's name.
PCSZ AfterTag(PCSZ pLine, const std::string &Qualified, PCSZ pKeyword, std::size_t KeywordLen) {
  if (PCSZ pParm = AfterTag(pLine, Qualified)) return pParm;
  return BeginsNoCase(pLine, pKeyword, KeywordLen) ? pLine + KeywordLen : nullptr;
}

// Looks at one tag line of the node LinkStr, found in directory pDir.
void ScanTagLine(NodeScan &Scan, PCSZ pLine, const TreeWalk &Walk, PCSZ LinkStr, PCSZ pDir) {
  using namespace BatchTags;
  static const std::size_t FileLen = std::strlen(TagStrings[TAG_FILE]);
  static const std::size_t TitleLen = std::strlen(TagStrings[TAG_TITLE]);
  PCSZ pParm = nullptr;
  switch (FoldedAscii(pLine[1])) {
    case 'e':
      if (AfterTag(pLine, Walk.EndTag)) Scan.bEnd = TRUE;
      break;
    case 'f':
      if (!Scan.bFile && (pParm = AfterTag(pLine, Walk.FileTag, TagStrings[TAG_FILE], FileLen))) {
        Scan.bFile = TRUE;
        Scan.pFileTag = CreateNewFile(pParm, LinkStr, pDir, TRUE);
      }
      break;
    case 't':
      if (!Scan.bTitle && (pParm = AfterTag(pLine, Walk.TitleTag, TagStrings[TAG_TITLE], TitleLen))) {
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

void CollectLinkName(PCSZ pLinkName, void *pContext) {
  auto &walk = *static_cast<TreeWalk *>(pContext);
  walk.LinkStarts.push_back(static_cast<ULONG>(walk.LinkNames.size()));
  walk.LinkNames.append(pLinkName).append(1, '\0');
}

// The names of the links in the node's non-empty text lines, first to last, into
// Walk.LinkNames (the tree needs the names, not the lines' shown form).
void CollectLinks(TreeWalk &Walk, const SOURCETEXT *pLines) {
  Walk.LinkNames.clear();
  Walk.LinkStarts.clear();
  for (ULONG line : Walk.TextLines) {
    PCSZ pLine = SourceLine(pLines, line);
    if (pLine[0] != '\0') ReportLinks(pLine, SourceLineLength(pLines, line), CollectLinkName, &Walk);
  }
}

// Reads node LinkStr (record Rec) from the line after its start line, writes its tree line and
// puts its links (or its file tag's target) at the front of the walk's queue.
void ProcessNode(TreeWalk &Walk, PCSZ LinkStr, const TreeRecord &Rec, const SOURCETEXT *pLines,
                 std::size_t Start) {
  using namespace BatchTags;
  MakeQualifiedTag(Walk.EndTag, TagStrings[TAG_END], LinkStr);
  MakeQualifiedTag(Walk.FileTag, TagStrings[TAG_FILE], LinkStr);
  MakeQualifiedTag(Walk.TitleTag, TagStrings[TAG_TITLE], LinkStr);
  const FileContext &context = Walk.Contexts[Rec.Context];
  NodeScan scan;
  Walk.TextLines.clear();
  const ULONG count = pLines->NumLines;
  for (ULONG i = static_cast<ULONG>(Start) + 1; i < count && !scan.bEnd; ++i) {
    PCSZ pLine = SourceLine(pLines, i);
    if (pLine[0] != ';') {
      // The file's last line counts only when it is a tag line.
      if (i + 1 < count) Walk.TextLines.push_back(i);
      continue;
    }
    ScanTagLine(scan, pLine, Walk, LinkStr, context.Dir.c_str());
  }
  if (scan.bEnd && scan.bFile && scan.pFileTag) {
    ULONG target = ContextOf(Walk, scan.pFileTag->pDirName, scan.pFileTag->pFileName);
    PCSZ pNode = scan.pFileTag->pNodeName;
    Push(Walk, target, pNode, std::strlen(pNode), Rec.Level);
  } else if (scan.bEnd && !scan.bFile && !Walk.TextLines.empty()) {
    if (scan.pTitle == nullptr) scan.pTitle = DefaultTitle(LinkStr);
    CollectLinks(Walk, pLines);
    WriteTreeLine(Walk, Rec.Level, ' ', scan.pTitle ? scan.pTitle : LinkStr);
    // The last link goes in first, so that the first is handled first.
    const auto level = static_cast<USHORT>(Rec.Level + 1);
    for (std::size_t k = Walk.LinkStarts.size(); k-- > 0;) {
      PCSZ pName = Walk.LinkNames.data() + Walk.LinkStarts[k];
      Push(Walk, Rec.Context, pName, std::strlen(pName), level);
    }
  }
  FreeNewFile(scan.pFileTag);
  std::free(scan.pTitle);
}

// The record's folded directory, file (by their FoldId) and node name into Key.
void MakeVisitKey(std::string &Key, ULONG FoldId, const std::string &Node) {
  Key.assign(reinterpret_cast<const char *>(&FoldId), sizeof FoldId);
  AppendFolded(Key, Node.data(), Node.size());
}

// The file of a context; the cache is asked only when the context changes.
const CACHEDFILE *FileOf(TreeWalk &Walk, ULONG Context) {
  if (Context != Walk.LastContext) {
    const FileContext &context = Walk.Contexts[Context];
    Walk.LastFile = FindSourceFile(Walk.pSources, context.File.c_str(), context.Dir.c_str());
    Walk.LastContext = Context;
  }
  return Walk.LastFile;
}

// Handles one record taken from the queue; Node is its node name.
void VisitRecord(TreeWalk &Walk, const TreeRecord &Rec, const std::string &Node) {
  MakeVisitKey(Walk.Key, Walk.Contexts[Rec.Context].FoldId, Node);
  if (!Walk.NodesProcessed.Insert(Walk.Key)) {
    WriteTreeLine(Walk, Rec.Level, '*', Node.c_str());
    return;
  }
  const CACHEDFILE *pFile = FileOf(Walk, Rec.Context);
  if (pFile == nullptr) return;
  long start = FindNodeStart(pFile, Node.c_str());   // the whole name, as its tags are matched
  if (start >= 0)
    ProcessNode(Walk, Node.c_str(), Rec, CachedLines(pFile), static_cast<std::size_t>(start));
  else
    WriteTreeLine(Walk, Rec.Level, ' ', Node.c_str());
}

// Takes records from the front of the queue until it is empty.
void WalkTree(TreeWalk &Walk) {
  std::string node;
  while (!Walk.LongQueue.empty()) {
    TreeRecord rec = Walk.LongQueue.back();
    Walk.LongQueue.pop_back();
    node.assign(Walk.Names.data() + rec.NameAt);
    Walk.Names.resize(rec.NameAt);   // the last name there is this record's
    VisitRecord(Walk, rec, node);
  }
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
  NoteInputFile(QvPathFileName(location.c_str()).c_str());
}

int QvTreeMain(int argc, char **argv) {
  if (argc < 3) {
    PrintUsage();
    return 0;
  }
  Initial(argc, argv);
  char dir[QvPathBufferSize], file[QvPathBufferSize];
  std::string node;
  PCSZ pReason = nullptr;
  if (GetFirstNode(argv[1], dir, file, node, &pReason) != 0) {
    ReportStartingFile(ProgramName, argv[1], pReason);
    return 1;
  }

  TreeWalk walk;
  walk.pSources = CreateSourceCache(CacheBudget);
  int rc = 1;
  if (walk.pSources == nullptr) {
    std::fprintf(stderr, "%s: out of memory\n", ProgramName);
  } else if ((walk.pOut = CreateOutPutFile(ProgramName, argv[2])) != nullptr) {
    Push(walk, ContextOf(walk, dir, file), node.c_str(), node.size(), 0);
    WalkTree(walk);
    ConsoleFlush();
    std::fflush(stdout);
    rc = CloseOutPutFile(ProgramName, walk.pOut);
  }
  DeleteSourceCache(walk.pSources);
  return rc;
}
