// links.cpp - finding the links and highlights an author marked in a text line.
//
// The line is rewritten in place: the markers only ever shrink it (a caret becomes one blank),
// so the write position never passes the read position. Markers are ASCII and never occur
// inside a UTF-8 sequence, so the rewrite works on bytes; columns are counted in characters of
// the rewritten line afterwards, which is what the window draws.
#include "viewer/model/links.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"

namespace {

constexpr char Tilde = '~';
constexpr char Caret = '^';
constexpr char BackQuote = '`';

bool IsMarker(char c) { return c == Tilde || c == Caret || c == BackQuote; }
bool AtHiddenPart(PCSZ s, size_t r) { return s[r] == ';' && s[r + 1] == ';'; }

// One marked stretch, in bytes of the rewritten line.
struct Stretch {
  size_t Start;        // first shown byte
  size_t End;          // just after the last shown byte
  std::string Target;  // target text (links) or shown text (highlights)
  bool bHighLight;     // backquotes
};

// Rewrites the stretch that starts after marker M at s[r]; r and w move past it.
Stretch TakeStretch(PSZ s, size_t &r, size_t &w, char M) {
  Stretch St{w, w, {}, M == BackQuote};
  if (St.bHighLight) {
    while (s[r] && s[r] != M) {
      St.Target += s[r];
      s[w++] = s[r++];
    }
    St.End = w;
  } else {
    while (s[r] && s[r] != M && !AtHiddenPart(s, r)) {
      St.Target += s[r];
      s[w++] = s[r++];
    }
    St.End = w;
    if (AtHiddenPart(s, r))
      while (s[r] && s[r] != M) St.Target += s[r++];
  }
  if (s[r] == M) {  // the closing marker (a caret shows as a blank)
    if (M == Caret) s[w++] = ' ';
    r++;
  }
  return St;
}

void Record(NODEOBJECT *pNodeObj, const Stretch &St, PCSZ pLine, size_t LineLen, ULONG Row1) {
  const std::string &Target = St.Target;  // whole: the target is matched against node names
  size_t Keep = Target.size();
  auto *pHS = static_cast<HOTSPOTSTEXT *>(malloc(sizeof(HOTSPOTSTEXT) + Keep + 1));
  if (!pHS) return;
  ULONG Col = QvTextCharIndex(pLine, LineLen, static_cast<ULONG>(St.Start));
  ULONG End = QvTextCharIndex(pLine, LineLen, static_cast<ULONG>(St.End));
  pHS->Row = Row1;
  pHS->Col = static_cast<USHORT>(Col > 0xFFFF ? 0xFFFF : Col);
  pHS->Len = static_cast<USHORT>(End - Col > 0xFFFF ? 0xFFFF : End - Col);
  pHS->HotSpot = reinterpret_cast<PSZ>(pHS + 1);
  memcpy(pHS->HotSpot, Target.data(), Keep);
  pHS->HotSpot[Keep] = '\0';
  ULONG hList = St.bHighLight ? pNodeObj->hHighLights : pNodeObj->hHotSpots;
  ULONG Before = ListSize(hList);
  AddToEnd(hList, pHS);
  if (ListSize(hList) == Before) free(pHS);  // no list, or no memory for the element
}

bool Contains(const HOTSPOTSTEXT *pHS, ULONG row, ULONG col) {
  return pHS->Row == row && pHS->Col <= col && col <= static_cast<ULONG>(pHS->Col) + pHS->Len;
}

}  // namespace

ULONG LocateLinks(NODEOBJECT *pNodeObj, PSZ pStr, ULONG Row1) {
  if (!pStr) return 1;
  std::vector<Stretch> Stretches;
  size_t r = 0, w = 0;
  for (;;) {
    while (pStr[r] && !IsMarker(pStr[r])) pStr[w++] = pStr[r++];
    if (!pStr[r]) break;
    char M = pStr[r++];
    if (M == Caret) pStr[w++] = ' ';
    Stretches.push_back(TakeStretch(pStr, r, w, M));
  }
  pStr[w] = '\0';
  if (pNodeObj)
    for (const auto &St : Stretches) Record(pNodeObj, St, pStr, w, Row1);
  return QvTextCharCount(pStr, w) + 1;
}

HOTSPOTSTEXT *LinkLookUp(ULONG row, ULONG col, NODEOBJECT *pNodeObj) {
  if (!pNodeObj || !pNodeObj->hHotSpots) return nullptr;
  PVOID pFirst = nullptr;
  ULONG hShadow = CreateShadowList(pNodeObj->hHotSpots, &pFirst);
  if (!hShadow) return nullptr;
  HOTSPOTSTEXT *pFound = nullptr;
  for (auto *p = static_cast<HOTSPOTSTEXT *>(pFirst); p && !pFound;
       p = static_cast<HOTSPOTSTEXT *>(NextElement(hShadow)))
    if (Contains(p, row, col)) pFound = p;
  DeleteListControlOnly(hShadow);
  return pFound;
}

void SetToHotSpot(HOTSPOTSTEXT *pTheHS, ULONG hHotSpotsShadow) {
  for (auto *p = static_cast<HOTSPOTSTEXT *>(Reset(hHotSpotsShadow)); p;
       p = static_cast<HOTSPOTSTEXT *>(NextElement(hHotSpotsShadow)))
    if (pTheHS && Contains(p, pTheHS->Row, pTheHS->Col)) return;
}
