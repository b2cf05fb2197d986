// printsrc.cpp - located files and the start-line offsets of their nodes, for one walk.
#include "viewer/print/printsrc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/locfile.h"
#include "common/scanner.h"
#include "platform/os/chartext.h"
#include "viewer/print/printwalk.h"

namespace {

constexpr char StartOpen[] = ";start(";                  // a start line, up to the name
constexpr size_t StartOpenLen = sizeof(StartOpen) - 1;
constexpr PCSZ NotLocated = "\1";                         // never a directory LocateFile gives

// FNV-1a over the name with ASCII letters folded, so that names equal but for case meet.
uint32_t FoldedHash(const char *p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; i++) {
    h ^= static_cast<uint32_t>(QvFoldAscii(static_cast<unsigned char>(p[i])));
    h *= 16777619u;
  }
  return h;
}

// Hash of a name a start line can match, and the offset of that line; kept sorted, so the
// lines of one hash come in file order.
using StartEntry = std::pair<uint32_t, ULONG>;

// A start line ";start(" name ")" matches every name that ends at one of its ')' (text may
// follow), so each such name is noted. Longer names than the walk looks for are not.
void NoteStartLine(PCSZ pLine, ULONG Offset, void *pContext) {
  auto *pStarts = static_cast<std::vector<StartEntry> *>(pContext);
  for (size_t p = StartOpenLen; p <= StartOpenLen + PrintNodeNameMax && pLine[p]; p++) {
    if (pLine[p] == ')')
      pStarts->emplace_back(FoldedHash(pLine + StartOpenLen, p - StartOpenLen), Offset);
  }
}

}  // namespace

struct PRINTSOURCES {
  std::unordered_map<std::string, std::string> Located;              // dir NUL file -> dir found
  std::unordered_map<std::string, std::vector<StartEntry>> Starts;   // path -> its start lines
  std::string OpenPath;                                              // path of pFBI
  const std::vector<StartEntry> *pOpenStarts = nullptr;              // start lines of OpenPath
  PFILEBUFFERINFO pFBI = nullptr;                                    // the open reader or null
  std::string Key;                                                   // scratch

  void Close() {
    FBClose(pFBI);
    pFBI = nullptr;
    pOpenStarts = nullptr;
    OpenPath.clear();
  }
};

PRINTSOURCES *CreatePrintSources() { return new (std::nothrow) PRINTSOURCES; }

void DeletePrintSources(PRINTSOURCES *pSrc) {
  if (!pSrc)
    return;
  pSrc->Close();
  delete pSrc;
}

BOOL LocatePrintFile(PRINTSOURCES *pSrc, PCSZ pFileName, PCSZ pDirName,
                     char (&ActualPath)[QvPathBufferSize]) {
  pSrc->Key.assign(pDirName ? pDirName : "").append(1, '\0').append(pFileName ? pFileName : "");
  auto It = pSrc->Located.find(pSrc->Key);
  if (It == pSrc->Located.end()) {
    const bool Found = LocateFile(pFileName, pDirName, ActualPath) == 0;
    It = pSrc->Located.emplace(pSrc->Key, Found ? std::string(ActualPath) : std::string(NotLocated)).first;
  }
  if (It->second == NotLocated)
    return FALSE;
  snprintf(ActualPath, sizeof(ActualPath), "%s", It->second.c_str());
  return TRUE;
}

PFILEBUFFERINFO OpenPrintFile(PRINTSOURCES *pSrc, PCSZ pPath) {
  if (pSrc->pFBI && pSrc->OpenPath == pPath)
    return pSrc->pFBI;
  pSrc->Close();
  pSrc->pFBI = PrimeFileBuffer(pPath);
  if (!pSrc->pFBI)
    return nullptr;
  pSrc->OpenPath = pPath;
  auto It = pSrc->Starts.find(pSrc->OpenPath);
  if (It == pSrc->Starts.end()) {
    std::vector<StartEntry> Starts;
    ScanStartLines(pSrc->pFBI, NoteStartLine, &Starts);
    std::stable_sort(Starts.begin(), Starts.end(),
                     [](const StartEntry &a, const StartEntry &b) { return a.first < b.first; });
    Starts.shrink_to_fit();
    It = pSrc->Starts.emplace(pSrc->OpenPath, std::move(Starts)).first;
  }
  pSrc->pOpenStarts = &It->second;
  return pSrc->pFBI;
}

BOOL FindPrintNode(PRINTSOURCES *pSrc, PCSZ pName) {
  PFILEBUFFERINFO pFBI = pSrc->pFBI;
  if (!pFBI || !pName)
    return FALSE;
  const size_t Len = strlen(pName);
  if (Len > PrintNodeNameMax || !pSrc->pOpenStarts) {  // not noted: scan from the top
    FBSeekLine(pFBI, 0);
    PSZ pStart = NodeScanner(pName, pFBI);
    free(pStart);
    return pStart ? TRUE : FALSE;
  }
  const uint32_t Hash = FoldedHash(pName, Len);
  const std::vector<StartEntry> &Starts = *pSrc->pOpenStarts;
  auto It = std::lower_bound(Starts.begin(), Starts.end(), StartEntry(Hash, 0));
  for (; It != Starts.end() && It->first == Hash; ++It) {
    if (!FBSeekLine(pFBI, It->second))
      break;
    PSZ pLine = GetNextLine(pFBI, nullptr);
    const BOOL Match = IsStartLineOf(pLine, pName);
    free(pLine);
    if (Match)
      return TRUE;
  }
  FBSeekLine(pFBI, pFBI->FileSize);  // as a scan that found nothing: the reader has ended
  return FALSE;
}
