// printwalk.cpp - the Print All tree walk.
//
// The walk is a stack of records still to visit (links are put at its front in text order, so
// the walk is depth first) and the set of records already taken. A record is a duplicate when
// its directory, file and node name, letter case ignored, equal those of one taken before; the
// set is hashed on exactly that key, so a document of many nodes is walked in linear time.
// The file read last stays open while the walk keeps finding nodes in it; when it fits one
// reader buffer, the position of each of its start lines is noted once, so that a node is found
// without reading the file again. Only one node's lines and one file's buffer are held.
#include "viewer/print/printwalk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/general.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/scanner.h"
#include "common/secfile.h"
#include "common/tags.h"
#include "linkwalk/linkwalk.h"
#include "linkwalk/markup.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "platform/os/os.h"
#include "viewer/model/globparm.h"
#include "viewer/print/qvprint.h"

namespace {

using namespace ViewerTags;

constexpr PCSZ LineEnd = "\r\n";
constexpr PCSZ FileNotFoundStr = "File Not Found: ";
constexpr PCSZ FileStr = "File: ";
constexpr PCSZ NodeNotFoundStr = "**Node Not Found: ";
constexpr PCSZ HiddenPartMark = ";;";

PCSZ Str(PCSZ p) { return p ? p : ""; }

// The duplicate test's key: directory, file and node name with ASCII letters folded.
std::string FoldedKey(PCSZ pDir, PCSZ pFile, PCSZ pNode) {
  std::string Key;
  for (PCSZ Part : {Str(pDir), Str(pFile), Str(pNode)}) {
    for (const char *p = Part; *p; p++)
      Key += static_cast<char>(QvFoldAscii(static_cast<unsigned char>(*p)));
    Key += '\0';
  }
  return Key;
}

// The walk's output, gathered into writes of about OutputChunk bytes; what is put is written by
// Flush or when the object goes, so a stopped walk still ends after a whole node.
class PrintOutput {
 public:
  explicit PrintOutput(HFILE hFile) : hFile_(hFile) {}
  ~PrintOutput() { Flush(); }
  std::string &Text() { return Pending_; }  // append here, then call Put
  void Put() {
    if (Pending_.size() >= OutputChunk)
      Flush();
  }
  ULONG Flush() {
    ULONG rc = 0;
    ULONG Written = 0;
    if (!Pending_.empty())
      rc = DosWrite(hFile_, Pending_.data(), static_cast<ULONG>(Pending_.size()), &Written);
    Pending_.clear();
    return rc;
  }

 private:
  static constexpr size_t OutputChunk = 64 * 1024;  // bytes gathered before a write
  HFILE hFile_;
  std::string Pending_;
};

// Appends the 77-column title line and the node's lines, taking the lines out of hText.
void AppendNode(std::string &Out, ULONG hText, PCSZ pTitle) {
  AppendTitleLine(Out, pTitle, PrintAllTitleColumns);
  while (ListSize(hText) > 0) {
    PSZ pLine = static_cast<PSZ>(RemoveFirstObj(hText));
    Out += Str(pLine);
    Out += LineEnd;
    free(pLine);
  }
}

std::string Folded(const char *p, size_t n) {
  std::string Out(p, n);
  for (char &c : Out)
    c = static_cast<char>(QvFoldAscii(static_cast<unsigned char>(c)));
  return Out;
}

// Where nodes are read from: the file opened last, kept open until a record names another.
// A start line ";start(" name ")" matches every name that ends at one of its ')' (text may
// follow), so each such name is noted; the first start line of a name is the one found.
class NodeSource {
 public:
  ~NodeSource() { Close(); }

  // A reader of Path, positioned anywhere; null when the file cannot be opened.
  PFILEBUFFERINFO Open(const std::string &Path) {
    if (pFBI_ && Path == Path_)
      return pFBI_;
    Close();
    pFBI_ = PrimeFileBuffer(Path.c_str());
    Path_ = Path;
    Indexed_ = pFBI_ && FBHoldsWholeFile(pFBI_) && IndexStartLines();
    return pFBI_;
  }

  // Positions the reader just after the start line of Name; false when the file has none.
  bool FindNode(PFILEBUFFERINFO pFBI, const std::string &Name) {
    if (Indexed_ && pFBI == pFBI_) {
      auto It = Starts_.find(Folded(Name.data(), Name.size()));
      return It != Starts_.end() && FBGoToLinePos(pFBI, It->second);
    }
    FBGoToLinePos(pFBI, 0);
    PSZ pStartTag = NodeScanner(Name.c_str(), pFBI);
    free(pStartTag);
    return pStartTag != nullptr;
  }

  // A reader that cannot go back to its first line is opened anew for the next record.
  void Done(PFILEBUFFERINFO pFBI) {
    if (pFBI && pFBI == pFBI_ && !FBHoldsWholeFile(pFBI_))
      Close();
  }

  void Close() {
    FBClose(pFBI_);
    pFBI_ = nullptr;
    Path_.clear();
    Starts_.clear();
    Indexed_ = false;
  }

 private:
  bool IndexStartLines() {
    constexpr size_t KeyLen = KeywordLength(StartTag) - 1;  // ";start(" without its ')'
    Starts_.clear();
    Line_.resize(MyMaxSize + 1);  // a line is never longer than the reader's buffer
    while (!FBDone(pFBI_)) {
      PSZ pLine = GetNextLine(pFBI_, Line_.data());
      if (!pLine)
        break;
      if (QvAsciiNCaseCmp(pLine, StartTag, KeyLen) == 0) {
        for (const char *p = strchr(pLine + KeyLen, ')'); p; p = strchr(p + 1, ')'))
          Starts_.emplace(Folded(pLine + KeyLen, static_cast<size_t>(p - pLine) - KeyLen), FBLinePos(pFBI_));
      }
    }
    return true;
  }

  PFILEBUFFERINFO pFBI_ = nullptr;               // the open reader; null when none
  std::string Path_;                             // the path it was opened by
  bool Indexed_ = false;                         // Starts_ lists every start line of the file
  std::unordered_map<std::string, ULONG> Starts_;  // folded name -> position after its start line
  std::vector<char> Line_;                       // room for one line while indexing
};

struct WalkState {
  ULONG ToBeProcessed = 0;                   // records still to visit, next first
  std::unordered_set<std::string> Processed; // keys of the records taken and not duplicates
  PrintOutput *pOut = nullptr;               // the output
  ULONG NodeCount = 0;                       // records whose file could be opened
  NodeSource Source;                         // the file nodes are read from
  bool Renamed = false;                      // the record now names the lookup table's file
  std::unordered_map<std::string, std::string> Located;  // directory NUL file -> where found
  bool IsDuplicate(PCSZ pDir, PCSZ pFile, PCSZ pNode) const {
    return Processed.count(FoldedKey(pDir, pFile, pNode)) != 0;
  }
  // LocateFile, asked once per directory and file during the walk: the answer does not change
  // while it runs. "\1" marks a file that was not found (a found directory never holds it).
  bool Locate(PCSZ pFileName, PCSZ pDirName, char (&ActualPath)[QvPathBufferSize]) {
    std::string Key = std::string(Str(pDirName)) + '\0' + Str(pFileName);
    auto It = Located.find(Key);
    if (It == Located.end()) {
      const bool Found = LocateFile(pFileName, pDirName, ActualPath) == 0;
      It = Located.emplace(std::move(Key), Found ? std::string(ActualPath) : std::string("\1")).first;
    }
    if (It->second == "\1")
      return false;
    snprintf(ActualPath, sizeof(ActualPath), "%s", It->second.c_str());
    return true;
  }
};

// The node name as it is looked for: cut to PrintNodeNameMax bytes and, with short links,
// without blanks at either end.
std::string LookupName(PCSZ pNodeName) {
  PCSZ p = Str(pNodeName);
  std::string Name(p, CutLength(p, PrintNodeNameMax));
  if (GlobalParms & ShortLinksBit) {
    const size_t Last = Name.find_last_not_of(' ');
    Name.erase(Last == std::string::npos ? 0 : Last + 1);
    Name.erase(0, iSkipBlankCharNStr(Name.c_str()));
  }
  return Name;
}

// What one node's lines held.
struct NodeParts {
  bool bEnd = false;            // its end tag was seen
  bool bLeafNode = false;       // a leaf-node tag was seen: its links are not followed
  bool bTitle = false;          // a title tag was seen
  NEWFILE *pRedirect = nullptr; // the target of its file tag; owned
  PSZ pTitle = nullptr;         // the title tag's text; owned
  ULONG hText = 0;              // its text lines (malloc'd) in source order
};

void ExamineTagLine(PCSZ pLine, PSZ *pTags, PCSZ LinkStr, const NEWFILE *pNF, NodeParts &Parts) {
  const char *pRest = nullptr;
  switch (QvFoldAscii(static_cast<unsigned char>(pLine[1]))) {
    case 'e':
      if (QualifiedTagFound(pLine, pTags[TAG_END]))
        Parts.bEnd = true;
      break;
    case 'f':
      if (!Parts.pRedirect && (pRest = TagFound(pLine, TagStrings[TAG_FILE], pTags[TAG_FILE])))
        Parts.pRedirect = CreateNewFile(pRest, LinkStr, pNF->pDirName, TRUE);
      break;
    case 'l':
      if (TagFound(pLine, TagStrings[TAG_LEAFNODE], pTags[TAG_LEAFNODE]))
        Parts.bLeafNode = true;
      break;
    case 't':
      if (!Parts.bTitle && (pRest = TagFound(pLine, TagStrings[TAG_TITLE], pTags[TAG_TITLE]))) {
        Parts.bTitle = true;
        Parts.pTitle = TagParmOnly(pRest);
      }
      break;
    default:
      break;
  }
}

// Reads lines until the node's end tag or the end of the file. Tag lines are never printed.
void ReadNode(PFILEBUFFERINFO pFBI, PSZ *pTags, PCSZ LinkStr, const NEWFILE *pNF, NodeParts &Parts) {
  while (!Parts.bEnd && !FBDone(pFBI)) {
    PSZ pLine = GetNextLine(pFBI, nullptr);
    if (!pLine)
      break;
    if (pLine[0] != ';') {
      AddToEnd(Parts.hText, pLine);
      continue;
    }
    ExamineTagLine(pLine, pTags, LinkStr, pNF, Parts);
    free(pLine);
  }
}

void FreeRecords(ULONG hList) {
  while (ListSize(hList) > 0)
    FreeNewFile(static_cast<NEWFILE *>(RemoveFirstObj(hList)));
  DeleteListControlOnly(hList);
}

// Moves the links to the front of the walk's stack, keeping their order.
void QueueLinksFirst(ULONG ToBeProcessed, ULONG LocalQueue) {
  while (ListSize(LocalQueue) > 0)
    AddToFront(ToBeProcessed, RemoveEndObj(LocalQueue));
}

void PrintParts(ULONG ToBeProcessed, PCSZ LinkStr, const NEWFILE *pNF, PrintOutput &Out, NodeParts &Parts) {
  if (Parts.pRedirect) {
    AddToFront(ToBeProcessed, Parts.pRedirect);  // the named place is visited next
    Parts.pRedirect = nullptr;
    return;
  }
  if (ListSize(Parts.hText) == 0)
    return;
  std::string Title;
  if (Parts.pTitle) {
    Title = Parts.pTitle;
  } else {
    Title = LinkStr;
    Title.erase(std::min(Title.find(HiddenPartMark), Title.size()));
  }
  ULONG LocalQueue = CreateList();
  ProcessTextList(Parts.hText, LocalQueue, pNF->pDirName, pNF->pFileName);
  AppendNode(Out.Text(), Parts.hText, Title.c_str());
  Out.Put();
  if (!Parts.bLeafNode)
    QueueLinksFirst(ToBeProcessed, LocalQueue);
  FreeRecords(LocalQueue);
}

// Writes the line of a record whose node is neither in its file nor where the lookup table says.
void NodeNotFound(PrintOutput &Out, PCSZ pFileName, const std::string &LinkStr) {
  Out.Text() += std::string(FileStr) + Str(pFileName) + NodeNotFoundStr + LinkStr + LineEnd;
  Out.Put();
}

// ProcessNode with the walk's gathered output.
void ProcessNodeTo(ULONG ToBeProcessed, PCSZ LinkStr, const NEWFILE *pNF, PFILEBUFFERINFO pFBI,
                   PrintOutput &Out) {
  PSZ *pTags = CreateTags(LinkStr);
  if (!pTags)
    return;
  NodeParts Parts;
  Parts.hText = CreateList();
  ReadNode(pFBI, pTags, LinkStr, pNF, Parts);
  if (Parts.bEnd)
    PrintParts(ToBeProcessed, LinkStr, pNF, Out, Parts);
  FreeNewFile(Parts.pRedirect);
  free(Parts.pTitle);
  DeleteCompleteList(Parts.hText);
  FreeTags(pTags, NUM_TAGS);
}

bool ReplaceFileName(NEWFILE *pNF, PCSZ pFileName) {
  PSZ pCopy = strdup(pFileName);
  if (!pCopy)
    return false;
  free(pNF->pFileName);
  pNF->pFileName = pCopy;
  return true;
}

// Asks the lookup table for the node's file. True when the node is found there: *ppFBI is then
// that file's reader, positioned after the node's start line, and the record names that file.
// *pDuplicate is set when that place was printed before.
bool FindThroughLookup(WalkState &W, NEWFILE *pNF, const std::string &LinkStr, PFILEBUFFERINFO *ppFBI,
                       bool *pDuplicate) {
  PCSZ pSecondaryFile = ScanLookUpFile(LinkStr.c_str());
  if (!pSecondaryFile)
    return false;
  char ActualPath[QvPathBufferSize] = "";
  if (!W.Locate(pSecondaryFile, pNF->pDirName, ActualPath))
    return false;
  if (W.IsDuplicate(ActualPath, pSecondaryFile, pNF->pNodeName)) {
    *pDuplicate = true;
    return false;
  }
  *ppFBI = W.Source.Open(std::string(ActualPath) + pSecondaryFile);
  if (!*ppFBI)
    return false;
  W.Renamed = ReplaceFileName(pNF, pSecondaryFile);
  return W.Source.FindNode(*ppFBI, LinkStr);
}

// Handles one record that is not a duplicate.
void VisitRecord(WalkState &W, NEWFILE *pNF, PrintCountFn pfnCount, void *pContext) {
  char ActualPath[QvPathBufferSize] = "";
  if (!W.Locate(pNF->pFileName, pNF->pDirName, ActualPath)) {
    W.pOut->Text() += std::string(FileNotFoundStr) + Str(pNF->pFileName) + LineEnd;
    W.pOut->Put();
    return;
  }
  PFILEBUFFERINFO pFBI = W.Source.Open(std::string(ActualPath) + Str(pNF->pFileName));
  if (!pFBI)
    return;
  const std::string LinkStr = LookupName(pNF->pNodeName);
  bool Duplicate = false;
  bool Found = W.Source.FindNode(pFBI, LinkStr);
  if (!Found)
    Found = FindThroughLookup(W, pNF, LinkStr, &pFBI, &Duplicate);
  if (Found)
    ProcessNodeTo(W.ToBeProcessed, LinkStr.c_str(), pNF, pFBI, *W.pOut);
  else if (!Duplicate)
    NodeNotFound(*W.pOut, pNF->pFileName, LinkStr);
  W.NodeCount++;
  W.Source.Done(pFBI);
  if (pfnCount)
    pfnCount(W.NodeCount, pContext);
}

}  // namespace

ULONG OutPutStr(HFILE hFile, PCSZ pStr) {
  ULONG Written = 0;
  return DosWrite(hFile, Str(pStr), static_cast<ULONG>(strlen(Str(pStr))), &Written);
}

ULONG PrintNode(ULONG hText, HFILE hFile, PCSZ pTitle) {
  PrintOutput Out(hFile);
  AppendNode(Out.Text(), hText, pTitle);
  return Out.Flush();
}

void ProcessNode(ULONG ToBeProcessed, PCSZ LinkStr, const NEWFILE *pNF, PFILEBUFFERINFO pFBI,
                 HFILE hFile) {
  PrintOutput Out(hFile);
  ProcessNodeTo(ToBeProcessed, LinkStr, pNF, pFBI, Out);
}

ULONG PrintTree(NEWFILE *pFirst, HFILE hFile, const std::atomic<USHORT> *pQuit,
                PrintCountFn pfnCount, void *pContext) {
  PrintOutput Out(hFile);
  WalkState W;
  W.pOut = &Out;
  W.ToBeProcessed = CreateList();
  if (!W.ToBeProcessed) {
    FreeNewFile(pFirst);
    return 0;
  }
  if (pFirst)
    AddToFront(W.ToBeProcessed, pFirst);
  while (ListSize(W.ToBeProcessed) > 0 && !(pQuit && pQuit->load())) {
    auto *pNF = static_cast<NEWFILE *>(RemoveFirstObj(W.ToBeProcessed));
    if (!pNF)
      break;
    std::string Key = FoldedKey(pNF->pDirName, pNF->pFileName, pNF->pNodeName);
    if (!W.Processed.count(Key)) {
      W.Renamed = false;
      VisitRecord(W, pNF, pfnCount, pContext);
      if (W.Renamed)  // the lookup table named another file: it is remembered under that one
        Key = FoldedKey(pNF->pDirName, pNF->pFileName, pNF->pNodeName);
      W.Processed.insert(std::move(Key));
    }
    FreeNewFile(pNF);
  }
  FreeRecords(W.ToBeProcessed);
  return W.NodeCount;
}
