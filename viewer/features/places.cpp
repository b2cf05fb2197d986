// places.cpp - the reader's place per document, saved as it changes and restored on opening.
#include "viewer/features/places.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/filebuff.h"
#include "common/scanner.h"
#include "common/tags.h"
#include "platform/os/chartext.h"
#include "viewer/features/statestore.h"
#include "viewer/window/menuids.h"
#include "viewer/window/keyboard.h"
#include "viewer/window/qvpm.h"

namespace {

constexpr const char *PlaceKey = "Place";            // under the document's real path
constexpr const char *ProgramApp = "Quorvane";       // settings of the whole program
constexpr const char *RememberKey = "RememberPlaces";  // "0": places are off

bool StartsWithTag(PCSZ pLine, int Tag) {
  PCSZ pTag = ViewerTags::TagStrings[Tag];
  return QvAsciiNCaseCmp(pLine, pTag, strlen(pTag) - 1) == 0;  // up to its '('
}

// The node still starts in the file and none of its lines asks for a password.
bool NodeShowsFreely(const std::string &Path, const std::string &Node) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(Path.c_str());
  if (!pFBI) return false;
  // Only whether the node was found matters, so the returned string is freed at once; the loop
  // then reads on through the same buffer.
  PSZ pStart = NodeScanner(Node.c_str(), pFBI);
  bool Free = pStart != nullptr;
  free(pStart);
  // The closing parenthesis is compared too, so node "a" does not end at ";end(ab)".
  const std::string End = ";end(" + Node + ")";
  while (Free && !FBDone(pFBI)) {
    PSZ pLine = GetNextLine(pFBI, nullptr);
    if (!pLine) continue;
    // Worked out before pLine is freed, and acted on only after the tag test has seen the line.
    const bool AtEnd = QvAsciiNCaseCmp(pLine, End.c_str(), End.size()) == 0;
    if (StartsWithTag(pLine, ViewerTags::TAG_PWREQ) || StartsWithTag(pLine, ViewerTags::TAG_SECLVL)) Free = false;
    free(pLine);
    if (AtEnd) break;
  }
  FBClose(pFBI);
  return Free;
}

// Reads back the four lines SavePlace joins: node, path, row, column. A number must be used up to
// its end, so "12x" is refused. P may be partly filled when the result is false.
bool ParsePlace(const std::string &Value, Place &P) {
  std::vector<std::string> F;
  SplitLines(Value, F);
  if (F.size() != 4 || F[0].empty() || F[1].empty()) return false;
  char *pEnd = nullptr;
  P.Node = F[0];
  P.Path = F[1];
  P.Row = static_cast<ULONG>(strtoul(F[2].c_str(), &pEnd, 10));
  if (*pEnd) return false;
  P.Col = static_cast<ULONG>(strtoul(F[3].c_str(), &pEnd, 10));
  return *pEnd == '\0';
}

}  // namespace

BOOL PlacesRemembered(void) {
  std::string Value;
  // Places are on by default: a value that cannot be read, or one other than "0", counts as on.
  return !(ReadStateValue(PlacesFile, ProgramApp, RememberKey, Value, 0) && Value == "0");
}

void SetPlacesRemembered(BOOL bOn, HWND hwnd) {
  WriteStateValue(PlacesFile, ProgramApp, RememberKey, bOn ? "1" : "0", hwnd);
}

void SavePlace(const WindowData *pWinData, HWND hwnd) {
  const NODEOBJECT *pNodeObj = pWinData ? pWinData->pCurNodeObj : nullptr;
  if (!pNodeObj || !pWinData->pPWN || !pWinData->pDoc || pWinData->pDoc->RealPath.empty() ||
      !pNodeObj->DirObj || !pNodeObj->FileObj || pNodeObj->NodeType == HELP_NODE || !PlacesRemembered())
    return;
  // ParsePlace depends on this order. Directory and file name are joined with nothing between;
  // ShowPlace later splits them at the last '/'.
  const std::string Value = JoinLines({pNodeObj->FullNodeName,
                                       std::string(pNodeObj->DirObj->DirName) + pNodeObj->FileObj->FileName,
                                       std::to_string(pWinData->pPWN->CurRow), std::to_string(pWinData->pPWN->CurCol)});
  WriteStateValue(PlacesFile, pWinData->pDoc->RealPath, PlaceKey, Value, hwnd);
}

// P is meant for use only after true. The node's file is read again on each call, because it may
// have changed since the place was saved.
bool UsablePlace(const std::string &RealPath, Place &P, HWND hwnd) {
  std::string Value;
  if (RealPath.empty() || !PlacesRemembered() || !ReadStateValue(PlacesFile, RealPath, PlaceKey, Value, hwnd))
    return false;
  return ParsePlace(Value, P) && NodeShowsFreely(P.Path, P.Node);
}

void MoveToPlace(HWND hwnd, WindowData *pWinData, ULONG Row, ULONG Col) {
  if (!pWinData->pCurNodeObj || !pWinData->pPWN) return;
  pWinData->pPWN->CurRow = Row;
  pWinData->pPWN->CurCol = Col;
  HasBeenResized(pWinData, pWinData->pCurNodeObj, hwnd);  // keeps them inside the node
  HasBeenResized(pWinData, pWinData->pCurNodeObj, hwnd);  // the bars take the kept values
  CheckCursor(hwnd, pWinData);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Notes the node shown before the message is handled, so the destructor can compare. pWinData must
// not be null here. On closing, the place is saved now, while the window still has its node and
// position.
PlaceWatch::PlaceWatch(HWND hwnd, ULONG msg, MPARAM mp1, WindowData *pWinData)
    : hwnd_(hwnd), pBefore_(pWinData->pCurNodeObj) {
  const bool Leaving = msg == WM_CLOSE || (msg == WM_COMMAND && SHORT1FROMMP(mp1) == IDM_CLOSEALL);
  if (Leaving) SavePlace(pWinData, hwnd);
}

PlaceWatch::~PlaceWatch() {
  // Fetched again rather than kept, since handling the message may have taken the window's record
  // away.
  auto *pWinData = static_cast<WindowData *>(WinQueryWindowPtr(hwnd_, 0));
  // pBefore_ is only compared, never followed, so it may point to a node that is gone. Scrolling
  // within one node saves nothing here.
  if (pWinData && pWinData->pCurNodeObj != pBefore_) SavePlace(pWinData, hwnd_);
}
