// findstate.cpp - the per-window state of the document search, Go to node and Forward.
#include "viewer/features/findstate.h"

#include <cstdlib>
#include <map>

#include "common/secfile.h"
#include "viewer/model/consent.h"
#include "viewer/window/modelapi.h"

namespace {

// Holds one search, Go to node and Forward record per viewer window in a map that lasts for the
// whole run, keyed by the WindowData pointer. FindStateOf adds a record on first use, and
// ReleaseFindState must run while that pointer is still valid, or a later window at the same
// address would inherit the old record. The map has no lock of its own; only the hit list, which a
// job's thread also fills, is read under one.
std::map<const WindowData *, std::unique_ptr<WindowFind>> &States() {
  static std::map<const WindowData *, std::unique_ptr<WindowFind>> Map;
  return Map;
}

// The node the window started with: the oldest on its back stack, or the shown one.
const NODEOBJECT *FirstNodeOf(const WindowData *pWinData) {
  const ULONG Back = ListSize(pWinData->hNodeObjects);
  if (Back > 0) return static_cast<const NODEOBJECT *>(GetElement(pWinData->hNodeObjects, Back));
  return pWinData->pCurNodeObj;
}

void HitLines(const WindowFind &F, std::vector<std::string> &Lines) {
  if (!F.Hits) return;
  std::lock_guard<std::mutex> Guard(F.Hits->Lock);
  const HitList &L = *F.Hits;
  Lines.push_back("hits " + std::to_string(L.Hits.size()));
  // Without a snapshot the file and node indexes in a hit lead nowhere, so only the count is
  // reported.
  for (size_t k = 0; k < L.Hits.size() && L.Snap; k++) {
    const DocHit &H = L.Hits[k];
    const DocFile &File = *L.Snap->Files[H.File];
    const DocNode &Node = File.Nodes[H.Node];
    Lines.push_back("hit " + std::to_string(k + 1) + " " + File.Name + " " + Node.Name + " " +
                    std::to_string(Node.Lines[H.Line].Row) + " " + std::to_string(H.Col));
  }
  Lines.push_back("unsearched " + std::to_string(L.Skipped));
  Lines.push_back("outside " + std::to_string(L.FilesOutside));
  // Done is tested first because Stopped says something about the list only once the job has
  // ended.
  Lines.push_back(std::string("hitlist ") + (!L.Done ? "running" : L.Stopped ? "stopped" : "done"));
}

}  // namespace

WindowFind &FindStateOf(const WindowData *pWinData) {
  std::unique_ptr<WindowFind> &State = States()[pWinData];
  if (!State) State = std::make_unique<WindowFind>();
  return *State;
}

void FreePosition(PositionWithinNode *pPWN) {
  if (!pPWN) return;
  free(pPWN->SearchWord);
  if (pPWN->hHotSpotsShadow) DeleteListControlOnly(pPWN->hHotSpotsShadow);
  free(pPWN);
}

void ReleaseFindState(WindowData *pWinData) {
  auto It = States().find(pWinData);
  if (It == States().end()) return;
  WindowFind &F = *It->second;
  // Both jobs end before the record is erased; a null job is accepted.
  StopFindJob(F.Job);
  StopFindJob(F.EarlyWalk);
  for (ForwardStep &Step : F.Forward) {
    ReleaseNodeObject(Step.pNodeObj);
    FreePosition(Step.pPWN);
  }
  // The hold on the arriving node passed to the window with the posted message, so only its
  // position is still owned here.
  if (F.pForwardArriving) FreePosition(F.pForwardPos);
  States().erase(It);
}

void RememberWindowWord(const WindowData *pWinData, PCSZ pWord) {
  // A null or empty word leaves the earlier one in place.
  if (pWord && *pWord) FindStateOf(pWinData).LastWord = pWord;
}

BOOL DocStartOf(const WindowData *pWinData, DocWalkStart *pStart) {
  // The document's starting file: a window that came back to the reader's place in another
  // file has that place, not the starting file, as its first node.
  const QvDocument *pDoc = pWinData ? pWinData->pDoc : nullptr;
  if (pDoc && !pDoc->StartFile.empty()) {
    pStart->Dir = pDoc->StartDir;
    pStart->File = pDoc->StartFile;
  } else {
    const NODEOBJECT *pFirst = FirstNodeOf(pWinData);
    if (!pFirst || !pFirst->DirObj || !pFirst->FileObj) return FALSE;
    pStart->Dir = pFirst->DirObj->DirName;
    pStart->File = pFirst->FileObj->FileName;
  }
  // The caller may reuse the structure, and the loop below only appends.
  pStart->LookUpLines.clear();
  pStart->hSearchPath = CurrentDocument().hQVPath;  // the window's document is in force
  pStart->Limit.Anywhere = DocumentMayReadAnywhere() != FALSE;
  pStart->Limit.Folders = pStart->Limit.Anywhere ? std::vector<std::string>() : DocumentFolderPaths();
  PVOID Walk = nullptr;  // the table's own cursor is left where the lookups keep it
  while (auto *p = static_cast<PCSZ>(WalkList(CurrentDocument().hSecondaryFile, &Walk))) pStart->LookUpLines.emplace_back(p);
  return TRUE;
}

void FindStateLines(const WindowData *pWinData, std::vector<std::string> &Lines) {
  // Looks the window up without FindStateOf, so that reporting never creates a record.
  auto It = States().find(pWinData);
  if (It == States().end()) {
    Lines.push_back("forward 0");
    return;
  }
  const WindowFind &F = *It->second;
  HitLines(F, Lines);
  // Tells a filter that matched nothing, "names 0", from a dialog never opened, which gives no
  // line.
  if (F.NamesListed) {
    Lines.push_back("names " + std::to_string(F.Names.size()));
    for (size_t k = 0; k < F.Names.size(); k++) Lines.push_back("name " + std::to_string(k + 1) + " " + F.Names[k]);
  }
  Lines.push_back("forward " + std::to_string(F.Forward.size()));
  // Forward keeps the newest step last, so it is read backwards: of three steps, "forward 1" is
  // index 2, the one Forward shows next.
  for (size_t k = 0; k < F.Forward.size(); k++)
    Lines.push_back("forward " + std::to_string(k + 1) + " " +
                    F.Forward[F.Forward.size() - 1 - k].pNodeObj->FullNodeName);
}
