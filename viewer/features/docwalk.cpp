// docwalk.cpp - the walk over a document's files and the node reader behind it.
//
// The node reader follows the node builder's reading: a node runs from its start line to the
// line ";end(" name ")"; lines that begin with ';' are tags or comments, the others are text.
// A tag counts in its plain form (";title()") or qualified with the node's own name
// (";title(Name)"); for the tags that take effect once, the first counts. Nodes inside nodes
// are read as the builder reads each: their lines belong to every node open around them.
#include "viewer/features/docwalk.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/filebuff.h"
#include "common/general.h"
#include "common/linktarg.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/tags.h"
#include "linkwalk/markup.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "platform/os/os.h"
#include "platform/os/ospath.h"
#include "viewer/features/readingcrew.h"
#include "viewer/model/colours.h"
#include "viewer/model/consent.h"
#include "viewer/model/shownfile.h"

struct DocCache {
  std::mutex Lock;  // one walk at a time
  std::map<std::string, std::shared_ptr<const DocFile>> Files;  // by directory + name
  bool Anywhere = true;  // the limit its files were read under (their ;show() texts depend on it)
};

namespace {

constexpr size_t StartKeyLen = KeywordLength(StartTag) - 1;  // ";start(" without its ')'

// The parameter of tag Keyword (";title()") on pLine for node Name, or null when the line is
// not that tag in its plain or qualified form. Keyword letter case and the name's are ignored.
PCSZ TagParam(PCSZ pLine, PCSZ Keyword, const std::string &Name) {
  const size_t Open = strlen(Keyword) - 1;  // up to and with '('
  if (QvAsciiNCaseCmp(pLine, Keyword, Open) != 0) return nullptr;
  PCSZ p = pLine + Open;
  if (*p == ')') return pSkipBlankCharNStr(p + 1);
  if (QvAsciiNCaseCmp(p, Name.c_str(), Name.size()) == 0 && p[Name.size()] == ')')
    return pSkipBlankCharNStr(p + Name.size() + 1);
  return nullptr;
}

bool IsEndOf(PCSZ pLine, const std::string &Name) {
  return QvAsciiNCaseCmp(pLine, ";end(", 5) == 0 && QvAsciiNCaseCmp(pLine + 5, Name.c_str(), Name.size()) == 0 &&
         pLine[5 + Name.size()] == ')';
}

// The view level of a ;seclvl() parameter ("view=2 edit=3"), 0 without a view key.
BYTE ViewLevelOf(PCSZ pParam) {
  constexpr size_t ViewLen = KeywordLength(ViewStr);
  BYTE Level = 0;
  for (PCSZ p = pSkipBlankCharNStr(pParam); *p; p = pSkipBlankCharNStr(pLocateBlankCharNStr(p + 1)))
    if (QvAsciiNCaseCmp(p, ViewStr, ViewLen) == 0) Level = static_cast<BYTE>(CharToInt(p + ViewLen));
  return Level;
}

// Appends a line already in UTF-8 (n bytes at p) to a node's text and lines.
void AppendUtf8Line(std::string &Text, std::vector<DocLine> &Lines, PCSZ p, size_t n, ULONG Row, ULONG FileLine) {
  const ULONG Begin = static_cast<ULONG>(Text.size());
  Text.append(p, n);
  Text += '\n';
  Lines.push_back(DocLine{Begin, static_cast<ULONG>(n), Row, FileLine});
}

void AppendUtf8Line(DocNode &Node, PCSZ p, size_t n, ULONG Row, ULONG FileLine) {
  AppendUtf8Line(Node.Text, Node.Lines, p, n, Row, FileLine);
}

// Appends a line (n bytes at p, its own UTF-8 or code page 850) to the node's text in UTF-8.
void AppendLine(DocNode &Node, PCSZ p, size_t n, ULONG Row, ULONG FileLine) {
  if (QvTextIsUtf8(p, n)) {
    AppendUtf8Line(Node, p, n, Row, FileLine);
    return;
  }
  size_t Len = 0;
  PSZ pCopy = QvTextToUtf8(p, n, &Len);
  AppendUtf8Line(Node, pCopy ? pCopy : "", pCopy ? Len : 0, Row, FileLine);
  free(pCopy);
}

// What a line holds besides plain ASCII text.
struct LineBytes {
  bool Marked = false;  // a link or highlight marker, or a NUL (which ends the line as shown)
  bool Beyond = false;  // a byte outside ASCII
};

// What the n bytes at p hold, 16 bytes at a time where it can: most text lines hold neither.
LineBytes BytesOf(PCSZ p, size_t n) {
  unsigned Marks = 0, High = 0;
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
    const __m128i Found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('~')), _mm_cmpeq_epi8(b, _mm_set1_epi8('^'))),
                                       _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('`')), _mm_cmpeq_epi8(b, _mm_setzero_si128())));
    Marks |= static_cast<unsigned>(_mm_movemask_epi8(Found));
    High |= static_cast<unsigned>(_mm_movemask_epi8(b));
  }
#endif
  for (; i < n; i++) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    Marks |= c == 0 || c == '~' || c == '^' || c == '`';
    High |= c >= 0x80;
  }
  return LineBytes{Marks != 0, High != 0};
}

// A node being read.
struct OpenNode {
  DocNode Node;
  ULONG Row = 0;            // next text row
  bool HasTitle = false;
  bool HasSeclvl = false;
  std::string ShowFile;     // the ;show() parameter, the last one counts
  bool Show = false;
  bool InRoom = false;      // its lines go to the reader's room until it ends
};

// Where the lines of a node are gathered while it is read: the room, used by one node at a
// time and kept for the next, so that a node's text is allocated once, at its size, instead of
// growing line by line. A node that begins while another holds the room gathers its own.
struct NodeRoom {
  std::string Text;
  std::vector<DocLine> Lines;
  bool Taken = false;
};

// The shown form of the line being read, made once for all the nodes open around it.
struct ShownLine {
  PCSZ p = nullptr;        // its bytes (in the line itself or in Room), UTF-8
  size_t n = 0;
  bool Made = false;
  std::string Room;        // where a line with markup, NUL or other bytes than ASCII is rewritten
  std::string Utf8Room;    // where a line in code page 850 is turned into UTF-8
};

struct FileReader {
  DocFile &File;
  std::vector<OpenNode> Open;
  ULONG LineNo = 0;
  ShownLine Shown;
  NodeRoom Room;
  ULONG hSearchPath;  // where ;show() files without a directory are looked for
  const DocReadLimit &Limit;  // where ;show() files may lie
  FileReader(DocFile &f, ULONG hPath, const DocReadLimit &L) : File(f), hSearchPath(hPath), Limit(L) {}
};

bool MayRead(const DocReadLimit &Limit, const std::string &Path) {
  return Limit.Anywhere || PathInFolders(Path.c_str(), Limit.Folders);
}

// Makes the shown form of the n bytes at pLine: the line up to a NUL it holds, markers removed,
// in UTF-8. A line with markers is rewritten in a copy of its own (a node inside another reads
// the same line too); most lines are shown as they stand.
void MakeShown(ShownLine &S, PCSZ pLine, size_t n) {
  S.Made = true;
  const LineBytes Bytes = BytesOf(pLine, n);
  S.p = pLine;
  S.n = n;
  if (Bytes.Marked) {
    S.Room.assign(pLine, strnlen(pLine, n));
    S.n = ScanLinkMarkupN(S.Room.data(), S.Room.size(), [](PCSZ, void *) {}, nullptr);
    S.p = S.Room.data();
  }
  if (!Bytes.Beyond || QvTextIsUtf8(S.p, S.n)) return;
  size_t Len = 0;
  PSZ pCopy = QvTextToUtf8(S.p, S.n, &Len);
  S.Utf8Room.assign(pCopy ? pCopy : "", pCopy ? Len : 0);
  free(pCopy);
  S.p = S.Utf8Room.data();
  S.n = S.Utf8Room.size();
}

void AddTextLine(OpenNode &N, PCSZ pLine, size_t n, ULONG FileLine, ShownLine &Shown, NodeRoom &Room) {
  const ULONG Row = N.Row++;
  if (N.Show || N.Node.Redirect || !n || !*pLine) return;
  if (!Shown.Made) MakeShown(Shown, pLine, n);
  if (!Shown.n) return;
  if (N.InRoom) AppendUtf8Line(Room.Text, Room.Lines, Shown.p, Shown.n, Row, FileLine);
  else AppendUtf8Line(N.Node, Shown.p, Shown.n, Row, FileLine);
}

// The lines of a ;show() file, as the node's whole text (no markup is taken from them): the
// file the window shows for the node, located and bounded as it is there.
void ReadShowFile(OpenNode &N, ULONG hSearchPath, const DocReadLimit &Limit) {
  std::string Path;
  if (!LocateShownFile(N.ShowFile.c_str(), hSearchPath, &Path, nullptr) || !MayRead(Limit, Path)) return;
  const ULONG hLines = LoadShownFile(Path);
  ULONG Row = 0;
  PVOID pWalk = nullptr;
  while (auto *pLine = static_cast<PCSZ>(WalkList(hLines, &pWalk))) {
    if (*pLine) AppendLine(N.Node, pLine, strlen(pLine), Row, Row + 1);
    Row++;
  }
  DeleteCompleteList(hLines);
}

// A tag line inside node N.
void ApplyTag(FileReader &R, OpenNode &N, PCSZ pLine) {
  using namespace ViewerTags;
  const std::string &Name = N.Node.Name;
  PCSZ p = nullptr;
  if (!N.HasTitle && (p = TagParam(pLine, TagStrings[TAG_TITLE], Name))) {
    N.Node.Title = p;
    N.HasTitle = true;
  } else if (!N.Node.Redirect && (p = TagParam(pLine, TagStrings[TAG_FILE], Name))) {
    N.Node.Redirect = true;
    R.File.FileTags.emplace_back(p);
  } else if (TagParam(pLine, TagStrings[TAG_PWREQ], Name)) {
    N.Node.NeedsPassWord = true;
  } else if (!N.HasSeclvl && (p = TagParam(pLine, TagStrings[TAG_SECLVL], Name))) {
    N.Node.ViewLevel = ViewLevelOf(p);
    N.HasSeclvl = true;
  } else if ((p = TagParam(pLine, TagStrings[TAG_SHOW], Name))) {
    N.ShowFile = p;
    N.Show = true;
  }
}

void EndNode(FileReader &R, size_t k) {
  OpenNode &N = R.Open[k];
  if (!N.HasTitle) N.Node.Title = N.Node.Name.substr(0, N.Node.Name.find(";;"));
  if (N.InRoom) {
    N.Node.Text.assign(R.Room.Text);
    N.Node.Lines.assign(R.Room.Lines.begin(), R.Room.Lines.end());
    R.Room.Text.clear();
    R.Room.Lines.clear();
    R.Room.Taken = false;
  }
  if (N.Show && !N.Node.Redirect) {
    N.Node.Lines.clear();
    N.Node.Text.clear();
    ReadShowFile(N, R.hSearchPath, R.Limit);
  }
  R.File.Nodes.push_back(std::move(N.Node));
  R.Open.erase(R.Open.begin() + static_cast<long>(k));
}

void StartNode(FileReader &R, PCSZ pLine) {
  std::string Name(pLine + StartKeyLen);
  const size_t Close = Name.find(')');
  if (Close == std::string::npos) return;  // no node can be asked for by this line
  Name.resize(Close);
  OpenNode N;
  N.Node.Name = Name;
  N.Node.StartLine = R.LineNo;
  N.InRoom = !R.Room.Taken;
  R.Room.Taken = true;
  R.Open.push_back(std::move(N));
}

// A text line, n bytes at pLine (not NUL-terminated): every open node takes it.
void TakeTextLine(FileReader &R, PCSZ pLine, size_t n) {
  R.Shown.Made = false;
  for (OpenNode &N : R.Open) AddTextLine(N, pLine, n, R.LineNo, R.Shown, R.Room);
}

// A tag line, NUL-terminated. Every open node takes the line first: a start line inside a node
// is that node's comment.
void TakeTagLine(FileReader &R, PCSZ pLine) {
  for (size_t k = 0; k < R.Open.size();) {
    OpenNode &N = R.Open[k];
    if (IsEndOf(pLine, N.Node.Name)) {
      EndNode(R, k);
      continue;
    }
    ApplyTag(R, N, pLine);
    k++;
  }
  if (QvAsciiNCaseCmp(pLine, StartTag, StartKeyLen) == 0) StartNode(R, pLine);
}

// Nodes are kept in the order of their start lines.
void SortByStart(DocFile &File) {
  std::stable_sort(File.Nodes.begin(), File.Nodes.end(),
                   [](const DocNode &a, const DocNode &b) { return a.StartLine < b.StartLine; });
}

constexpr ULONG ToTheEnd = ~0u;

// What reading a stretch of a file left: its lines, and whether every node begun in it ended.
struct StretchRead {
  ULONG Lines = 0;
  bool AllEnded = true;
};

// Reads the lines of the file from offset From (a line start) up to the line that begins at To
// (or to its end) into File, numbered from 1 within the stretch.
bool ReadStretch(DocFile &File, const std::string &Path, ULONG From, ULONG To, ULONG hSearchPath,
                 const DocReadLimit &Limit, const std::atomic<bool> *pCancel, StretchRead *pRead) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(Path.c_str());
  if (!pFBI) return false;
  if (From > 0 && !FBSeekLine(pFBI, From)) {
    FBClose(pFBI);
    return false;
  }
  std::string Tag;  // the tag line being read, NUL-terminated
  FileReader R(File, hSearchPath, Limit);
  while (!FBDone(pFBI)) {
    if (pCancel && pCancel->load(std::memory_order_relaxed)) break;
    if (To != ToTheEnd && FBLineOffset(pFBI) >= To) break;
    ULONG n = 0;
    PCSZ pText = FBNextLineInPlace(pFBI, &n);
    if (!pText) continue;
    R.LineNo++;
    // A later piece of a line cut for its length is text whatever it begins with.
    if (!n || pText[0] != ';' || FBContinuedPiece(pFBI)) {
      TakeTextLine(R, pText, n);
      continue;
    }
    // A tag gets a copy of its own, NUL-terminated, as the tag readers take it.
    Tag.assign(pText, n);
    TakeTagLine(R, Tag.c_str());
  }
  FBClose(pFBI);
  SortByStart(File);
  pRead->Lines = R.LineNo;
  pRead->AllEnded = R.Open.empty();
  return true;
}

bool ReadFile(DocFile &File, const std::string &Path, ULONG hSearchPath, const DocReadLimit &Limit,
              const std::atomic<bool> *pCancel) {
  StretchRead Read;
  return ReadStretch(File, Path, 0, ToTheEnd, hSearchPath, Limit, pCancel, &Read);
}

// A large file is read in parts side by side, each from a start line on: the round of a walk
// otherwise waits for its largest file on one thread.
constexpr ULONG PartBytes = 128 << 10;  // the least size of a part
constexpr ULONG MostParts = 8;
constexpr ULONG CutLookAhead = 16 << 10;  // how far past a part's size its start line is looked for

// Where the parts of a file of Size bytes begin after the first: at each multiple of the part
// size, the first start line within the look-ahead (";start(" just after a line end). None for
// a file smaller than two parts, or one that cannot be read.
std::vector<ULONG> PartCuts(const std::string &Path, ULONG Size) {
  std::vector<ULONG> Cuts;
  const ULONG Parts = std::min(MostParts, Size / PartBytes);
  if (Parts < 2) return Cuts;
  HFILE hf = QV_INVALID_HFILE;
  QVOPENEDFILE Seen{};
  if (QvOpenForReading(Path.c_str(), &hf, &Seen) != NO_ERROR) return Cuts;
  std::string Window(CutLookAhead, '\0');
  for (ULONG k = 1; k < Parts; k++) {
    const ULONG At = static_cast<ULONG>(static_cast<unsigned long long>(Size) * k / Parts);
    if (!Cuts.empty() && At <= Cuts.back()) continue;
    ULONG Pos = 0, Got = 0;
    if (DosSetFilePtr(hf, static_cast<LONG>(At), FILE_BEGIN, &Pos) != NO_ERROR || Pos != At ||
        DosRead(hf, Window.data(), CutLookAhead, &Got) != NO_ERROR)
      break;
    for (ULONG i = 0; i + StartKeyLen < Got; i++)
      if ((Window[i] == '\n' || Window[i] == '\r') && QvAsciiNCaseCmp(&Window[i + 1], StartTag, StartKeyLen) == 0) {
        Cuts.push_back(At + i + 1);
        break;
      }
  }
  DosClose(hf);
  return Cuts;
}

// One part of a file being read in parts.
struct FilePart {
  ULONG From = 0, To = ToTheEnd;  // its offsets: a start line, and the next part's (or the end)
  DocFile Got;                    // its nodes and ;file() tags, lines numbered within the part
  StretchRead Read;
  bool Ok = false;                // read to its end
};

// Joins the parts into File, in order, each part's lines numbered on from the lines before it.
// FALSE when a part began inside a node that the parts before it left open: its start line was
// that node's comment, and the file has to be read whole.
bool JoinParts(DocFile &File, std::vector<FilePart> &Parts) {
  for (size_t p = 0; p < Parts.size(); p++)
    if (!Parts[p].Ok || (p + 1 < Parts.size() && !Parts[p].Read.AllEnded)) return false;
  ULONG LinesBefore = 0;
  for (FilePart &Part : Parts) {
    for (DocNode &Node : Part.Got.Nodes) {
      Node.StartLine += LinesBefore;
      for (DocLine &Line : Node.Lines) Line.FileLine += LinesBefore;
      File.Nodes.push_back(std::move(Node));
    }
    for (std::string &Tag : Part.Got.FileTags) File.FileTags.push_back(std::move(Tag));
    LinesBefore += Part.Read.Lines;
  }
  return true;
}

bool StampOf(const std::string &Path, long long *pSize, long long *pTime) {
  FILESTAMP Stamp{};
  if (QvQueryPathStamp(Path.c_str(), &Stamp) != 0) return false;
  *pSize = static_cast<long long>(Stamp.Size);
  *pTime = static_cast<long long>(Stamp.ModifiedNs);
  return true;
}

// A file of the walk as found in its directory: the cached one when its size and time are
// unchanged, else to be read again.
struct WaveFile {
  std::string Dir, Name;
  long long Size = 0, Time = 0;
  std::shared_ptr<const DocFile> File;  // the cached one, or the one read; null when unreadable
  bool Read = false;                    // read by this walk
  bool Done = false;                    // Read or taken from the cache: File is final
  bool Ready = false;                   // Done, and the caller's work on the reading threads done
  ULONG hSearchPath = 0;                // the document's search path
  const DocReadLimit *pLimit = nullptr;  // where its ;show() files may lie
  std::vector<FilePart> Parts;          // a large file's parts, read side by side; else empty
  size_t PartsLeft = 0;                 // parts not yet read (under the round's lock)
};

// Takes the file from the cache when its size and time are unchanged; FALSE when it has to be
// read (or cannot be looked at: then it is done and null).
bool TakeFromCache(DocCache &Cache, WaveFile &W) {
  const std::string Path = W.Dir + W.Name;
  if (!StampOf(Path, &W.Size, &W.Time)) return W.Done = true;
  auto Held = Cache.Files.find(Path);
  if (Held == Cache.Files.end() || Held->second->Size != W.Size || Held->second->MTime != W.Time) return false;
  W.File = Held->second;
  return W.Done = true;
}

std::shared_ptr<DocFile> NewRecord(const WaveFile &W) {
  auto File = std::make_shared<DocFile>();
  File->Dir = W.Dir;
  File->Name = W.Name;
  File->Size = W.Size;
  File->MTime = W.Time;
  return File;
}

void ReadWaveFile(WaveFile &W, const std::atomic<bool> *pCancel) {
  auto File = NewRecord(W);
  if (ReadFile(*File, W.Dir + W.Name, W.hSearchPath, *W.pLimit, pCancel) && !(pCancel && pCancel->load()))
    W.File = std::move(File);
  W.Read = true;
}

// Splits a large file to be read into parts that begin at its start lines.
void PlanParts(WaveFile &W) {
  if (W.Done || W.Size < 2 * static_cast<long long>(PartBytes) || W.Size > 0xFFFFFFFFll) return;
  const std::vector<ULONG> Cuts = PartCuts(W.Dir + W.Name, static_cast<ULONG>(W.Size));
  if (Cuts.empty()) return;
  W.Parts.resize(Cuts.size() + 1);
  for (size_t p = 0; p < Cuts.size(); p++) {
    W.Parts[p].To = Cuts[p];
    W.Parts[p + 1].From = Cuts[p];
  }
  W.PartsLeft = W.Parts.size();
}

// The bytes of part p of a file (the whole file when it is not read in parts).
long long PartSize(const WaveFile &W, size_t p) {
  if (W.Parts.empty()) return W.Size;
  const FilePart &Part = W.Parts[p];
  return (Part.To == ToTheEnd ? W.Size : Part.To) - Part.From;
}

void ReadPart(WaveFile &W, size_t p, const std::atomic<bool> *pCancel) {
  FilePart &Part = W.Parts[p];
  Part.Ok = ReadStretch(Part.Got, W.Dir + W.Name, Part.From, Part.To, W.hSearchPath, *W.pLimit, pCancel, &Part.Read) &&
            !(pCancel && pCancel->load());
}

// Joins the parts of a file once all are read (read whole when they cannot be joined).
void JoinWaveFile(WaveFile &W, const std::atomic<bool> *pCancel) {
  auto File = NewRecord(W);
  const bool Joined = JoinParts(*File, W.Parts);
  W.Parts.clear();
  if (!Joined) {
    if (!(pCancel && pCancel->load())) ReadWaveFile(W, pCancel);
    W.Read = true;
    return;
  }
  W.File = std::move(File);
  W.Read = true;
}

// The files of one round of the walk: those the cache lacks are read side by side (a large one
// in parts), each by a thread of the reading crew (kept for the run, readingcrew.h), which also does the caller's work on each file (held ones too), and
// they are handed to the walk in their order as soon as each and those before it are there, so
// that the first file's hits need not wait for the last file to be read. The first file is
// taken first, then the largest: the round ends when its largest file is done.
class Wave {
 public:
  Wave(std::vector<WaveFile> &Files, const std::atomic<bool> *pCancel, const DocFileFn &OnEachFile,
       const DocFileTest &HeldNeedsWork)
      : Files_(Files), pCancel_(pCancel), OnEachFile_(OnEachFile) {
    for (size_t k = 0; k < Files.size(); k++) {
      WaveFile &F = Files[k];
      PlanParts(F);
      if (!F.Done || (OnEachFile && F.File && (!HeldNeedsWork || HeldNeedsWork(*F.File))))
        for (size_t p = 0; p < std::max<size_t>(1, F.Parts.size()); p++) ToDo_.push_back({k, p});
      else
        F.Ready = true;
    }
    // The first file's parts go first, then the largest parts.
    const auto FirstRest = std::find_if(ToDo_.begin(), ToDo_.end(), [&](const Piece &e) { return e.File != ToDo_[0].File; });
    std::stable_sort(FirstRest, ToDo_.end(), [&](const Piece &a, const Piece &b) {
      return PartSize(Files[a.File], a.Part) > PartSize(Files[b.File], b.Part);
    });
    // A round of one file (the starting file's) is read on the walk's own thread.
    if (ToDo_.size() == 1) {
      Work();
      return;
    }
    if (!ToDo_.empty()) Round_.emplace([this] { Work(); }, ToDo_.size());
  }
  ~Wave() { Round_.reset(); }  // waits for the crew's work on this round
  // Waits for file k.
  WaveFile &At(size_t k) {
    std::unique_lock<std::mutex> Hold(Lock_);
    Ready_.wait(Hold, [&] { return Files_[k].Ready; });
    return Files_[k];
  }

 private:
  // A file, or one part of a file read in parts.
  struct Piece {
    size_t File, Part;
  };
  // Reads a piece of a file not held; TRUE when the file is then read whole (its last part was).
  bool ReadPiece(const Piece &e) {
    WaveFile &W = Files_[e.File];
    if (W.Parts.empty()) {
      ReadWaveFile(W, pCancel_);
      return true;
    }
    ReadPart(W, e.Part, pCancel_);
    {
      std::lock_guard<std::mutex> Hold(Lock_);
      if (--W.PartsLeft > 0) return false;
    }
    JoinWaveFile(W, pCancel_);
    return true;
  }
  void Work() {
    for (size_t i; (i = Next_++) < ToDo_.size();) {
      WaveFile &W = Files_[ToDo_[i].File];
      if (!W.Done && !ReadPiece(ToDo_[i])) continue;
      if (OnEachFile_ && W.File && !(pCancel_ && pCancel_->load())) OnEachFile_(W.File);
      std::lock_guard<std::mutex> Hold(Lock_);
      W.Done = W.Ready = true;
      Ready_.notify_all();
    }
  }
  std::vector<WaveFile> &Files_;
  const std::atomic<bool> *pCancel_;
  const DocFileFn &OnEachFile_;
  std::vector<Piece> ToDo_;
  std::atomic<size_t> Next_{0};
  std::mutex Lock_;
  std::condition_variable Ready_;
  std::optional<CrewRound> Round_;
};

// The queue of files to visit: a file and the directory the link gave.
struct Walk {
  std::deque<std::pair<std::string, std::string>> Queue;
  std::set<std::string> Visited;  // directory where found + name
  std::set<std::pair<std::string, std::string>> Waiting;
  ULONG hSearchPath = 0;  // the document's search path
  const DocReadLimit *pLimit = nullptr;  // where files may lie
};

void Enqueue(Walk &W, PCSZ pTarget, const std::string &DefaultDir) {
  NEWFILE *pNF = CreateNewFile(pTarget, "DUMMY", DefaultDir.c_str(), FALSE);
  if (!pNF) return;
  std::pair<std::string, std::string> Item(pNF->pFileName ? pNF->pFileName : "", pNF->pDirName ? pNF->pDirName : "");
  FreeNewFile(pNF);
  if (!Item.first.empty() && W.Waiting.insert(Item).second) W.Queue.push_back(Item);
}

// The file part of a lookup line: what follows the ";file(" entry's closing parenthesis.
PCSZ AfterFileTag(PCSZ pLine) {
  if (QvAsciiNCaseCmp(pLine, ";file(", 6) != 0) return nullptr;
  int Depth = 1;
  PCSZ p = pLine + 6;
  for (; *p && Depth > 0; p++) Depth += (*p == '(') - (*p == ')');
  return Depth == 0 ? p : nullptr;
}

bool Cancelled(const std::atomic<bool> *pCancel) { return pCancel && pCancel->load(); }

// Visits the files waiting, round after round: the files of a round are located in queue
// order and read side by side; what they lead to waits for the next round, so that the order is
// the one a walk of one file at a time gives (breadth first).
bool RunQueue(DocCache &Cache, Walk &W, DocSnapshot &Snap, const std::atomic<bool> *pCancel,
              DocWalkProgress *pProgress, const DocFileFn &OnFile, const DocFileFn &OnEachFile,
              const DocFileTest &HeldNeedsWork) {
  while (!W.Queue.empty()) {
    if (Cancelled(pCancel)) return false;
    std::vector<WaveFile> Files;
    for (; !W.Queue.empty(); W.Queue.pop_front()) {
      const auto &[Name, Dir] = W.Queue.front();
      W.Waiting.erase({Name, Dir});
      char Found[QvPathBufferSize] = {};
      if (LocateFile(Name.c_str(), Dir.c_str(), Found, W.hSearchPath) != 0) continue;
      if (!W.Visited.insert(std::string(Found) + Name).second) continue;
      if (!MayRead(*W.pLimit, std::string(Found) + Name)) {
        if (pProgress) pProgress->FilesOutside++;
        continue;
      }
      WaveFile F;
      F.Dir = Found;
      F.Name = Name;
      F.hSearchPath = W.hSearchPath;
      F.pLimit = W.pLimit;
      TakeFromCache(Cache, F);
      Files.push_back(std::move(F));
    }
    Wave Round(Files, pCancel, OnEachFile, HeldNeedsWork);
    for (size_t k = 0; k < Files.size(); k++) {
      WaveFile &F = Round.At(k);
      if (Cancelled(pCancel)) return false;
      if (F.Read && F.File) {
        Cache.Files[F.Dir + F.Name] = F.File;
        if (pProgress) pProgress->FilesRead++;
      }
      if (pProgress) pProgress->FilesDone++;
      if (!F.File) continue;
      Snap.Files.push_back(F.File);
      if (OnFile) OnFile(F.File);
      for (const std::string &Tag : F.File->FileTags) Enqueue(W, Tag.c_str(), F.File->Dir);
    }
  }
  return !Cancelled(pCancel);
}

}  // namespace

std::shared_ptr<DocCache> NewDocCache() { return std::make_shared<DocCache>(); }

std::shared_ptr<const DocSnapshot> WalkDocument(DocCache &Cache, const DocWalkStart &Start,
                                                const std::atomic<bool> *pCancel,
                                                DocWalkProgress *pProgress, const DocFileFn &OnFile,
                                                const DocFileFn &OnEachFile, const DocFileTest &HeldNeedsWork) {
  // A walk that waits for another one (the dialog's early walk) can still be cancelled at once:
  // typing the next letter never waits for the walk before.
  std::unique_lock<std::mutex> Guard(Cache.Lock, std::try_to_lock);
  for (; !Guard.owns_lock(); Guard.try_lock()) {
    if (Cancelled(pCancel)) return nullptr;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  auto Snap = std::make_shared<DocSnapshot>();
  if (Cache.Anywhere != Start.Limit.Anywhere) {  // what a ;show() node holds depends on the limit
    Cache.Files.clear();
    Cache.Anywhere = Start.Limit.Anywhere;
  }
  Walk W;
  W.hSearchPath = Start.hSearchPath;
  W.pLimit = &Start.Limit;
  W.Queue.emplace_back(Start.File, Start.Dir);
  if (!RunQueue(Cache, W, *Snap, pCancel, pProgress, OnFile, OnEachFile, HeldNeedsWork)) return nullptr;
  for (const std::string &Line : Start.LookUpLines)
    if (PCSZ pRest = AfterFileTag(Line.c_str())) Enqueue(W, pRest, Start.Dir);
  if (!RunQueue(Cache, W, *Snap, pCancel, pProgress, OnFile, OnEachFile, HeldNeedsWork)) return nullptr;
  return Snap;
}

bool NodeIsSearchable(const DocNode &Node, BYTE UserLevel, bool PassWordGiven) {
  if (Node.NeedsPassWord) return false;
  return Node.ViewLevel == 0 || (PassWordGiven && Node.ViewLevel <= UserLevel);
}

ULONG DocNodeCount(const DocSnapshot &Snap) {
  ULONG n = 0;
  for (const auto &File : Snap.Files) n += static_cast<ULONG>(File->Nodes.size());
  return n;
}
