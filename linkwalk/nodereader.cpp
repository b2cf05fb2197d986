// nodereader.cpp - one node's tags, text lines and links, read for a tree walk.
#include "linkwalk/nodereader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/general.h"
#include "common/tags.h"
#include "linkwalk/markup.h"
#include "platform/os/chartext.h"

namespace {

using namespace ViewerTags;

constexpr PCSZ HiddenPartMark = ";;";

// Empties the containers but keeps their blocks for the next node. Title is not cleared, so it may
// hold an earlier node's text and means something only while bTitle is set.
void StartNode(NodeParts &Parts) {
  Parts.bEnd = Parts.bLeafNode = Parts.bTitle = false;
  Parts.Release();
  Parts.Text.Clear();
  Parts.Lines.clear();
  Parts.TextLines = 0;
  Parts.LinkNames.clear();
  Parts.Links.clear();
}

// The letter after ';' picks the one tag worth comparing, in either case. A lone ";" has its NUL
// there and falls to the default.
void ExamineTagLine(PCSZ pLine, PCSZ LinkStr, PCSZ pDirName, NodeParts &Parts) {
  const char *pRest = nullptr;
  switch (QvFoldAscii(static_cast<unsigned char>(pLine[1]))) {
    case 'e':
      if (QualifiedTagFoundFor(pLine, TagStrings[TAG_END], LinkStr))
        Parts.bEnd = true;
      break;
    case 'f':
      // Once a target is held, later file tags are not even compared, so the first one stands.
      if (!Parts.pRedirect && (pRest = TagFoundFor(pLine, TagStrings[TAG_FILE], LinkStr)))
        Parts.pRedirect = CreateNewFile(pRest, LinkStr, pDirName, TRUE);
      break;
    case 'l':
      if (TagFoundFor(pLine, TagStrings[TAG_LEAFNODE], LinkStr))
        Parts.bLeafNode = true;
      break;
    case 't':
      if (!Parts.bTitle && (pRest = TagFoundFor(pLine, TagStrings[TAG_TITLE], LinkStr))) {
        Parts.bTitle = true;
        Parts.Title.assign(pSkipBlankCharNStr(pRest));  // into the block kept from node to node
      }
      break;
    default:
      break;
  }
}

// The offset is taken before the name is appended: "ab" then "cde" give (0,2) and (2,3), with no
// NUL between them.
void CollectLink(PCSZ pLinkName, void *pContext) {
  auto *pParts = static_cast<NodeParts *>(pContext);
  const std::size_t Len = std::strlen(pLinkName);
  pParts->Links.emplace_back(static_cast<std::uint32_t>(pParts->LinkNames.size()),
                             static_cast<std::uint32_t>(Len));
  pParts->LinkNames.append(pLinkName, Len);
}

}  // namespace

// A pointer from an earlier call is no longer valid once the block grows. With 60 of 64 bytes used
// and 10 asked for, the new capacity is max(128, 70) = 128.
char *TextBlock::Room(std::size_t n) {
  if (Size_ + n > Capacity_) {
    const std::size_t Capacity = std::max(2 * Capacity_, Size_ + n);
    std::unique_ptr<char[]> Bigger(new char[Capacity]);
    if (Size_)
      std::memcpy(Bigger.get(), Bytes_.get(), Size_);
    Bytes_ = std::move(Bigger);
    Capacity_ = Capacity;
  }
  return Bytes_.get() + Size_;
}

void NodeParts::Release() {
  FreeNewFile(pRedirect);
  // Cleared so that the destructor, or another call, does not free it twice.
  pRedirect = nullptr;
}

void ReadNode(PFILEBUFFERINFO pFBI, PCSZ LinkStr, PCSZ pDirName, NodeParts &Parts,
              NodeText Keep) {
  StartNode(Parts);
  // Reaching the end of the file leaves bEnd false, and IsShownNode then refuses the node.
  while (!Parts.bEnd && !FBDone(pFBI)) {
    ULONG Got = 0;
    PCSZ pLine = FBNextLineInPlace(pFBI, &Got);
    if (!pLine)
      break;
    // A line is taken as a C string: a NUL byte in it ends it there.
    const void *pNul = FBHoldsNoNul(pFBI) ? nullptr : std::memchr(pLine, '\0', Got);
    // A line "ab", NUL, "cd" has Got 5 but Len 2.
    const std::size_t Len = pNul ? static_cast<std::size_t>(static_cast<PCSZ>(pNul) - pLine) : Got;
    if (Len > 0 && pLine[0] == ';' && !FBContinuedPiece(pFBI)) {  // a later piece of a cut line is text
      Parts.TagLine.assign(pLine, Len);
      ExamineTagLine(Parts.TagLine.c_str(), LinkStr, pDirName, Parts);
      continue;
    }
    // Counted before the LinksOnly branch, so IsShownNode works in that form too.
    Parts.TextLines++;
    if (Keep == NodeText::LinksOnly) {
      ReportLinks(pLine, Len, CollectLink, &Parts);
      continue;
    }
    // The shown form goes straight into the block: the line is read once.
    char *pTo = Parts.Text.Room(Len + 1);
    std::size_t Shown = 0;
    if (Len > 0)
      Shown = CopyShownMarkupN(pLine, Len, pTo, CollectLink, &Parts);
    else
      pTo[0] = '\0';
    // Noted before Grow moves the end: lines showing 3 and 5 bytes give (0,3) and (4,5). An empty
    // line still gets a span, of length 0.
    Parts.Lines.emplace_back(static_cast<std::uint32_t>(Parts.Text.Size()),
                             static_cast<std::uint32_t>(Shown));
    Parts.Text.Grow(Shown + 1);
  }
}

bool IsShownNode(const NodeParts &Parts) {
  return Parts.bEnd && !Parts.pRedirect && Parts.TextLines > 0;
}

std::string_view NodeTitle(const NodeParts &Parts, PCSZ LinkStr) {
  // An empty title tag still wins over the name.
  if (Parts.bTitle)
    return Parts.Title;
  const std::string_view Name = LinkStr;
  // "Intro;;x" gives "Intro"; without the mark, find returns npos and substr keeps the whole name.
  return Name.substr(0, Name.find(HiddenPartMark));
}
