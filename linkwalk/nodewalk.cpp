// nodewalk.cpp - the depth-first tree walk over located source files.
//
// Records are kept flat: directory and file names are stored once and named by number, node
// names lie in one block that grows and shrinks with the stack. The set of records taken is
// hashed on the folded directory and file numbers and the folded node name. Files and their
// start lines come from nodesource, so a node costs a seek, not a read of its file from the
// top; one node's lines are held at a time, in one block.
#include "linkwalk/nodewalk.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/general.h"
#include "common/secfile.h"
#include "linkwalk/nodesource.h"
#include "platform/os/chartext.h"

namespace {

PCSZ Str(PCSZ p) { return p ? p : ""; }

// Directory and file names, each stored once and named by its number; each also has the
// number of its letter-case-folded form, which the test for a record met again compares.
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
    AppendFolded(Scratch_, pText, std::strlen(pText));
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

// The keys of the records taken: each stored once in one block, after its length, and found
// through a table of 8-byte slots (open addressing, at most half full): the upper half of the
// key's hash and where the key lies. Small slots keep the table in the caches.
class KeySet {
 public:
  KeySet() {
    for (Slot &S : Recent_)
      S = Slot{0, EmptySlot};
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
    for (size_t i = Hash & Mask(); Slots_[i].At != EmptySlot; i = (i + 1) & Mask()) {
      if (Matches(Slots_[i], Hash, Key)) {
        Recent = Slots_[i];
        return true;
      }
    }
    return false;
  }
  // Adds Key, which the caller found missing.
  void InsertNew(const std::string &Key) {
    if (Keys_.size() + sizeof(uint32_t) + Key.size() >= EmptySlot)
      throw std::bad_alloc();  // no room for its place in a slot
    if (2 * (Count_ + 1) > Slots_.size())
      Grow();
    const uint64_t Hash = HashOf(Key);
    Place({Tag(Hash), static_cast<uint32_t>(Keys_.size())}, Hash);
    const auto Len = static_cast<uint32_t>(Key.size());
    Keys_.append(reinterpret_cast<const char *>(&Len), sizeof Len).append(Key);
    Count_++;
  }

 private:
  static constexpr uint32_t EmptySlot = UINT32_MAX;  // At of a free slot
  struct Slot {
    uint32_t HashTag;  // the upper half of the key's hash
    uint32_t At;       // where the key's length lies in Keys_, the key after it
  };
  static constexpr size_t RecentSlots = 256;  // keys found lately, by hash
  static uint64_t HashOf(const std::string &Key) { return std::hash<std::string>{}(Key); }
  static uint32_t Tag(uint64_t Hash) { return static_cast<uint32_t>(Hash >> 32); }
  uint32_t KeyLength(uint32_t At) const {
    uint32_t Len = 0;
    std::memcpy(&Len, Keys_.data() + At, sizeof Len);
    return Len;
  }
  bool Matches(const Slot &S, uint64_t Hash, const std::string &Key) const {
    return S.At != EmptySlot && S.HashTag == Tag(Hash) && KeyLength(S.At) == Key.size() &&
           std::memcmp(Keys_.data() + S.At + sizeof(uint32_t), Key.data(), Key.size()) == 0;
  }
  size_t Mask() const { return Slots_.size() - 1; }
  void Place(const Slot &S, uint64_t Hash) {
    size_t i = Hash & Mask();
    while (Slots_[i].At != EmptySlot)
      i = (i + 1) & Mask();
    Slots_[i] = S;
  }
  void Place(const Slot &S) { Place(S, HashOfStored(S.At)); }
  uint64_t HashOfStored(uint32_t At) const {
    return std::hash<std::string_view>{}(
        std::string_view(Keys_.data() + At + sizeof(uint32_t), KeyLength(At)));
  }
  void Grow() {
    std::vector<Slot> Old = std::move(Slots_);
    Slots_.assign(Old.empty() ? 1024 : 2 * Old.size(), Slot{0, EmptySlot});
    for (const Slot &S : Old)
      if (S.At != EmptySlot)
        Place(S);
  }
  std::vector<Slot> Slots_;   // a power of two of them
  Slot Recent_[RecentSlots];  // keys found lately; free slots until then
  std::string Keys_;          // every key after its length, one after the other
  size_t Count_ = 0;          // keys held
};

// A directory and file that records name, as written, with what the walk knows of them.
struct Place {
  uint32_t Dir, File;              // numbers in WalkState::Names
  uint32_t FoldedDir, FoldedFile;  // numbers of their folded forms
  uint32_t Waiting = 0;            // records on the stack that name it
  bool Located = false;            // FileNo is known
  ULONG FileNo = 0;                // the file found for it in nodesource; 0: not found
};

// A record waiting on the stack; its node name lies in WalkState::StackNames.
struct StackRecord {
  uint32_t Place;            // index in WalkState::Places
  uint32_t NameAt, NameLen;  // where its node name lies
  ULONG Level;               // its depth
};

struct WalkState {
  const WalkRules &Rules;
  WalkActions &Actions;
  NameTable Names;                            // directories and files
  std::vector<Place> Places;                  // every directory and file pair met
  std::unordered_map<uint64_t, uint32_t> PlaceIds;  // directory and file numbers -> place
  std::vector<StackRecord> Stack;             // records still to visit, next last
  std::string StackNames;                     // their node names, in stack order
  KeySet Processed;                           // keys of the records taken
  std::string Key;                            // scratch for a key
  ULONG NodeCount = 0;                        // records whose file could be opened
  NODESOURCES *pSrc = nullptr;                // the files nodes are read from
  NodeParts Parts;                            // the node being read

  WalkState(const WalkRules &R, WalkActions &A) : Rules(R), Actions(A) {}

  uint32_t PlaceOf(uint32_t Dir, uint32_t File) {
    const uint64_t Both = (static_cast<uint64_t>(Dir) << 32) | File;
    auto It = PlaceIds.find(Both);
    if (It != PlaceIds.end())
      return It->second;
    Place P{Dir, File, Names.FoldedId(Dir), Names.FoldedId(File)};
    Places.push_back(P);
    return PlaceIds.emplace(Both, static_cast<uint32_t>(Places.size() - 1)).first->second;
  }
  void Push(uint32_t PlaceId, const char *pName, size_t Len, ULONG Level) {
    Stack.push_back({PlaceId, static_cast<uint32_t>(StackNames.size()), static_cast<uint32_t>(Len), Level});
    StackNames.append(pName, Len);
    Places[PlaceId].Waiting++;
  }
  void Push(PCSZ pDir, PCSZ pFile, PCSZ pNode, ULONG Level) {
    const uint32_t PlaceId = PlaceOf(Names.Id(Str(pDir)), Names.Id(Str(pFile)));
    Push(PlaceId, Str(pNode), std::strlen(Str(pNode)), Level);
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
  // The key of a record: folded directory and file numbers, then the folded node name.
  const std::string &MakeKey(uint32_t FoldedDir, uint32_t FoldedFile, const std::string &Node) {
    Key.assign(reinterpret_cast<const char *>(&FoldedDir), sizeof FoldedDir);
    Key.append(reinterpret_cast<const char *>(&FoldedFile), sizeof FoldedFile);
    AppendFolded(Key, Node.data(), Node.size());
    return Key;
  }
  const std::string &RecordKey(uint32_t PlaceId, const std::string &Node) {
    return MakeKey(Places[PlaceId].FoldedDir, Places[PlaceId].FoldedFile, Node);
  }
  // TRUE when the record of a directory and file given as text was taken before.
  bool WasTaken(PCSZ pDir, PCSZ pFile, const std::string &Node) {
    uint32_t FoldedDir = 0, FoldedFile = 0;
    return Names.FindFolded(pDir, &FoldedDir) && Names.FindFolded(pFile, &FoldedFile) &&
           Processed.Contains(MakeKey(FoldedDir, FoldedFile, Node));
  }
  // The file of a place, located the first time it is asked for.
  ULONG FileOf(uint32_t PlaceId) {
    Place &P = Places[PlaceId];
    if (!P.Located) {
      P.FileNo = LocateSourceFile(pSrc, Names.Text(P.File).c_str(), Names.Text(P.Dir).c_str());
      P.Located = true;
    }
    return P.FileNo;
  }
  // A file no waiting record names needs no open reader.
  void CloseIfDone(uint32_t PlaceId) {
    const Place &P = Places[PlaceId];
    if (P.Waiting == 0 && P.Located && P.FileNo)
      CloseSourceFile(pSrc, P.FileNo);
  }
  const std::string &FileName(uint32_t PlaceId) const { return Names.Text(Places[PlaceId].File); }
};

// The node name as it is looked for, as the rules say.
std::string LookupName(const WalkRules &Rules, const std::string &NodeName) {
  std::string Name(NodeName);
  if (Rules.TrimBlanks) {
    const size_t Last = Name.find_last_not_of(' ');
    Name.erase(Last == std::string::npos ? 0 : Last + 1);
    Name.erase(0, iSkipBlankCharNStr(Name.c_str()));
  }
  return Name;
}

// Puts the node's links on the stack so that the first is visited next.
void PushLinks(WalkState &W, uint32_t PlaceId, ULONG Level) {
  const NodeParts &P = W.Parts;
  for (size_t i = P.Links.size(); i-- > 0;)
    W.Push(PlaceId, P.LinkNames.data() + P.Links[i].first, P.Links[i].second, Level);
}

// Reads one node and hands it to the caller, then stacks what it leads to: the target of its
// file tag, or its links (unless the leaf rule stops there).
void TakeNode(WalkState &W, const std::string &LinkStr, uint32_t PlaceId, ULONG Level,
              PFILEBUFFERINFO pFBI) {
  ReadNode(pFBI, LinkStr.c_str(), W.Names.Text(W.Places[PlaceId].Dir).c_str(), W.Parts,
           W.Rules.LinksOnly ? NodeText::LinksOnly : NodeText::Kept);
  if (!W.Parts.bEnd)
    return;
  if (const NEWFILE *pTo = W.Parts.pRedirect) {
    W.Push(pTo->pDirName, pTo->pFileName, pTo->pNodeName, Level);  // visited next
    return;
  }
  if (!IsShownNode(W.Parts))
    return;
  if (!W.Rules.LinksOnly)
    ExtractNodeLinks(W.Parts);
  W.Actions.Node(Level, LinkStr.c_str(), W.Parts);
  if (!(W.Rules.LeafStops && W.Parts.bLeafNode))
    PushLinks(W, PlaceId, Level + 1);
}

// Asks the lookup table for the node's file. True when the node is found there: the open
// reader *ppFBI is then that file's, positioned after the node's start line, and *pPlace names
// that file in the record's directory. *pTaken is set when that place's record was taken.
bool FindThroughLookup(WalkState &W, uint32_t *pPlace, const std::string &NodeName,
                       const std::string &LinkStr, PFILEBUFFERINFO *ppFBI, bool *pTaken) {
  PCSZ pSecondaryFile = ScanLookUpFile(W.Rules.hLookUpTable, LinkStr.c_str());
  if (!pSecondaryFile)
    return false;
  const uint32_t Dir = W.Places[*pPlace].Dir;
  const ULONG FileNo = LocateSourceFile(W.pSrc, pSecondaryFile, W.Names.Text(Dir).c_str());
  if (!FileNo)
    return false;
  if (W.WasTaken(SourceFileDir(W.pSrc, FileNo), pSecondaryFile, NodeName)) {
    *pTaken = true;
    return false;
  }
  *ppFBI = OpenSourceFile(W.pSrc, FileNo);
  if (!*ppFBI)
    return false;
  *pPlace = W.PlaceOf(Dir, W.Names.Id(pSecondaryFile));
  return FindSourceNode(W.pSrc, LinkStr.c_str());
}

// Handles one record not taken before. *pPlace becomes the lookup table's file when the node
// was looked for there.
void VisitRecord(WalkState &W, uint32_t *pPlace, const std::string &NodeName, ULONG Level) {
  const ULONG FileNo = W.FileOf(*pPlace);
  if (!FileNo) {
    W.Actions.FileMissing(Level, W.FileName(*pPlace));
    return;
  }
  PFILEBUFFERINFO pFBI = OpenSourceFile(W.pSrc, FileNo);
  if (!pFBI)
    return;
  const std::string LinkStr = LookupName(W.Rules, NodeName);
  bool Taken = false;
  bool Found = FindSourceNode(W.pSrc, LinkStr.c_str());
  if (!Found && W.Rules.UseLookupTable)
    Found = FindThroughLookup(W, pPlace, NodeName, LinkStr, &pFBI, &Taken);
  if (Found)
    TakeNode(W, LinkStr, *pPlace, Level, pFBI);
  else if (!Taken)
    W.Actions.NodeMissing(Level, W.FileName(*pPlace), LinkStr, NodeName);
  W.NodeCount++;
  W.Actions.Counted(W.NodeCount);
}

void Walk(WalkState &W) {
  std::string NodeName, TakenKey;
  while (!W.Stack.empty() && !W.Actions.Stop()) {
    const StackRecord R = W.Pop(NodeName);
    if (W.Processed.Contains(W.RecordKey(R.Place, NodeName))) {
      W.Actions.Repeat(R.Level, NodeName);
    } else {
      TakenKey = W.Key;
      uint32_t PlaceId = R.Place;
      VisitRecord(W, &PlaceId, NodeName, R.Level);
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

ULONG WalkNodes(PCSZ pDirName, PCSZ pFileName, PCSZ pNode, const WalkRules &Rules,
                WalkActions &Actions) {
  WalkState *pW = new (std::nothrow) WalkState(Rules, Actions);
  NODESOURCES *pSrc = CreateNodeSources(
      [](PCSZ pPath, void *pContext) { static_cast<WalkActions *>(pContext)->FileFound(pPath); },
      &Actions, Rules.hSearchPath);
  ULONG NodeCount = 0;
  if (pW && pSrc) {
    try {
      pW->pSrc = pSrc;
      pW->Push(pDirName, pFileName, pNode, 0);
      Walk(*pW);
    } catch (const std::bad_alloc &) {
      // Out of memory: the walk ends here; what was reported stays.
    }
    NodeCount = pW->NodeCount;
  }
  DeleteNodeSources(pSrc);
  delete pW;
  return NodeCount;
}
