// gotonode.cpp - Go to node...: every node of the document by title and name, filtered as the
// reader types, best matches first; Show, Enter or a double click shows the node. It works for
// any document, whether or not it declares an index. The list comes from the walk the document
// search uses, run when the dialog opens (files unchanged since an earlier walk are not read).
#include "viewer/features/featids.h"
#include "viewer/features/finddlg.h"
#include "viewer/features/finding.h"
#include "viewer/features/findstate.h"
#include "viewer/features/lboxitem.h"
#include "viewer/features/namefilter.h"
#include "viewer/window/globals.h"

namespace {

constexpr size_t MaxNameRows = 30000;  // rows a list box holds

struct GoToDlg {
  WindowData *pWinData = nullptr;
  std::unique_ptr<FindJob> Job;             // the walk, while it runs
  std::shared_ptr<const DocSnapshot> Snap;  // once it has run
  std::vector<NameEntry> Entries;
  std::string Filtered;                     // the text Shown was filtered by
  bool HasFiltered = false;                 // Shown holds the result for Filtered
  std::vector<ULONG> Shown;                 // entries listed, in their order
  long Chosen = -1;
  bool ShowWaiting = false;                 // Show was pressed before the list was there
};

GoToDlg *DlgOf(HWND hwndDlg) { return static_cast<GoToDlg *>(WinQueryWindowPtr(hwndDlg, 0)); }

std::string TypedText(HWND hwndDlg) {
  char Buf[512] = "";
  WinQueryDlgItemText(hwndDlg, IDE_GOTOTEXT, sizeof(Buf), Buf);
  return Buf;
}

std::string RowOf(const GoToDlg &D, const NameEntry &E) {
  const DocFile &File = *D.Snap->Files[E.File];
  const DocNode &Node = File.Nodes[E.Node];
  std::string Row = Node.Title;
  if (Node.Title != Node.Name) Row += " (" + Node.Name + ")";
  return Row + " \xE2\x80\x94 " + File.Name;
}

void Refilter(HWND hwndDlg, GoToDlg &D) {
  if (!D.Snap) return;
  const std::string Text = TypedText(hwndDlg);
  // A longer text matches fewer nodes: only the last list need be looked at.
  const bool Narrows = D.HasFiltered && Text.compare(0, D.Filtered.size(), D.Filtered) == 0;
  D.Shown = FilterNames(D.Entries, Text, Narrows ? &D.Shown : nullptr);
  D.Filtered = Text;
  D.HasFiltered = true;
  WinSendDlgItemMsg(hwndDlg, IDL_GOTONAMES, LM_DELETEALL, 0, 0);
  WindowFind &F = FindStateOf(D.pWinData);
  F.Names.clear();
  F.NamesListed = true;
  std::vector<std::string> Rows;
  for (size_t i = 0; i < D.Shown.size() && i < MaxNameRows; i++) {
    const NameEntry &E = D.Entries[D.Shown[i]];
    Rows.push_back(RowOf(D, E));
    F.Names.push_back(D.Snap->Files[E.File]->Nodes[E.Node].Name);
  }
  ListAppendMany(hwndDlg, IDL_GOTONAMES, Rows);
  ListSelectFirstIfNone(hwndDlg, IDL_GOTONAMES);  // the node Enter shows looks chosen
  const std::string Count = std::to_string(D.Shown.size()) + (D.Shown.size() == 1 ? " node" : " nodes");
  WinSetDlgItemText(hwndDlg, IDT_GOTOSTATUS, Count.c_str());
}

void OnNews(HWND hwndDlg, GoToDlg &D) {
  TakeJobNews(D.Job.get());
  if (!D.Job) return;
  std::shared_ptr<const DocSnapshot> Snap;
  bool Done = false;
  {
    std::lock_guard<std::mutex> Guard(D.Job->List->Lock);
    Snap = D.Job->List->Snap;
    Done = D.Job->List->Done;
  }
  if (!Done) {
    const std::string Text = "Reading the document: " + std::to_string(D.Job->Progress.FilesDone.load()) + " files...";
    WinSetDlgItemText(hwndDlg, IDT_GOTOSTATUS, Text.c_str());
    return;
  }
  StopFindJob(D.Job);
  D.Snap = Snap;
  if (!D.Snap) return;
  D.Entries = NameEntriesOf(*D.Snap);
  D.HasFiltered = false;
  Refilter(hwndDlg, D);
}

// Show, Enter or a double click: the selected node, else the first. Pressed while the
// document is still being read, it shows the first node of the list once the list is there.
void Show(HWND hwndDlg, GoToDlg &D) {
  if (!D.Snap && D.Job) {
    D.ShowWaiting = true;
    WinSetDlgItemText(hwndDlg, IDT_GOTOSTATUS, "Waiting for the list of nodes...");
    return;
  }
  if (!D.Snap || D.Shown.empty()) return;
  const LONG Sel = ListSelection(hwndDlg, IDL_GOTONAMES);
  D.Chosen = Sel >= 0 && static_cast<size_t>(Sel) < D.Shown.size() ? Sel : 0;
  WinDismissDlg(hwndDlg, DID_OK);
}

void OnControl(HWND hwndDlg, GoToDlg &D, USHORT id, USHORT code) {
  if (id == IDE_GOTOTEXT && code == EN_CHANGE) Refilter(hwndDlg, D);
  else if (id == IDL_GOTONAMES && code == LN_ENTER) Show(hwndDlg, D);
}

void OnListNews(HWND hwndDlg, GoToDlg &D) {
  OnNews(hwndDlg, D);
  if (D.ShowWaiting && !D.Job) {
    D.ShowWaiting = false;
    Show(hwndDlg, D);
  }
}

void OnCommand(HWND hwndDlg, GoToDlg &D, USHORT id) {
  if (id == DID_OK) Show(hwndDlg, D);
}

MRESULT EXPENTRY GoToNodeDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static const FindingDlgHandlers<GoToDlg> Handlers{&OnControl, &OnListNews, &OnCommand, IDL_GOTONAMES};
  GoToDlg *pD = DlgOf(hwndDlg);
  if (msg != WM_INITDLG) return FindingDlgMessage(hwndDlg, pD, msg, mp1, mp2, Handlers);
  pD = static_cast<GoToDlg *>(PVOIDFROMMP(mp2));
  WinSetWindowPtr(hwndDlg, 0, pD);
  DocWalkStart Start;
  if (DocStartOf(pD->pWinData, &Start)) pD->Job = StartFindJob(Start, nullptr, FindAsk{}, hwndDlg);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDE_GOTOTEXT));
  return MRFROMSHORT(TRUE);
}

}  // namespace

void GoToNodeCommand(HWND hwnd, WindowData *pWinData) {
  GoToDlg D;
  D.pWinData = pWinData;
  const ULONG Result = WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), GoToNodeDlg, 0, IDD_GOTONODE, &D);
  StopFindJob(D.Job);
  if (Result != DID_OK || D.Chosen < 0 || !D.Snap) return;
  const NameEntry &E = D.Entries[D.Shown[static_cast<size_t>(D.Chosen)]];
  const DocFile &File = *D.Snap->Files[E.File];
  GetNode(File.Name.c_str(), File.Dir.c_str(), File.Nodes[E.Node].Name.c_str(), hmq, hwnd);
}
