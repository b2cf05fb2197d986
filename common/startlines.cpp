// startlines.cpp - a file's start lines, noted in one read, found by node name.
//
// A start line ";start(" T matches every name that ends at one of the ')' of T (text may
// follow the ')'), so each such name is a key. The index keeps per start line its offset, its
// line number and T up to its last ')'; per key a folded hash and the start line. Keys are
// sorted by hash, keys of one hash in file order, so the first that really matches is the line
// a scan from the top stops at. About 20 bytes and the name per node.
#include "common/startlines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/scanner.h"
#include "platform/os/chartext.h"

namespace {

constexpr char StartOpen[] = ";start(";  // a start line, up to the name
constexpr std::size_t StartOpenLen = sizeof(StartOpen) - 1;

// FNV-1a, extended by one byte with ASCII letters folded: names equal but for case meet.
constexpr std::uint32_t HashStart = 2166136261u;
inline std::uint32_t HashFolded(std::uint32_t Hash, char c) {
  return (Hash ^ static_cast<std::uint32_t>(QvFoldAscii(static_cast<unsigned char>(c)))) * 16777619u;
}

struct LineEntry {
  ULONG Offset;   // of the line in the file
  ULONG LineNo;   // from 1
  ULONG TextAt;   // where its text after ";start(" begins in Text; it ends where the next begins
};

struct KeyEntry {
  std::uint32_t Hash;  // of the name, folded
  ULONG Line;          // index in Lines
};

}  // namespace

struct STARTLINEINDEX {
  FILESTAMP Stamp{};
  std::vector<LineEntry> Lines;  // in file order
  std::string Text;              // each line's text after ";start(" up to its last ')'
  std::vector<KeyEntry> Keys;    // by hash; one hash's keys in file order

  ULONG TextEnd(ULONG k) const {
    return k + 1 < Lines.size() ? Lines[k + 1].TextAt : static_cast<ULONG>(Text.size());
  }

  // Notes one line that begins ";start(": a key for each ')' of it.
  void Note(PCSZ pLine, ULONG Offset, ULONG LineNo) {
    PCSZ pText = pLine + StartOpenLen;
    PCSZ pLast = std::strrchr(pText, ')');
    if (!pLast) return;  // matches no name
    const ULONG k = static_cast<ULONG>(Lines.size());
    Lines.push_back(LineEntry{Offset, LineNo, static_cast<ULONG>(Text.size())});
    Text.append(pText, static_cast<std::size_t>(pLast - pText));
    std::uint32_t hash = HashStart;
    for (PCSZ p = pText; p <= pLast; ++p) {
      if (*p == ')') Keys.push_back(KeyEntry{hash, k});
      hash = HashFolded(hash, *p);
    }
  }

  void Finish() {
    // One hash's keys in file order: by line, and keys of one line name the same line.
    std::sort(Keys.begin(), Keys.end(), [](const KeyEntry &a, const KeyEntry &b) {
      return a.Hash != b.Hash ? a.Hash < b.Hash : a.Line < b.Line;
    });
    Lines.shrink_to_fit();
    Keys.shrink_to_fit();
    Text.shrink_to_fit();
  }

  // TRUE when start line k matches the name pName of Len bytes: its text begins with the name
  // (case ignored) and a ')' follows it (the text's end stands for its last ')').
  bool Matches(ULONG k, PCSZ pName, std::size_t Len) const {
    const ULONG at = Lines[k].TextAt, end = TextEnd(k);
    if (Len > end - at) return false;
    if (at + Len < end && Text[at + Len] != ')') return false;
    return QvAsciiStartsNoCase(Text.data() + at, pName, Len);  // the name holds no NUL
  }
};

namespace {

void NoteStartLine(PCSZ pLine, ULONG Offset, ULONG LineNo, void *pContext) {
  static_cast<STARTLINEINDEX *>(pContext)->Note(pLine, Offset, LineNo);
}

}  // namespace

STARTLINEINDEX *IndexStartLines(PFILEBUFFERINFO pFBI, BOOL bLineNumbers) {
  if (!pFBI) return nullptr;
  auto *pIndex = new (std::nothrow) STARTLINEINDEX;
  if (!pIndex) return nullptr;
  try {
    pIndex->Stamp = pFBI->Opened.Stamp;  // taken as the file was opened, before any of it was read
    ScanStartLines(pFBI, NoteStartLine, pIndex, bLineNumbers);
    pIndex->Finish();
  } catch (const std::bad_alloc &) {
    delete pIndex;
    return nullptr;
  }
  return pIndex;
}

STARTLINEINDEX *IndexStartLinesOf(PCSZ pPath) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(pPath);
  if (!pFBI) return nullptr;
  STARTLINEINDEX *pIndex = IndexStartLines(pFBI);
  FBClose(pFBI);
  return pIndex;
}

void FreeStartLineIndex(STARTLINEINDEX *pIndex) { delete pIndex; }

BOOL FindStartLine(const STARTLINEINDEX *pIndex, PCSZ pName, STARTLINE *pLine) {
  ULONG k = 0;
  if (!pLine || !FindStartLineNumber(pIndex, pName, &k)) return FALSE;
  *pLine = StartLineAt(pIndex, k);
  return TRUE;
}

BOOL FindStartLineNumber(const STARTLINEINDEX *pIndex, PCSZ pName, ULONG *pK) {
  if (!pIndex || !pName || !pK) return FALSE;
  const std::size_t len = std::strlen(pName);
  std::uint32_t hash = HashStart;
  for (std::size_t i = 0; i < len; ++i) hash = HashFolded(hash, pName[i]);
  const auto &keys = pIndex->Keys;
  auto it = std::lower_bound(keys.begin(), keys.end(), hash,
                             [](const KeyEntry &e, std::uint32_t h) { return e.Hash < h; });
  for (; it != keys.end() && it->Hash == hash; ++it) {
    if (pIndex->Matches(it->Line, pName, len)) {
      *pK = it->Line;
      return TRUE;
    }
  }
  return FALSE;
}

ULONG StartLineCount(const STARTLINEINDEX *pIndex) {
  return pIndex ? static_cast<ULONG>(pIndex->Lines.size()) : 0;
}

STARTLINE StartLineAt(const STARTLINEINDEX *pIndex, ULONG k) {
  const LineEntry &e = pIndex->Lines[k];
  return STARTLINE{e.Offset, e.LineNo};
}

PCSZ StartLineName(const STARTLINEINDEX *pIndex, ULONG k, ULONG *pLen) {
  const ULONG at = pIndex->Lines[k].TextAt, end = pIndex->TextEnd(k);
  PCSZ pText = pIndex->Text.data() + at;
  const void *pClose = std::memchr(pText, ')', end - at);
  *pLen = pClose ? static_cast<ULONG>(static_cast<PCSZ>(pClose) - pText) : end - at;
  return pText;
}

std::size_t StartLinesBytes(const STARTLINEINDEX *pIndex) {
  if (!pIndex) return 0;
  return sizeof(STARTLINEINDEX) + pIndex->Lines.capacity() * sizeof(LineEntry) +
         pIndex->Keys.capacity() * sizeof(KeyEntry) + pIndex->Text.capacity();
}

FILESTAMP StartLinesStamp(const STARTLINEINDEX *pIndex) { return pIndex->Stamp; }

BOOL StartLinesCurrent(const STARTLINEINDEX *pIndex, PCSZ pPath) {
  FILESTAMP now{};
  if (!pIndex || QvQueryPathStamp(pPath, &now) != NO_ERROR) return FALSE;
  return now.Size == pIndex->Stamp.Size && now.ModifiedNs == pIndex->Stamp.ModifiedNs ? TRUE
                                                                                      : FALSE;
}
