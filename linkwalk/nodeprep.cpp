// nodeprep.cpp - files opened, indexed and read ahead of the walk.
#include "linkwalk/nodeprep.h"

#include <cstring>
#include <new>

#include "common/linktarg.h"
#include "platform/os/chartext.h"

namespace {

constexpr char FileTagOpen[] = ";file(";  // a file tag, up to its node name
// sizeof counts the literal's closing NUL, so 7 - 1 leaves the 6 bytes that are compared.
constexpr std::size_t FileTagOpenLen = sizeof(FileTagOpen) - 1;

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The paths named by the lines of the held text that begin with a file tag, qualified for any
// node or not: the text after its ')' read as CreateNewFile reads a file tag's target.
std::vector<std::string> FileTagTargets(PCSZ pText, std::size_t Len, const std::string &Dir) {
  std::vector<std::string> Targets;
  std::string Rest;
  // Hops from ';' to ';' and steps past each hit before testing it, so a rejected one cannot be
  // found again.
  for (std::size_t q = 0; q < Len;) {
    const void *pHit = std::memchr(pText + q, ';', Len - q);
    if (!pHit)
      break;
    const std::size_t at = static_cast<std::size_t>(static_cast<PCSZ>(pHit) - pText);
    q = at + 1;
    // A tag counts only at the start of the text or just after a line end. The length test comes
    // before the compare, which would otherwise run past the held bytes: with Len 10 and at 5,
    // only 5 bytes remain and the hit is passed over.
    if ((at > 0 && !IsLineEnd(pText[at - 1])) || Len - at < FileTagOpenLen ||
        QvAsciiNCaseCmp(pText + at, FileTagOpen, FileTagOpenLen) != 0)
      continue;
    std::size_t end = at;
    while (end < Len && !IsLineEnd(pText[end]) && pText[end] != '\0')
      ++end;
    // The search stops at the line's end, so a tag without ')' cannot borrow one from a later
    // line. In ";file(a)b.txt" the hit is at 7 and Rest becomes "b.txt".
    const void *pClose = std::memchr(pText + at, ')', end - at);
    if (!pClose)
      continue;
    Rest.assign(static_cast<PCSZ>(pClose) + 1, pText + end);
    NEWFILE *pTo = CreateNewFile(Rest.c_str(), "", Dir.c_str(), TRUE);
    // The path is copied before FreeNewFile ends the strings it comes from. Repeated targets are
    // kept as they come.
    if (pTo && pTo->pFileName[0])
      Targets.push_back(std::string(pTo->pDirName) + pTo->pFileName);
    FreeNewFile(pTo);
  }
  return Targets;
}

}  // namespace

// Gives back an offset and not a pointer, since Bytes_ may move when it grows.
std::uint32_t PreparedNodes::Append(const char *pData, std::size_t Len) {
  const auto At = static_cast<std::uint32_t>(Bytes_.size());
  Bytes_.append(pData, Len);
  return At;
}

// Packs one node behind those already held. With 100 bytes in Bytes_, 20 of text and 5 of link
// names, TextAt is 100 and NamesAt 120. Parts is only read, so Prepare can use it again for the
// next node.
void PreparedNodes::Keep(Node &N, const NodeParts &Parts) {
  N.Ready = true;
  N.End = Parts.bEnd;
  N.Leaf = Parts.bLeafNode;
  N.Title = Parts.bTitle;
  N.FileTag = Parts.bFileTag;
  N.ShownForm = Parts.bShownForm;
  N.TextLines = static_cast<std::uint32_t>(Parts.TextLines);
  N.TextLen = static_cast<std::uint32_t>(Parts.Text.Size());
  N.TextAt = Append(Parts.Text.Data(), Parts.Text.Size());
  N.NamesLen = static_cast<std::uint32_t>(Parts.LinkNames.size());
  N.NamesAt = Append(Parts.LinkNames.data(), Parts.LinkNames.size());
  // Kept apart from the length, so that Load can tell an empty title text from none.
  N.TitleText = Parts.pTitle != nullptr;
  if (Parts.pTitle) {
    N.TitleLen = static_cast<std::uint32_t>(std::strlen(Parts.pTitle));
    N.TitleAt = Append(Parts.pTitle, N.TitleLen);
  }
  N.FileTagLen = static_cast<std::uint32_t>(Parts.FileTagText.size());
  N.FileTagAt = Append(Parts.FileTagText.data(), Parts.FileTagText.size());
  N.LinesAt = static_cast<std::uint32_t>(Spans_.size());
  N.LinesCount = static_cast<std::uint32_t>(Parts.Lines.size());
  Spans_.insert(Spans_.end(), Parts.Lines.begin(), Parts.Lines.end());
  // Must be taken after the lines went in: with 10 spans held and 3 lines, LinesAt is 10 and
  // LinksAt 13.
  N.LinksAt = static_cast<std::uint32_t>(Spans_.size());
  N.LinksCount = static_cast<std::uint32_t>(Parts.Links.size());
  Spans_.insert(Spans_.end(), Parts.Links.begin(), Parts.Links.end());
}

// Moves the reader, and leaves it where the last read ended. A node that is skipped or not reached
// keeps Ready false, which makes Load refuse it.
void PreparedNodes::Prepare(PFILEBUFFERINFO pFBI, const STARTLINEINDEX *pIndex, NodeText Keep) {
  if (!FBHoldsWholeFile(pFBI) || !pIndex)
    return;
  const ULONG Count = StartLineCount(pIndex);
  Nodes_.assign(Count, Node{});
  // Widened before doubling, so the product is formed in std::size_t. A file of 10,000 bytes gets
  // 24,096. The loop tests this before each node, so the last one read may go beyond it.
  const std::size_t Budget = 2 * std::size_t{pFBI->FileSize} + 4096;
  std::size_t Read = 0;
  NodeParts Parts;
  std::string Name;
  for (ULONG k = 0; k < Count && Read <= Budget; k++) {
    const STARTLINE Start = StartLineAt(pIndex, k);
    ULONG NameLen = 0;
    PCSZ pName = StartLineName(pIndex, k, &NameLen);
    Name.assign(pName, NameLen);
    ULONG Len = 0;
    if (!FBSeekLine(pFBI, Start.Offset) || !FBNextLineInPlace(pFBI, &Len))
      continue;
    ReadNode(pFBI, Name.c_str(), nullptr, Parts, Keep);
    if (Keep == NodeText::Kept && IsShownNode(Parts))
      ExtractNodeLinks(Parts);
    // Counts from the start line to where the reader stopped, so bytes shared by nested nodes
    // count once for each node that reads them.
    Read += FBLineOffset(pFBI) - Start.Offset;
    Nodes_[k].NameLen = NameLen;
    this->Keep(Nodes_[k], Parts);
  }
}

// Only the length of the name is compared; the caller must already have matched the name itself to
// start line k. A refusal leaves Parts untouched, and a node can be loaded more than once because
// its bytes are copied.
bool PreparedNodes::Load(ULONG k, std::size_t NameLen, NodeParts &Parts) const {
  if (k >= Nodes_.size() || !Nodes_[k].Ready || Nodes_[k].NameLen != NameLen)
    return false;
  const Node &N = Nodes_[k];
  ClearNodeParts(Parts);
  Parts.bEnd = N.End;
  Parts.bLeafNode = N.Leaf;
  Parts.bTitle = N.Title;
  Parts.bFileTag = N.FileTag;
  Parts.bShownForm = N.ShownForm;
  Parts.TextLines = N.TextLines;
  if (N.TextLen) {
    std::memcpy(Parts.Text.Room(N.TextLen), Bytes_.data() + N.TextAt, N.TextLen);
    Parts.Text.Grow(N.TextLen);
  }
  Parts.LinkNames.assign(Bytes_, N.NamesAt, N.NamesLen);
  Parts.FileTagText.assign(Bytes_, N.FileTagAt, N.FileTagLen);
  if (N.TitleText) {
    Parts.pTitle = static_cast<PSZ>(std::malloc(N.TitleLen + 1));
    if (!Parts.pTitle)
      throw std::bad_alloc();
    std::memcpy(Parts.pTitle, Bytes_.data() + N.TitleAt, N.TitleLen);
    Parts.pTitle[N.TitleLen] = '\0';
  }
  // The spans need no shifting: each is relative to its own node's text or link names, which were
  // copied back whole.
  Parts.Lines.assign(Spans_.begin() + N.LinesAt, Spans_.begin() + N.LinesAt + N.LinesCount);
  Parts.Links.assign(Spans_.begin() + N.LinksAt, Spans_.begin() + N.LinksAt + N.LinksCount);
  return true;
}

// Counts capacity and not size, as that is what the containers have allocated.
std::size_t PreparedNodes::Bytes() const {
  return Nodes_.capacity() * sizeof(Node) + Bytes_.capacity() +
         Spans_.capacity() * sizeof(TextSpans::value_type);
}

// Either pointer may still be null here, when PrepareFile gave up before setting it.
PreparedFile::~PreparedFile() {
  FBClose(pFBI);
  FreeStartLineIndex(pStarts);
}

std::unique_ptr<PreparedFile> PrepareFile(const std::string &Path, const std::string &Dir,
                                          bool bNodes, NodeText Keep, ULONG SizeMax) {
  try {
    auto pFile = std::make_unique<PreparedFile>();
    pFile->Path = Path;
    pFile->pFBI = PrimeFileBuffer(Path.c_str());
    // The size is known only once the reader exists. A file of exactly SizeMax bytes is accepted,
    // and the default, the largest ULONG, turns none away. Returning here destroys pFile, which
    // closes the reader.
    if (!pFile->pFBI || pFile->pFBI->FileSize > SizeMax)
      return nullptr;
    pFile->pStarts = IndexStartLines(pFile->pFBI, FALSE);  // nodes are found by offset only
    if (!pFile->pStarts)
      return nullptr;
    // Both steps below need the whole text in memory. A file not held whole is still returned,
    // opened and indexed, with Targets empty and pNodes null.
    if (FBHoldsWholeFile(pFile->pFBI)) {
      pFile->Targets = FileTagTargets(reinterpret_cast<PCSZ>(pFile->pFBI->pFileBuffer),
                                      pFile->pFBI->LastLinePos, Dir);
      if (bNodes) {
        pFile->pNodes = std::make_unique<PreparedNodes>();
        pFile->pNodes->Prepare(pFile->pFBI, pFile->pStarts, Keep);
      }
    }
    return pFile;
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
