// nodewalk.cpp - the depth-first tree walk over located source files.
//
// Records are kept flat: directory and file names are stored once and named by number, node
// names lie in one block that grows and shrinks with the stack. The records taken are kept in
// one small set per folded directory and file, keyed by the folded node name. Files and their
// start lines come from nodesource, so a node costs a seek, not a read of its file from the
// top; one node's lines are held at a time, in one block.
#include "linkwalk/nodewalk.h"

#include <cstdint>
#include <cstring>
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

// The Len bytes at p with A-Z folded, in Room, which grows when it is too small and never
// shrinks: a record's key costs no allocation and no filling once Room has its size.
std::string_view FoldInto(std::string &Room, const char *p, size_t Len) {
  if (Room.size() < Len)
    Room.resize(Len);
  char *pOut = Room.data();
  for (size_t i = 0; i < Len; ++i)
    pOut[i] = static_cast<char>(QvFoldAscii(static_cast<unsigned char>(p[i])));
  return std::string_view(pOut, Len);
}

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

// The records taken, one small set per directory and file pair (folded): their node names,
// folded, each stored once in one shared block after its length, and found through the
// pair's table of 8-byte slots (open addressing, at most four fifths full): the upper half of the
// key's hash and where the key lies. A walk stays in one file for a while, so the table it
// asks is small and in the caches; one large table would miss them at nearly every record.
class VisitedSets {
 public:
  // A new empty set; returns its number.
  uint32_t NewSet() {
    Sets_.emplace_back();
    return static_cast<uint32_t>(Sets_.size() - 1);
  }
  bool Contains(uint32_t Set, std::string_view Key) const {
    const std::vector<Slot> &Slots = Sets_[Set].Slots;
    if (Slots.empty())
      return false;
    const uint64_t Hash = HashOf(Key);
    const size_t Mask = Slots.size() - 1;
    for (size_t i = Hash & Mask; Slots[i].At != EmptySlot; i = (i + 1) & Mask)
      if (Matches(Slots[i], Hash, Key))
        return true;
    return false;
  }
  // Adds Key to the set, which the caller found missing there.
  void InsertNew(uint32_t Set, std::string_view Key) {
    if (Keys_.size() + sizeof(uint32_t) + Key.size() >= EmptySlot)
      throw std::bad_alloc();  // no room for its place in a slot
    Table &T = Sets_[Set];
    if (5 * (T.Count + 1) > 4 * T.Slots.size())  // a small table stays in the caches even so
      Grow(T);
    const uint64_t Hash = HashOf(Key);
    Place(T.Slots, {Tag(Hash), static_cast<uint32_t>(Keys_.size())}, Hash);
    const auto Len = static_cast<uint32_t>(Key.size());
    Keys_.append(reinterpret_cast<const char *>(&Len), sizeof Len).append(Key);
    T.Count++;
  }

 private:
  static constexpr uint32_t EmptySlot = UINT32_MAX;  // At of a free slot
  struct Slot {
    uint32_t HashTag;  // the upper half of the key's hash
    uint32_t At;       // where the key's length lies in Keys_, the key after it
  };
  struct Table {
    std::vector<Slot> Slots;  // a power of two of them, or none yet
    uint32_t Count = 0;       // keys held
  };
  // The last N (below 8) bytes at p as one word, in fixed-size pieces: a copy of a variable
  // length is a call.
  static uint64_t TailWord(const char *p, size_t N) {
    uint64_t Word = 0;
    unsigned Shift = 0;
    if (N & 4) {
      uint32_t Four = 0;
      std::memcpy(&Four, p, 4);
      Word = Four;
      p += 4;
      Shift = 32;
    }
    if (N & 2) {
      uint16_t Two = 0;
      std::memcpy(&Two, p, 2);
      Word |= static_cast<uint64_t>(Two) << Shift;
      p += 2;
      Shift += 16;
    }
    if (N & 1)
      Word |= static_cast<uint64_t>(static_cast<unsigned char>(*p)) << Shift;
    return Word;
  }
  // Eight bytes at a time, multiplied and folded: node names are short, and std::hash's
  // byte loop cost more than the look-up.
  static uint64_t HashOf(std::string_view Key) {
    constexpr uint64_t Mul = 0x9E3779B97F4A7C15ull;
    uint64_t Hash = (Key.size() + 1) * Mul;
    size_t i = 0;
    for (; Key.size() - i >= 8; i += 8) {
      uint64_t Word = 0;
      std::memcpy(&Word, Key.data() + i, 8);
      Hash = (Hash ^ Word) * Mul;
      Hash ^= Hash >> 32;
    }
    Hash = (Hash ^ TailWord(Key.data() + i, Key.size() - i)) * Mul;
    return Hash ^ (Hash >> 29);
  }
  static uint32_t Tag(uint64_t Hash) { return static_cast<uint32_t>(Hash >> 32); }
  std::string_view Stored(uint32_t At) const {
    uint32_t Len = 0;
    std::memcpy(&Len, Keys_.data() + At, sizeof Len);
    return std::string_view(Keys_.data() + At + sizeof(uint32_t), Len);
  }
  bool Matches(const Slot &S, uint64_t Hash, std::string_view Key) const {
    return S.HashTag == Tag(Hash) && Stored(S.At) == Key;
  }
  static void Place(std::vector<Slot> &Slots, const Slot &S, uint64_t Hash) {
    const size_t Mask = Slots.size() - 1;
    size_t i = Hash & Mask;
    while (Slots[i].At != EmptySlot)
      i = (i + 1) & Mask;
    Slots[i] = S;
  }
  void Grow(Table &T) {
    std::vector<Slot> Old = std::move(T.Slots);
    T.Slots.assign(Old.empty() ? 8 : 2 * Old.size(), Slot{0, EmptySlot});
    for (const Slot &S : Old)
      if (S.At != EmptySlot)
        Place(T.Slots, S, HashOf(Stored(S.At)));
  }
  std::vector<Table> Sets_;  // by number
  std::string Keys_;         // every key after its length, one after the other
};

// A directory and file that records name, as written, with what the walk knows of them.
struct Place {
  uint32_t Dir, File;              // numbers in WalkState::Names
  uint32_t FoldedDir, FoldedFile;  // numbers of their folded forms
  uint32_t Visited;                // its set in WalkState::Processed, shared by every pair
                                   // of the same folded names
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
  VisitedSets Processed;                      // node names of the records taken, by place
  std::unordered_map<uint64_t, uint32_t> SetIds;  // folded directory and file numbers -> set
  std::string Key;                            // scratch: a folded node name
  ULONG NodeCount = 0;                        // records whose file could be opened
  NODESOURCES *pSrc = nullptr;                // the files nodes are read from
  NodeParts Parts;                            // the node being read

  WalkState(const WalkRules &R, WalkActions &A) : Rules(R), Actions(A) {}

  uint32_t PlaceOf(uint32_t Dir, uint32_t File) {
    const uint64_t Both = (static_cast<uint64_t>(Dir) << 32) | File;
    auto It = PlaceIds.find(Both);
    if (It != PlaceIds.end())
      return It->second;
    const uint32_t FoldedDir = Names.FoldedId(Dir), FoldedFile = Names.FoldedId(File);
    const uint64_t Folded = (static_cast<uint64_t>(FoldedDir) << 32) | FoldedFile;
    auto Set = SetIds.find(Folded);
    if (Set == SetIds.end())
      Set = SetIds.emplace(Folded, Processed.NewSet()).first;
    Places.push_back(Place{Dir, File, FoldedDir, FoldedFile, Set->second});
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
  // The key of a record in its place's set: the folded node name, in Key.
  std::string_view MakeKey(const std::string &Node) { return FoldInto(Key, Node.data(), Node.size()); }
  // Whether the record of a place whose folded node name is Folded was taken.
  bool WasTaken(uint32_t PlaceId, std::string_view Folded) const {
    return Processed.Contains(Places[PlaceId].Visited, Folded);
  }
  // Notes the record as taken; the caller found it was not.
  void NoteTaken(uint32_t PlaceId, std::string_view Folded) {
    Processed.InsertNew(Places[PlaceId].Visited, Folded);
  }
  // TRUE when the record of a directory and file given as text was taken before.
  bool WasTaken(PCSZ pDir, PCSZ pFile, const std::string &Node) {
    uint32_t FoldedDir = 0, FoldedFile = 0;
    if (!Names.FindFolded(pDir, &FoldedDir) || !Names.FindFolded(pFile, &FoldedFile))
      return false;
    auto Set = SetIds.find((static_cast<uint64_t>(FoldedDir) << 32) | FoldedFile);
    return Set != SetIds.end() && Processed.Contains(Set->second, MakeKey(Node));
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

NodeText KeptText(const WalkRules &Rules) { return Rules.LinksOnly ? NodeText::LinksOnly : NodeText::Shown; }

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
  ReadSourceNode(W.pSrc, pFBI, LinkStr.c_str(), W.Names.Text(W.Places[PlaceId].Dir).c_str(),
                 W.Parts, KeptText(W.Rules));
  if (!W.Parts.bEnd)
    return;
  if (const NEWFILE *pTo = W.Parts.pRedirect) {
    W.Push(pTo->pDirName, pTo->pFileName, pTo->pNodeName, Level);  // visited next
    return;
  }
  if (!IsShownNode(W.Parts))
    return;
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
  std::string NodeName, FoldedRoom;  // FoldedRoom: the key below, kept apart from W.Key
  while (!W.Stack.empty() && !W.Actions.Stop()) {
    const StackRecord R = W.Pop(NodeName);
    const std::string_view Folded = FoldInto(FoldedRoom, NodeName.data(), NodeName.size());
    if (W.WasTaken(R.Place, Folded)) {
      W.Actions.Repeat(R.Level, NodeName);
    } else {
      uint32_t PlaceId = R.Place;
      VisitRecord(W, &PlaceId, NodeName, R.Level);
      if (PlaceId == R.Place) {
        W.NoteTaken(R.Place, Folded);
      } else {
        // A record the lookup table sent elsewhere is remembered under that file.
        if (!W.WasTaken(PlaceId, Folded))
          W.NoteTaken(PlaceId, Folded);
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
      [](PCSZ pPath, const QVOPENEDFILE &Seen, void *pContext) {
        static_cast<WalkActions *>(pContext)->FileFound(pPath, QVFILEID{Seen.Device, Seen.Inode});
      },
      &Actions, Rules.hSearchPath);
  ULONG NodeCount = 0;
  if (pW && pSrc) {
    try {
      pW->pSrc = pSrc;
      ReadSourcesAhead(pSrc, Rules.AheadWorkers, KeptText(Rules));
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
