// general.cpp - blank scanning, tag parameters, per-node tag strings and tag recognition.
#include "common/general.h"

#include <cstdlib>
#include <cstring>

#include "common/tags.h"
#include "platform/os/chartext.h"

namespace {

bool EndsWord(char c) { return c == ' ' || c == '\r' || c == '\0'; }

// True when line starts with the whole of prefix (prefixLen bytes, none of them NUL), ASCII
// letter case ignored. Tags are matched for every tag line, so the compare is inline.
bool StartsWithNoCase(const char *line, PCSZ prefix, std::size_t prefixLen) {
  return QvAsciiStartsNoCase(line, prefix, prefixLen);
}

}  // namespace

char *pSkipBlankCharNStr(char *pc) {
  return const_cast<char *>(pSkipBlankCharNStr(static_cast<const char *>(pc)));
}

const char *pSkipBlankCharNStr(const char *pc) {
  if (pc == nullptr) return nullptr;
  while (*pc == ' ') ++pc;
  return pc;
}

ULONG iSkipBlankCharNStr(PCSZ pc) {
  return pc == nullptr ? 0 : static_cast<ULONG>(pSkipBlankCharNStr(pc) - pc);
}

char *pLocateBlankCharNStr(char *pc) {
  return const_cast<char *>(pLocateBlankCharNStr(static_cast<const char *>(pc)));
}

const char *pLocateBlankCharNStr(const char *pc) {
  if (pc == nullptr) return nullptr;
  while (!EndsWord(*pc)) ++pc;
  return pc;
}

ULONG iLocateBlankCharNStr(PCSZ pc) {
  return pc == nullptr ? 0 : static_cast<ULONG>(pLocateBlankCharNStr(pc) - pc);
}

PSZ TagParmOnly(PCSZ pEndOfTag) {
  if (pEndOfTag == nullptr) return nullptr;
  return strdup(pSkipBlankCharNStr(pEndOfTag));
}

std::size_t QualifiedTagLength(PCSZ pKeyword, PCSZ FullNodeId) {
  return std::strlen(pKeyword) + std::strlen(FullNodeId ? FullNodeId : "");
}

void WriteQualifiedTag(PSZ pDest, PCSZ pKeyword, PCSZ FullNodeId) {
  if (FullNodeId == nullptr) FullNodeId = "";
  // ";title()" becomes ";title(" + name + ")": all but the closing parenthesis, the name,
  // then the parenthesis.
  const std::size_t keyLen = std::strlen(pKeyword), nameLen = std::strlen(FullNodeId);
  const std::size_t head = keyLen > 0 ? keyLen - 1 : 0;
  std::memcpy(pDest, pKeyword, head);
  std::memcpy(pDest + head, FullNodeId, nameLen);
  std::memcpy(pDest + head + nameLen, pKeyword + head, keyLen - head + 1);
}

PSZ *CreateTagsFrom(const PCSZ *pTable, ULONG NumTags, PCSZ FullNodeId) {
  if (pTable == nullptr || NumTags == 0) return nullptr;
  PSZ *tags = static_cast<PSZ *>(std::calloc(NumTags, sizeof(PSZ)));
  if (tags == nullptr) return nullptr;
  for (ULONG k = 0; k < NumTags; ++k) {
    tags[k] = static_cast<PSZ>(std::malloc(QualifiedTagLength(pTable[k], FullNodeId) + 1));
    if (tags[k] == nullptr) {
      FreeTags(tags, NumTags);
      return nullptr;
    }
    WriteQualifiedTag(tags[k], pTable[k], FullNodeId);
  }
  return tags;
}

PSZ *CreateTags(PCSZ FullNodeId) {
  return CreateTagsFrom(ViewerTags::TagStrings, ViewerTags::NUM_TAGS, FullNodeId);
}

void FreeTags(PSZ *pTags, ULONG NumTags) {
  if (pTags == nullptr) return;
  for (ULONG k = 0; k < NumTags; ++k) std::free(pTags[k]);
  std::free(pTags);
}

const char *QualifiedTagFound(const char *pLine, PCSZ pQualified) {
  if (pLine == nullptr || pQualified == nullptr) return nullptr;
  std::size_t len = std::strlen(pQualified);
  return StartsWithNoCase(pLine, pQualified, len) ? pLine + len : nullptr;
}

const char *TagFound(const char *pLine, PCSZ pKeyword, PCSZ pQualified) {
  if (const char *param = QualifiedTagFound(pLine, pQualified)) return param;
  return QualifiedTagFound(pLine, pKeyword);
}

namespace {

// The qualified form of a keyword, ";title(" name ")", matched at pLine after its head (all of
// the keyword but its closing parenthesis, keyLen - 1 bytes) was matched there: what follows
// the tag, or null.
const char *QualifiedTail(const char *pLine, PCSZ pKeyword, std::size_t keyLen, PCSZ FullNodeId) {
  const std::size_t head = keyLen > 0 ? keyLen - 1 : 0, nameLen = std::strlen(FullNodeId);
  if (!StartsWithNoCase(pLine + head, FullNodeId, nameLen)) return nullptr;
  const char *pTail = pLine + head + nameLen;
  return StartsWithNoCase(pTail, pKeyword + head, keyLen - head) ? pTail + (keyLen - head) : nullptr;
}

}  // namespace

const char *QualifiedTagFoundFor(const char *pLine, PCSZ pKeyword, PCSZ FullNodeId) {
  if (pLine == nullptr || pKeyword == nullptr) return nullptr;
  // The pieces WriteQualifiedTag puts together: all of the keyword but its closing
  // parenthesis, the name, then that parenthesis. A NUL of the line ends the match.
  const std::size_t keyLen = std::strlen(pKeyword);
  if (!StartsWithNoCase(pLine, pKeyword, keyLen > 0 ? keyLen - 1 : 0)) return nullptr;
  return QualifiedTail(pLine, pKeyword, keyLen, FullNodeId ? FullNodeId : "");
}

const char *TagFoundFor(const char *pLine, PCSZ pKeyword, PCSZ FullNodeId) {
  if (pLine == nullptr || pKeyword == nullptr) return nullptr;
  // Both forms begin with the keyword's head, which is compared once.
  const std::size_t keyLen = std::strlen(pKeyword), head = keyLen > 0 ? keyLen - 1 : 0;
  if (!StartsWithNoCase(pLine, pKeyword, head)) return nullptr;
  if (const char *param = QualifiedTail(pLine, pKeyword, keyLen, FullNodeId ? FullNodeId : "")) return param;
  return StartsWithNoCase(pLine + head, pKeyword + head, keyLen - head) ? pLine + keyLen : nullptr;
}

