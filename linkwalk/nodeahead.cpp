// nodeahead.cpp - a file's nodes read ahead, kept in a few shared blocks.
//
// The nodes of one file are kept in one block of bytes (names, titles, shown text, link
// names) and one list of spans (lines and links, each relative to its node's own text or
// names), so that reading a file ahead costs a few allocations, not several per node, and
// freeing it costs the walk's thread next to nothing.
#include "linkwalk/nodeahead.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/linktarg.h"

namespace {

// Where one node's parts lie in the shared blocks.
struct AheadNode {
  bool Read = false;  // its parts below are there to take
  bool bEnd = false, bLeafNode = false, bTitle = false;
  NEWFILE *pRedirect = nullptr;  // its file tag's target; owned until taken
  std::size_t TextLines = 0;
  std::uint32_t NameAt = 0, NameLen = 0;            // in Bytes
  std::uint32_t TitleAt = 0, TitleLen = 0;          // in Bytes
  std::uint32_t TextAt = 0, TextLen = 0;            // in Bytes: Parts.Text
  std::uint32_t LinkNamesAt = 0, LinkNamesLen = 0;  // in Bytes: Parts.LinkNames
  std::uint32_t LinesFrom = 0, LineCount = 0;       // in Spans: Parts.Lines
  std::uint32_t LinksFrom = 0, LinkCount = 0;       // in Spans: Parts.Links
};

}  // namespace

struct NODESAHEAD {
  std::string Dir;              // the directory the nodes were read from
  NodeText Keep = NodeText::Shown;
  std::vector<AheadNode> Nodes;  // by start line
  std::string Bytes;
  TextSpans Spans;

  ~NODESAHEAD() {
    for (AheadNode &N : Nodes)
      FreeNewFile(N.pRedirect);
  }

  std::uint32_t Append(const char *p, std::size_t Len) {
    const auto At = static_cast<std::uint32_t>(Bytes.size());
    Bytes.append(p, Len);
    return At;
  }
  std::uint32_t Append(const TextSpans &From) {
    const auto At = static_cast<std::uint32_t>(Spans.size());
    Spans.insert(Spans.end(), From.begin(), From.end());
    return At;
  }
  // Keeps what ReadNode gave for node k, read under the name Name; its file tag's target moves.
  void KeepNode(ULONG k, const std::string &Name, NodeParts &Parts) {
    AheadNode &N = Nodes[k];
    N.bEnd = Parts.bEnd;
    N.bLeafNode = Parts.bLeafNode;
    N.bTitle = Parts.bTitle;
    N.TextLines = Parts.TextLines;
    N.NameLen = static_cast<std::uint32_t>(Name.size());
    N.NameAt = Append(Name.data(), Name.size());
    if (Parts.bTitle) {
      N.TitleLen = static_cast<std::uint32_t>(Parts.Title.size());
      N.TitleAt = Append(Parts.Title.data(), Parts.Title.size());
    }
    N.TextLen = static_cast<std::uint32_t>(Parts.Text.Size());
    N.TextAt = Append(Parts.Text.Data(), Parts.Text.Size());
    N.LinkNamesLen = static_cast<std::uint32_t>(Parts.LinkNames.size());
    N.LinkNamesAt = Append(Parts.LinkNames.data(), Parts.LinkNames.size());
    N.LineCount = static_cast<std::uint32_t>(Parts.Lines.size());
    N.LinesFrom = Append(Parts.Lines);
    N.LinkCount = static_cast<std::uint32_t>(Parts.Links.size());
    N.LinksFrom = Append(Parts.Links);
    N.pRedirect = std::exchange(Parts.pRedirect, nullptr);
    N.Read = true;
  }
};

NODESAHEAD *ReadNodesAhead(PFILEBUFFERINFO pFBI, const STARTLINEINDEX *pStarts, PCSZ pDirName,
                           NodeText Keep, NodeParts &Parts) {
  const ULONG Count = StartLineCount(pStarts);
  if (!pFBI || Count == 0 || !FBHoldsWholeFile(pFBI))
    return nullptr;
  auto *pNodes = new (std::nothrow) NODESAHEAD;
  if (!pNodes)
    return nullptr;
  try {
    pNodes->Dir = pDirName ? pDirName : "";
    pNodes->Keep = Keep;
    pNodes->Nodes.resize(Count);
    pNodes->Bytes.reserve(pFBI->FileSize + 2 * Count);  // the shown text is never longer, but for its NULs
    std::string Name;
    for (ULONG k = 0; k < Count; k++) {
      ULONG NameLen = 0;
      PCSZ pName = StartLineName(pStarts, k, &NameLen);
      if (std::memchr(pName, '\0', NameLen))
        continue;  // no name the walk asks for holds a NUL
      Name.assign(pName, NameLen);
      // The steps the walk takes to a node: a seek to its start line, past it, then the read.
      if (!FBSeekLine(pFBI, StartLineAt(pStarts, k).Offset))
        continue;
      ULONG Len = 0;
      FBNextLineInPlace(pFBI, &Len);
      ReadNode(pFBI, Name.c_str(), pNodes->Dir.c_str(), Parts, Keep);
      pNodes->KeepNode(k, Name, Parts);
    }
  } catch (const std::bad_alloc &) {
    Parts.Release();
    delete pNodes;
    return nullptr;
  }
  return pNodes;
}

void FreeNodesAhead(NODESAHEAD *pNodes) { delete pNodes; }

BOOL HasNodeAhead(const NODESAHEAD *pNodes, ULONG k, PCSZ pName) {
  if (!pNodes || !pName || k >= pNodes->Nodes.size())
    return FALSE;
  const AheadNode &N = pNodes->Nodes[k];
  return N.Read && std::strlen(pName) == N.NameLen &&
         std::memcmp(pName, pNodes->Bytes.data() + N.NameAt, N.NameLen) == 0;
}

BOOL TakeNodeAhead(NODESAHEAD *pNodes, ULONG k, PCSZ pName, PCSZ pDirName, NodeText Keep,
                   NodeParts &Parts) {
  if (!HasNodeAhead(pNodes, k, pName) || Keep != pNodes->Keep)
    return FALSE;
  AheadNode &N = pNodes->Nodes[k];
  const std::string &B = pNodes->Bytes;
  // The directory only names a file tag's target: a node without one reads the same from any.
  if (N.pRedirect && pNodes->Dir != (pDirName ? pDirName : ""))
    return FALSE;
  Parts.bEnd = N.bEnd;
  Parts.bLeafNode = N.bLeafNode;
  Parts.bTitle = N.bTitle;
  if (N.bTitle)
    Parts.Title.assign(B, N.TitleAt, N.TitleLen);
  Parts.Release();
  if (N.pRedirect) {
    Parts.pRedirect = std::exchange(N.pRedirect, nullptr);
    N.Read = false;  // its target is taken
  }
  Parts.TextLines = N.TextLines;
  Parts.Text.Clear();
  if (N.TextLen) {
    std::memcpy(Parts.Text.Room(N.TextLen), B.data() + N.TextAt, N.TextLen);
    Parts.Text.Grow(N.TextLen);
  }
  const auto Spans = pNodes->Spans.begin();
  Parts.Lines.assign(Spans + N.LinesFrom, Spans + N.LinesFrom + N.LineCount);
  Parts.LinkNames.assign(B, N.LinkNamesAt, N.LinkNamesLen);
  Parts.Links.assign(Spans + N.LinksFrom, Spans + N.LinksFrom + N.LinkCount);
  return TRUE;
}
