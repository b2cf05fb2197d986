// printwalk.cpp - the Print All tree walk.
//
// The walk is a stack of records still to visit (a node's links are put on top in text order,
// so the walk is depth first) and the set of records already taken. A record is a duplicate
// when its directory, file and node name, letter case ignored, equal those of one taken before;
// the set is hashed on exactly that key. Records are kept flat: directory and file names are
// stored once and named by number, node names lie in one block that grows and shrinks with
// the stack. Files and their start lines are found through printsrc, so a node costs a seek,
// not a read of its file from the top. One node's lines are held at a time, in one block.
#include "viewer/print/printwalk.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/general.h"
#include "common/secfile.h"
#include "common/tags.h"
#include "linkwalk/linkwalk.h"
#include "linkwalk/markup.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "platform/os/os.h"
#include "viewer/model/options.h"
#include "viewer/print/printsrc.h"
#include "viewer/print/printnodes.h"

namespace {

using namespace ViewerTags;

constexpr PCSZ LineEnd = "\r\n";
constexpr PCSZ FileNotFoundStr = "File Not Found: ";
constexpr PCSZ FileStr = "File: ";
constexpr PCSZ NodeNotFoundStr = "**Node Not Found: ";
constexpr PCSZ HiddenPartMark = ";;";

PCSZ Str(PCSZ p) { return p ? p : ""; }

void AppendFolded(std::string &Out, const char *p, size_t n) {
  for (size_t i = 0; i < n; i++)
    Out += static_cast<char>(QvFoldAscii(static_cast<unsigned char>(p[i])));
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

// Pieces of one block of text: offset and length of each.
using Spans = std::vector<std::pair<uint32_t, uint32_t>>;

// A block of bytes that grows without clearing what it adds, so that a line can be read
// straight into it.
class TextBlock {
 public:
  char *Data() { return Bytes_.get(); }
  const char *Data() const { return Bytes_.get(); }
  size_t Size() const { return Size_; }
  void Clear() { Size_ = 0; }
  // Room for n more bytes after the data; they count once Grow takes them.
  char *Room(size_t n) {
    if (Size_ + n > Capacity_) {
      const size_t Capacity = std::max(2 * Capacity_, Size_ + n);
      std::unique_ptr<char[]> Bigger(new char[Capacity]);
      if (Size_)
        memcpy(Bigger.get(), Bytes_.get(), Size_);
      Bytes_ = std::move(Bigger);
      Capacity_ = Capacity;
    }
    return Bytes_.get() + Size_;
  }
  void Grow(size_t n) { Size_ += n; }

 private:
  std::unique_ptr<char[]> Bytes_;
  size_t Size_ = 0, Capacity_ = 0;
};

// ";title()" with a name between its parentheses, as CreateTags makes it.
void Qualify(std::string &Out, PCSZ pKeyword, PCSZ pName) {
  Out.assign(pKeyword, strlen(pKeyword) - 1);
  Out += pName;
  Out += ')';
}

// What one node's lines held. Kept from node to node, so its blocks are allocated once.
struct NodeParts {
  bool bEnd = false;             // its end tag was seen
  bool bLeafNode = false;        // a leaf-node tag was seen: its links are not followed
  bool bTitle = false;           // a title tag was seen
  NEWFILE *pRedirect = nullptr;  // the target of its file tag; owned
  PSZ pTitle = nullptr;          // the title tag's text; owned
  TextBlock Text;                // its text lines, each followed by a NUL
  Spans Lines;                   // where each line lies in Text, in source order
  std::string LinkNames;         // names of the links found in its lines
  Spans Links;                   // where each name lies in LinkNames, in text order
  std::string End, File, Leaf, Title;  // the qualified tags of the node's name

  void Start(PCSZ LinkStr) {
    bEnd = bLeafNode = bTitle = false;
    Release();
    Text.Clear();
    Lines.clear();
    LinkNames.clear();
    Links.clear();
    Qualify(End, TagStrings[TAG_END], LinkStr);
    Qualify(File, TagStrings[TAG_FILE], LinkStr);
    Qualify(Leaf, TagStrings[TAG_LEAFNODE], LinkStr);
    Qualify(Title, TagStrings[TAG_TITLE], LinkStr);
  }
  void Release() {
    FreeNewFile(pRedirect);
    pRedirect = nullptr;
    free(pTitle);
    pTitle = nullptr;
  }
  ~NodeParts() { Release(); }
};

void ExamineTagLine(PCSZ pLine, PCSZ LinkStr, PCSZ pDirName, NodeParts &Parts) {
  const char *pRest = nullptr;
  switch (QvFoldAscii(static_cast<unsigned char>(pLine[1]))) {
    case 'e':
      if (QualifiedTagFound(pLine, Parts.End.c_str()))
        Parts.bEnd = true;
      break;
    case 'f':
      if (!Parts.pRedirect && (pRest = TagFound(pLine, TagStrings[TAG_FILE], Parts.File.c_str())))
        Parts.pRedirect = CreateNewFile(pRest, LinkStr, pDirName, TRUE);
      break;
    case 'l':
      if (TagFound(pLine, TagStrings[TAG_LEAFNODE], Parts.Leaf.c_str()))
        Parts.bLeafNode = true;
      break;
    case 't':
      if (!Parts.bTitle && (pRest = TagFound(pLine, TagStrings[TAG_TITLE], Parts.Title.c_str()))) {
        Parts.bTitle = true;
        Parts.pTitle = TagParmOnly(pRest);
      }
      break;
    default:
      break;
  }
}

// Reads lines until the node's end tag or the end of the file. Tag lines are never printed.
void ReadNode(PFILEBUFFERINFO pFBI, PCSZ LinkStr, PCSZ pDirName, NodeParts &Parts) {
  Parts.Start(LinkStr);
  while (!Parts.bEnd && !FBDone(pFBI)) {
    // Each line is read after the lines kept so far; a tag line is then left out again.
    PSZ pLine = GetNextLine(pFBI, Parts.Text.Room(pFBI->BufferSize + 1));
    if (!pLine)
      break;
    if (pLine[0] == ';') {
      ExamineTagLine(pLine, LinkStr, pDirName, Parts);
      continue;
    }
    const size_t Len = strlen(pLine);
    Parts.Lines.emplace_back(static_cast<uint32_t>(Parts.Text.Size()), static_cast<uint32_t>(Len));
    Parts.Text.Grow(Len + 1);
  }
}

void CollectLink(PCSZ pLinkName, void *pContext) {
  auto *pParts = static_cast<NodeParts *>(pContext);
  const size_t Len = strlen(pLinkName);
  pParts->Links.emplace_back(static_cast<uint32_t>(pParts->LinkNames.size()), static_cast<uint32_t>(Len));
  pParts->LinkNames.append(pLinkName, Len);
}

// Rewrites the lines into their shown form and collects their links, in text order. Empty
// lines hold no markup; the lines after the last non-empty one are printed as they are.
void ExtractNodeLinks(NodeParts &Parts) {
  for (auto &[Offset, Len] : Parts.Lines) {
    if (Len == 0)
      continue;
    PSZ pLine = Parts.Text.Data() + Offset;
    ScanLinkMarkupN(pLine, Len, CollectLink, &Parts);
    Len = static_cast<uint32_t>(strlen(pLine));
  }
}

// Appends the 77-column title line and the node's lines.
void AppendNode(std::string &Out, const NodeParts &Parts, PCSZ pTitle) {
  AppendTitleLine(Out, pTitle, PrintAllTitleColumns);
  for (const auto &[Offset, Len] : Parts.Lines) {
    Out.append(Parts.Text.Data() + Offset, Len);
    Out += LineEnd;
  }
}

// Prints a node that ended and holds text: its title line and its lines, links collected.
// FALSE when there is nothing to print (no end tag, a file tag, or no text lines).
bool PrintParts(PCSZ LinkStr, PrintOutput &Out, NodeParts &Parts) {
  if (!Parts.bEnd || Parts.pRedirect || Parts.Lines.empty())
    return false;
  std::string Title;
  if (Parts.pTitle) {
    Title = Parts.pTitle;
  } else {
    Title = LinkStr;
    Title.erase(std::min(Title.find(HiddenPartMark), Title.size()));
  }
  ExtractNodeLinks(Parts);
  AppendNode(Out.Text(), Parts, Title.c_str());
  Out.Put();
  return true;
}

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

// Directory and file names, each stored once and named by its number; each also has the
// number of its letter-case-folded form, which the duplicate test compares.
class NameTable {
 public:
  uint32_t Id(const std::string &Text) {
    auto It = Ids_.find(Text);
    if (It != Ids_.end())
      return It->second;
    const uint32_t Id = static_cast<uint32_t>(Texts_.size());
    Texts_.push_back(Text);
    Scratch_.clear();
    AppendFolded(Scratch_, Text.data(), Text.size());
    FoldedIds_.push_back(Folded_.emplace(Scratch_, static_cast<uint32_t>(Folded_.size())).first->second);
    Ids_.emplace(Text, Id);
    return Id;
  }
  const std::string &Text(uint32_t Id) const { return Texts_[Id]; }
  uint32_t FoldedId(uint32_t Id) const { return FoldedIds_[Id]; }
  // The number of pText's folded form; false when no name of that form was stored.
  bool FindFolded(PCSZ pText, uint32_t *pFoldedId) {
    Scratch_.clear();
    AppendFolded(Scratch_, pText, strlen(pText));
    auto It = Folded_.find(Scratch_);
    if (It == Folded_.end())
      return false;
    *pFoldedId = It->second;
    return true;
  }

 private:
  std::unordered_map<std::string, uint32_t> Ids_;     // name -> number
  std::vector<std::string> Texts_;                    // number -> name
  std::vector<uint32_t> FoldedIds_;                   // number -> number of the folded form
  std::unordered_map<std::string, uint32_t> Folded_;  // folded form -> its number
  std::string Scratch_;
};

// The keys of the records taken: each stored once in one block, found through a table of
// their hashes (open addressing, at most half full).
class KeySet {
 public:
  KeySet() {
    for (Slot &S : Recent_)
      S = Slot{0, 0, EmptySlot};
  }
  bool Contains(const std::string &Key) {
    if (Slots_.empty())
      return false;
    const uint64_t Hash = HashOf(Key);
    // The same few keys come again and again (links back to a file's top node): the ones
    // found lately are asked first, without a look into the large table.
    Slot &Recent = Recent_[Hash % RecentSlots];
    if (Matches(Recent, Hash, Key))
      return true;
    for (size_t i = Hash & Mask(); Slots_[i].Len != EmptySlot; i = (i + 1) & Mask()) {
      if (Matches(Slots_[i], Hash, Key)) {
        Recent = Slots_[i];
        return true;
      }
    }
    return false;
  }
  // Adds Key, which the caller found missing.
  void InsertNew(const std::string &Key) {
    if (2 * (Count_ + 1) > Slots_.size())
      Grow();
    Place({HashOf(Key), static_cast<uint32_t>(Keys_.size()), static_cast<uint32_t>(Key.size())});
    Keys_ += Key;
    Count_++;
  }

 private:
  static constexpr uint32_t EmptySlot = UINT32_MAX;  // Len of a free slot
  struct Slot {
    uint64_t Hash;
    uint32_t At, Len;  // where the key lies in Keys_
  };
  static constexpr size_t RecentSlots = 256;  // keys found lately, by hash
  static uint64_t HashOf(const std::string &Key) { return std::hash<std::string>{}(Key); }
  bool Matches(const Slot &S, uint64_t Hash, const std::string &Key) const {
    return S.Len != EmptySlot && S.Hash == Hash && S.Len == Key.size() &&
           Keys_.compare(S.At, S.Len, Key) == 0;
  }
  size_t Mask() const { return Slots_.size() - 1; }
  void Place(const Slot &S) {
    size_t i = S.Hash & Mask();
    while (Slots_[i].Len != EmptySlot)
      i = (i + 1) & Mask();
    Slots_[i] = S;
  }
  void Grow() {
    std::vector<Slot> Old = std::move(Slots_);
    Slots_.assign(Old.empty() ? 1024 : 2 * Old.size(), Slot{0, 0, EmptySlot});
    for (const Slot &S : Old)
      if (S.Len != EmptySlot)
        Place(S);
  }
  std::vector<Slot> Slots_;  // a power of two of them
  Slot Recent_[RecentSlots];  // keys found lately; free slots until then
  std::string Keys_;         // every key, one after the other
  size_t Count_ = 0;         // keys held
};

// A directory and file that records name, as written, with what the walk knows of them.
struct Place {
  uint32_t Dir, File;              // numbers in WalkState::Names
  uint32_t FoldedDir, FoldedFile;  // numbers of their folded forms, for the duplicate test
  uint32_t Waiting = 0;            // records on the stack that name it
  bool Located = false;            // FileNo is known
  ULONG FileNo = 0;                // the file found for it in printsrc; 0: not found
};

// A record waiting on the stack; its node name lies in WalkState::StackNames.
struct StackRecord {
  uint32_t Place;            // index in WalkState::Places
  uint32_t NameAt, NameLen;  // where its node name lies
};

struct WalkState {
  NameTable Names;                            // directories and files
  std::vector<Place> Places;                  // every directory and file pair met
  std::unordered_map<uint64_t, uint32_t> PlaceIds;  // directory and file numbers -> place
  std::vector<StackRecord> Stack;             // records still to visit, next last
  std::string StackNames;                     // their node names, in stack order
  KeySet Processed;                           // keys of the records taken and not duplicates
  std::string Key;                            // scratch for a key
  PrintOutput *pOut = nullptr;                // the output
  ULONG NodeCount = 0;                        // records whose file could be opened
  PRINTSOURCES *pSrc = nullptr;               // the files nodes are read from
  NodeParts Parts;                            // the node being read

  uint32_t PlaceOf(uint32_t Dir, uint32_t File) {
    const uint64_t Both = (static_cast<uint64_t>(Dir) << 32) | File;
    auto It = PlaceIds.find(Both);
    if (It != PlaceIds.end())
      return It->second;
    Place P{Dir, File, Names.FoldedId(Dir), Names.FoldedId(File)};
    Places.push_back(P);
    return PlaceIds.emplace(Both, static_cast<uint32_t>(Places.size() - 1)).first->second;
  }
  void Push(uint32_t PlaceId, const char *pName, size_t Len) {
    Stack.push_back({PlaceId, static_cast<uint32_t>(StackNames.size()), static_cast<uint32_t>(Len)});
    StackNames.append(pName, Len);
    Places[PlaceId].Waiting++;
  }
  void Push(const NEWFILE *pNF) {
    const uint32_t PlaceId = PlaceOf(Names.Id(Str(pNF->pDirName)), Names.Id(Str(pNF->pFileName)));
    Push(PlaceId, Str(pNF->pNodeName), strlen(Str(pNF->pNodeName)));
  }
  // Takes the top record; its node name goes to Name.
  StackRecord Pop(std::string &Name) {
    const StackRecord R = Stack.back();
    Stack.pop_back();
    Name.assign(StackNames, R.NameAt, R.NameLen);
    StackNames.resize(R.NameAt);
    Places[R.Place].Waiting--;
    return R;
  }
  // The duplicate test's key: folded directory and file numbers, then the folded node name.
  const std::string &MakeKey(uint32_t FoldedDir, uint32_t FoldedFile, const std::string &Node) {
    Key.assign(reinterpret_cast<const char *>(&FoldedDir), sizeof FoldedDir);
    Key.append(reinterpret_cast<const char *>(&FoldedFile), sizeof FoldedFile);
    AppendFolded(Key, Node.data(), Node.size());
    return Key;
  }
  const std::string &RecordKey(uint32_t PlaceId, const std::string &Node) {
    return MakeKey(Places[PlaceId].FoldedDir, Places[PlaceId].FoldedFile, Node);
  }
  // The duplicate test for a directory and file given as text.
  bool IsDuplicate(PCSZ pDir, PCSZ pFile, const std::string &Node) {
    uint32_t FoldedDir = 0, FoldedFile = 0;
    return Names.FindFolded(pDir, &FoldedDir) && Names.FindFolded(pFile, &FoldedFile) &&
           Processed.Contains(MakeKey(FoldedDir, FoldedFile, Node));
  }
  // The file of a place, located the first time it is asked for.
  ULONG FileOf(uint32_t PlaceId) {
    Place &P = Places[PlaceId];
    if (!P.Located) {
      P.FileNo = LocatePrintFile(pSrc, Names.Text(P.File).c_str(), Names.Text(P.Dir).c_str());
      P.Located = true;
    }
    return P.FileNo;
  }
  // A file no waiting record names needs no open reader.
  void CloseIfDone(uint32_t PlaceId) {
    const Place &P = Places[PlaceId];
    if (P.Waiting == 0 && P.Located && P.FileNo)
      ClosePrintFile(pSrc, P.FileNo);
  }
};

// Puts the node's links on the stack so that the first is visited next, then the others in
// text order, each after the whole walk below the one before.
void PushLinks(WalkState &W, uint32_t PlaceId) {
  const NodeParts &P = W.Parts;
  for (size_t i = P.Links.size(); i-- > 0;)
    W.Push(PlaceId, P.LinkNames.data() + P.Links[i].first, P.Links[i].second);
}

// Reads and prints one node, then stacks what it leads to: the target of its file tag, or
// its links (not a leaf node's).
void ProcessNodeInWalk(WalkState &W, const std::string &LinkStr, uint32_t PlaceId,
                       PFILEBUFFERINFO pFBI) {
  ReadNode(pFBI, LinkStr.c_str(), W.Names.Text(W.Places[PlaceId].Dir).c_str(), W.Parts);
  if (!W.Parts.bEnd)
    return;
  if (W.Parts.pRedirect) {
    W.Push(W.Parts.pRedirect);  // the named place is visited next
    return;
  }
  if (PrintParts(LinkStr.c_str(), *W.pOut, W.Parts) && !W.Parts.bLeafNode)
    PushLinks(W, PlaceId);
}

// Asks the lookup table for the node's file. True when the node is found there: the open
// reader *ppFBI is then that file's, positioned after the node's start line, and *pPlace names
// that file in the record's directory. *pDuplicate is set when that place was printed before.
bool FindThroughLookup(WalkState &W, uint32_t *pPlace, const std::string &NodeName,
                       const std::string &LinkStr, PFILEBUFFERINFO *ppFBI, bool *pDuplicate) {
  PCSZ pSecondaryFile = ScanLookUpFile(LinkStr.c_str());
  if (!pSecondaryFile)
    return false;
  const uint32_t Dir = W.Places[*pPlace].Dir;
  const ULONG FileNo = LocatePrintFile(W.pSrc, pSecondaryFile, W.Names.Text(Dir).c_str());
  if (!FileNo)
    return false;
  if (W.IsDuplicate(PrintFileDir(W.pSrc, FileNo), pSecondaryFile, NodeName)) {
    *pDuplicate = true;
    return false;
  }
  *ppFBI = OpenPrintFile(W.pSrc, FileNo);
  if (!*ppFBI)
    return false;
  *pPlace = W.PlaceOf(Dir, W.Names.Id(pSecondaryFile));
  return FindPrintNode(W.pSrc, LinkStr.c_str());
}

void NodeNotFound(PrintOutput &Out, const std::string &FileName, const std::string &LinkStr) {
  Out.Text() += std::string(FileStr) + FileName + NodeNotFoundStr + LinkStr + LineEnd;
  Out.Put();
}

// Handles one record that is not a duplicate. *pPlace becomes the lookup table's file when the
// node was looked for there.
void VisitRecord(WalkState &W, uint32_t *pPlace, const std::string &NodeName,
                 PrintCountFn pfnCount, void *pContext) {
  const ULONG FileNo = W.FileOf(*pPlace);
  if (!FileNo) {
    W.pOut->Text() += std::string(FileNotFoundStr) + W.Names.Text(W.Places[*pPlace].File) + LineEnd;
    W.pOut->Put();
    return;
  }
  PFILEBUFFERINFO pFBI = OpenPrintFile(W.pSrc, FileNo);
  if (!pFBI)
    return;
  const std::string LinkStr = LookupName(NodeName.c_str());
  bool Duplicate = false;
  bool Found = FindPrintNode(W.pSrc, LinkStr.c_str());
  if (!Found)
    Found = FindThroughLookup(W, pPlace, NodeName, LinkStr, &pFBI, &Duplicate);
  if (Found)
    ProcessNodeInWalk(W, LinkStr, *pPlace, pFBI);
  else if (!Duplicate)
    NodeNotFound(*W.pOut, W.Names.Text(W.Places[*pPlace].File), LinkStr);
  W.NodeCount++;
  if (pfnCount)
    pfnCount(W.NodeCount, pContext);
}

void Walk(WalkState &W, const std::atomic<USHORT> *pQuit, PrintCountFn pfnCount, void *pContext) {
  std::string NodeName, TakenKey;
  while (!W.Stack.empty() && !(pQuit && pQuit->load())) {
    const StackRecord R = W.Pop(NodeName);
    if (!W.Processed.Contains(W.RecordKey(R.Place, NodeName))) {
      TakenKey = W.Key;
      uint32_t PlaceId = R.Place;
      VisitRecord(W, &PlaceId, NodeName, pfnCount, pContext);
      if (PlaceId == R.Place) {
        W.Processed.InsertNew(TakenKey);
      } else {
        // A record the lookup table sent elsewhere is remembered under that file.
        if (!W.Processed.Contains(W.RecordKey(PlaceId, NodeName)))
          W.Processed.InsertNew(W.Key);
        W.CloseIfDone(PlaceId);
      }
    }
    W.CloseIfDone(R.Place);
  }
}

}  // namespace

ULONG OutPutStr(HFILE hFile, PCSZ pStr) {
  ULONG Written = 0;
  return DosWrite(hFile, Str(pStr), static_cast<ULONG>(strlen(Str(pStr))), &Written);
}

ULONG PrintNode(ULONG hText, HFILE hFile, PCSZ pTitle) {
  PrintOutput Out(hFile);
  AppendTitleLine(Out.Text(), pTitle, PrintAllTitleColumns);
  while (ListSize(hText) > 0) {
    PSZ pLine = static_cast<PSZ>(RemoveFirstObj(hText));
    Out.Text() += Str(pLine);
    Out.Text() += LineEnd;
    free(pLine);
  }
  return Out.Flush();
}

void ProcessNode(ULONG ToBeProcessed, PCSZ LinkStr, const NEWFILE *pNF, PFILEBUFFERINFO pFBI,
                 HFILE hFile) {
  PrintOutput Out(hFile);
  try {
    NodeParts Parts;
    ReadNode(pFBI, Str(LinkStr), Str(pNF->pDirName), Parts);
    if (Parts.bEnd && Parts.pRedirect) {
      AddToFront(ToBeProcessed, Parts.pRedirect);  // the named place is visited next
      Parts.pRedirect = nullptr;
      return;
    }
    if (!PrintParts(Str(LinkStr), Out, Parts) || Parts.bLeafNode)
      return;
    for (size_t i = Parts.Links.size(); i-- > 0;) {
      const std::string Name(Parts.LinkNames, Parts.Links[i].first, Parts.Links[i].second);
      NEWFILE *pLink = CreateLinkRecord(Str(pNF->pDirName), Str(pNF->pFileName), Name.c_str());
      if (pLink)
        AddToFront(ToBeProcessed, pLink);
    }
  } catch (const std::bad_alloc &) {
    // Out of memory: what was read of the node is dropped.
  }
}

ULONG PrintTree(NEWFILE *pFirst, HFILE hFile, const std::atomic<USHORT> *pQuit,
                PrintCountFn pfnCount, void *pContext) {
  PrintOutput Out(hFile);
  WalkState *pW = new (std::nothrow) WalkState;
  PRINTSOURCES *pSrc = CreatePrintSources();
  ULONG NodeCount = 0;
  if (pW && pSrc) {
    try {
      pW->pOut = &Out;
      pW->pSrc = pSrc;
      if (pFirst)
        pW->Push(pFirst);
      FreeNewFile(pFirst);
      pFirst = nullptr;
      Walk(*pW, pQuit, pfnCount, pContext);
    } catch (const std::bad_alloc &) {
      // Out of memory: the walk ends here; what was printed stays.
    }
    NodeCount = pW->NodeCount;
  }
  FreeNewFile(pFirst);
  DeletePrintSources(pSrc);
  delete pW;
  return NodeCount;
}
