// finddoc.cpp - Search document...: the dialog whose hit list fills as the reader types, and
// the showing of a hit: its node fetched, scrolled so that the hit is in view, the hit boxed,
// the hotspot cursor on it when it lies in a link. Next hit and Previous hit step through the
// list from wherever the reader is, across nodes, and wrap at its ends.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/os/chartext.h"
#include "viewer/features/featids.h"
#include "viewer/features/finddlg.h"
#include "viewer/features/finding.h"
#include "viewer/features/findstate.h"
#include "viewer/features/lboxitem.h"
#include "viewer/window/fonts.h"
#include "viewer/window/globals.h"
#include "viewer/window/hitbox.h"
#include "viewer/window/qvpm.h"
#include "viewer/window/statusline.h"

namespace {

constexpr ULONG MaxHitRows = 30000;     // rows a list box holds; F3 still steps through all hits
constexpr size_t RowTextChars = 110;    // characters of a line shown around its hit

// The open dialog's own record, in its first window word.
struct FindDlg {
  WindowData *pWinData = nullptr;
  ULONG Listed = 0;             // hits shown as rows
  std::vector<std::string> EndRows;  // the rows after the hits (more hits, not searched)
  bool ShowWaiting = false;     // Show was pressed before the first hit came
  long Chosen = -1;             // the hit to show when the dialog ends with Show
};

FindDlg *DlgOf(HWND hwndDlg) { return static_cast<FindDlg *>(WinQueryWindowPtr(hwndDlg, 0)); }

void SetStatus(HWND hwndDlg, const std::string &Text) { WinSetDlgItemText(hwndDlg, IDT_FINDSTATUS, Text.c_str()); }

bool Checked(HWND hwndDlg, USHORT id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, id, BM_QUERYCHECK, 0, 0)) != 0;
}

std::string TypedText(HWND hwndDlg) {
  char Buf[1024] = "";
  WinQueryDlgItemText(hwndDlg, IDE_FINDTEXT, sizeof(Buf), Buf);
  return Buf;
}

// The line's characters around the hit, the hit between guillemets.
std::string MarkedText(const std::string &Line, ULONG Col, ULONG Len) {
  // Most lines are ASCII: a character is a byte, and the columns need no decoding.
  const bool Ascii = std::all_of(Line.begin(), Line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const ULONG Chars = Ascii ? static_cast<ULONG>(Line.size()) : QvTextCharCount(Line.data(), Line.size());
  ULONG From = Col > RowTextChars / 3 ? Col - RowTextChars / 3 : 0;
  ULONG To = From + RowTextChars < Chars ? From + RowTextChars : Chars;
  if (Col + Len > To) To = Col + Len;
  auto Byte = [&](ULONG c) {
    return Ascii ? std::min<ULONG>(c, static_cast<ULONG>(Line.size())) : QvTextByteOffset(Line.data(), Line.size(), c);
  };
  std::string Out = Line.substr(Byte(From), Byte(Col) - Byte(From)) + "\xC2\xBB" +
                    Line.substr(Byte(Col), Byte(Col + Len) - Byte(Col)) + "\xC2\xAB" +
                    Line.substr(Byte(Col + Len), Byte(To) - Byte(Col + Len));
  // The blanks the row would start with go, after a cut as well; the hit's own stay.
  Out.erase(0, std::min(Out.find_first_not_of(' '), Out.size()));
  return From > 0 ? "..." + Out : Out;
}

std::string RowOf(const HitList &L, const DocHit &H) {
  const DocFile &File = *L.Snap->Files[H.File];
  const DocNode &Node = File.Nodes[H.Node];
  const DocLine &Line = Node.Lines[H.Line];
  return File.Name + ":" + std::to_string(Line.FileLine) + "  " + Node.Title + ": " +
         MarkedText(LineText(Node, Line), H.Col, H.Len);
}

std::string CountText(size_t n, PCSZ One, PCSZ Many) { return std::to_string(n) + " " + (n == 1 ? One : Many); }

// The text of row k of the hit list: a hit, else one of the rows after the hits.
std::string RowAt(const FindDlg &D, ULONG k) {
  if (k >= D.Listed) return k - D.Listed < D.EndRows.size() ? D.EndRows[k - D.Listed] : std::string();
  const WindowFind &F = FindStateOf(D.pWinData);
  if (!F.Hits) return std::string();
  std::lock_guard<std::mutex> Guard(F.Hits->Lock);
  return k < F.Hits->Hits.size() ? RowOf(*F.Hits, F.Hits->Hits[k]) : std::string();
}

// The list box asks for a row only when it shows it: a list of thousands of hits costs
// the rows on the screen.
ULONG HitRowText(PVOID pUser, ULONG k, PSZ pBuffer, ULONG cbBuffer) {
  if (!cbBuffer) return 0;
  const std::string Row = RowAt(*static_cast<const FindDlg *>(pUser), k);
  const ULONG n = static_cast<ULONG>(std::min<size_t>(Row.size(), cbBuffer - 1));
  memcpy(pBuffer, Row.data(), n);
  pBuffer[n] = '\0';
  return n;
}

// The rows after the hits, once the search has ended: how many hits the list leaves out, and
// how many nodes were not searched.
std::vector<std::string> EndRowsOf(const HitList &L) {
  std::vector<std::string> Rows;
  if (L.Hits.size() > MaxHitRows)
    Rows.push_back("... " + CountText(L.Hits.size() - MaxHitRows, "more hit", "more hits") +
                   ": Next hit (F3) steps through them");
  if (L.Skipped)
    Rows.push_back(CountText(L.Skipped, "node", "nodes") + " not searched: a password or a higher level is needed");
  if (L.FilesOutside)
    Rows.push_back(CountText(L.FilesOutside, "file", "files") +
                   " not searched: outside the document's folders, until a node there has been shown");
  return Rows;
}

// Takes the hits that came since last time into the list, and says how far the job is.
void TakeNews(HWND hwndDlg, FindDlg &D) {
  WindowFind &F = FindStateOf(D.pWinData);
  TakeJobNews(F.Job.get());
  if (!F.Hits) return;
  size_t Hits = 0;
  bool Done = false, Stopped = false;
  {
    std::lock_guard<std::mutex> Guard(F.Hits->Lock);
    Hits = F.Hits->Hits.size();
    Done = F.Hits->Done;
    Stopped = F.Hits->Stopped;
    D.Listed = static_cast<ULONG>(std::min<size_t>(Hits, MaxHitRows));
    if (Done && D.EndRows.empty()) D.EndRows = EndRowsOf(*F.Hits);
  }
  const LISTITEMSOURCE Source{&HitRowText, &D};
  WinSendDlgItemMsg(hwndDlg, IDL_HITS, LM_SETVIRTUALITEMS, MPFROMLONG(D.Listed + static_cast<ULONG>(D.EndRows.size())),
                    MPFROMP(&Source));
  if (D.Listed > 0) ListSelectFirstIfNone(hwndDlg, IDL_HITS);  // the hit Enter shows looks chosen
  WinEnableControl(hwndDlg, IDB_FINDSTOP, !Done);
  const FindJob *pJob = F.Job.get();
  const std::string Files = CountText(pJob ? pJob->Progress.FilesDone.load() : 0, "file", "files");
  if (!Done)
    SetStatus(hwndDlg, "Searching: " + Files + " read, " + CountText(Hits, "hit", "hits") + " so far...");
  else if (Stopped)
    SetStatus(hwndDlg, "Stopped after " + Files + ": " + CountText(Hits, "hit", "hits") +
                           " found; the rest of the document was not searched");
  else
    SetStatus(hwndDlg, Hits == 0 ? std::string("Not found") : CountText(Hits, "hit", "hits"));
}

// Starts the search of what is typed, in place of the one before.
void Restart(HWND hwndDlg, FindDlg &D) {
  WindowFind &F = FindStateOf(D.pWinData);
  StopFindJob(F.Job);
  // A whole list is kept for a search asked alike: its unchanged files' hits are taken as found.
  if (F.Hits && ListServesRepeat(*F.Hits)) F.Finished = F.Hits;
  F.Hits.reset();
  WinSendDlgItemMsg(hwndDlg, IDL_HITS, LM_DELETEALL, 0, 0);
  D.Listed = 0;
  D.EndRows.clear();
  F.MatchCase = Checked(hwndDlg, IDC_MATCHCASE);
  F.Regex = Checked(hwndDlg, IDC_REGEX);
  const std::string Text = TypedText(hwndDlg);
  WinEnableControl(hwndDlg, IDB_FINDSTOP, FALSE);
  if (Text.empty()) {
    SetStatus(hwndDlg, "");
    return;
  }
  std::string Why;
  auto Pattern = CompileFind(Text, F.MatchCase, F.Regex, &Why);
  if (!Pattern) {
    SetStatus(hwndDlg, "Not a regular expression: " + Why);
    return;
  }
  const FindAsk Asked{Text, F.MatchCase, F.Regex};
  // The dialog's walk has just found the files of the last whole list unchanged: its hits at once.
  F.Hits = ListHeldAtOnce(F.EarlyWalk.get(), F.Finished, Asked);
  if (!F.Hits) {
    DocWalkStart Start;
    if (!DocStartOf(D.pWinData, &Start)) return;
    F.Job = StartFindJob(Start, std::move(Pattern), Asked, hwndDlg, F.Finished,
                         F.EarlyWalk ? F.EarlyWalk->List : nullptr);
    F.Hits = F.Job->List;
  }
  F.Current = -1;
  TakeNews(hwndDlg, D);
}

// Show: the selected hit, else the first; waits for it while the search is still going.
void Show(HWND hwndDlg, FindDlg &D) {
  WindowFind &F = FindStateOf(D.pWinData);
  const LONG Sel = ListSelection(hwndDlg, IDL_HITS);
  size_t Count = 0;
  bool Done = true;
  if (F.Hits) {
    std::lock_guard<std::mutex> Guard(F.Hits->Lock);
    Count = F.Hits->Hits.size();
    Done = F.Hits->Done;
  }
  const long Want = Sel >= 0 ? Sel : 0;
  if (static_cast<size_t>(Want) < Count && static_cast<ULONG>(Want) < MaxHitRows) {
    if (Sel < 0) TakeNews(hwndDlg, D);  // a hit not yet listed: listed now, its row chosen
    D.Chosen = Want;
    WinDismissDlg(hwndDlg, DID_OK);
  } else if (!Done && Sel < 0) {
    D.ShowWaiting = true;
    SetStatus(hwndDlg, "Waiting for the first hit...");
  }
}

void OnControl(HWND hwndDlg, FindDlg &D, USHORT id, USHORT code) {
  if ((id == IDE_FINDTEXT && code == EN_CHANGE) || ((id == IDC_MATCHCASE || id == IDC_REGEX) && code == BN_CLICKED))
    Restart(hwndDlg, D);
  else if (id == IDL_HITS && code == LN_ENTER)
    Show(hwndDlg, D);
}

void OnNews(HWND hwndDlg, FindDlg &D) {
  TakeNews(hwndDlg, D);
  if (!D.ShowWaiting) return;
  WindowFind &F = FindStateOf(D.pWinData);
  bool Any = false, Done = true;
  if (F.Hits) {
    std::lock_guard<std::mutex> Guard(F.Hits->Lock);
    Any = !F.Hits->Hits.empty();
    Done = F.Hits->Done;
  }
  if (Any) Show(hwndDlg, D);
  else if (Done) D.ShowWaiting = false;
}

// Show, or Stop: the search ends where it is, its hits so far stay listed, and the status says
// that the list is not the whole document's.
void OnCommand(HWND hwndDlg, FindDlg &D, USHORT id) {
  if (id == DID_OK) {
    Show(hwndDlg, D);
  } else if (id == IDB_FINDSTOP) {
    CancelFindJob(FindStateOf(D.pWinData).Job.get());
    D.ShowWaiting = false;
  }
}

MRESULT EXPENTRY FindDocDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static const FindingDlgHandlers<FindDlg> Handlers{&OnControl, &OnNews, &OnCommand, IDL_HITS};
  FindDlg *pD = DlgOf(hwndDlg);
  if (msg != WM_INITDLG) return FindingDlgMessage(hwndDlg, pD, msg, mp1, mp2, Handlers);
  pD = static_cast<FindDlg *>(PVOIDFROMMP(mp2));
  WinSetWindowPtr(hwndDlg, 0, pD);
  WindowFind &F = FindStateOf(pD->pWinData);
  WinSendDlgItemMsg(hwndDlg, IDC_MATCHCASE, BM_SETCHECK, MPFROMSHORT(F.MatchCase ? 1 : 0), 0);
  WinSendDlgItemMsg(hwndDlg, IDC_REGEX, BM_SETCHECK, MPFROMSHORT(F.Regex ? 1 : 0), 0);
  WinEnableControl(hwndDlg, IDB_FINDSTOP, FALSE);
  // Setting the text starts its search (EN_CHANGE).
  WinSetDlgItemText(hwndDlg, IDE_FINDTEXT, F.LastWord.c_str());
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDE_FINDTEXT));
  // The last word comes selected: the reader's first key replaces it, Enter shows its hits.
  WinSendDlgItemMsg(hwndDlg, IDE_FINDTEXT, EM_SETSEL, MPFROM2SHORT(0, 0xFFFF), 0);
  return MRFROMSHORT(TRUE);
}

bool SameText(PCSZ a, const std::string &b) { return a && strcasecmp(a, b.c_str()) == 0; }

// TRUE when the window shows node Node of file File.
bool Shows(const WindowData *pWinData, const DocFile &File, const DocNode &Node) {
  const NODEOBJECT *p = pWinData->pCurNodeObj;
  return p && p->DirObj && p->FileObj && File.Dir == p->DirObj->DirName && File.Name == p->FileObj->FileName &&
         SameText(p->FullNodeName, Node.Name);
}

// The link of the shown node that holds the hit, or null.
HOTSPOTSTEXT *LinkAt(const NODEOBJECT *pNodeObj, ULONG Row, ULONG Col) {
  if (!pNodeObj->hHotSpots) return nullptr;
  const ULONG Count = ListSize(pNodeObj->hHotSpots);
  for (ULONG i = 1; i <= Count; i++) {
    auto *pHS = static_cast<HOTSPOTSTEXT *>(GetElement(pNodeObj->hHotSpots, i));
    if (pHS && pHS->Row == Row + 1 && pHS->Col <= Col && Col < static_cast<ULONG>(pHS->Col) + pHS->Len) return pHS;
  }
  return nullptr;
}

void KeepInView(WindowData *pWinData, const PendingHit &H) {
  PositionWithinNode *pPWN = pWinData->pPWN;
  // A hit on the last row, partly shown, is out of view too.
  const ULONG Rows = WholeScreenRows(pWinData->cyClient, pWinData->Ch.yChar);
  if (H.Row < pPWN->CurRow || H.Row >= pPWN->CurRow + Rows) pPWN->CurRow = H.Row > Rows / 3 ? H.Row - Rows / 3 : 0;
  const ULONG Cols = pWinData->NumScreenCols ? pWinData->NumScreenCols : 1;
  if (H.Col < pPWN->CurCol || H.Col + H.Len > pPWN->CurCol + Cols) pPWN->CurCol = H.Col > 8 ? H.Col - 8 : 0;
}

// Boxes the hit in the shown node, scrolled into view, with the cursor on its link if any.
void ApplyHit(HWND hwnd, WindowData *pWinData, const PendingHit &H) {
  PositionWithinNode *pPWN = pWinData->pPWN;
  NODEOBJECT *pNodeObj = pWinData->pCurNodeObj;
  if (!pPWN || !pNodeObj || H.Row >= pNodeObj->MaxLines) return;
  if (pPWN->SearchWord)
    FixPrevHit(hwnd, pWinData, pPWN->SearchWordRow + 1, pPWN->SearchWordCol, SearchWordChars(pPWN->SearchWord));
  free(pPWN->SearchWord);
  pPWN->SearchWord = strdup(H.Text.c_str());
  pPWN->SearchWordRow = H.Row;
  pPWN->SearchWordCol = H.Col;
  KeepInView(pWinData, H);
  if (HOTSPOTSTEXT *pHS = LinkAt(pNodeObj, H.Row, H.Col)) {
    SetToHotSpot(pHS, pPWN->hHotSpotsShadow);
    pPWN->pHS = pHS;
  }
  HasBeenResized(pWinData, pNodeObj, hwnd);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Shows hit k of the window's list: at once in the shown node, else once its node arrives.
void ShowHitAt(HWND hwnd, WindowData *pWinData, long k) {
  WindowFind &F = FindStateOf(pWinData);
  if (!F.Hits) return;
  PendingHit H;
  std::string FileName, Dir;
  bool InShownNode = false;
  {
    std::lock_guard<std::mutex> Guard(F.Hits->Lock);
    if (k < 0 || static_cast<size_t>(k) >= F.Hits->Hits.size() || !F.Hits->Snap) return;
    const DocHit &Hit = F.Hits->Hits[k];
    const DocFile &File = *F.Hits->Snap->Files[Hit.File];
    const DocNode &Node = File.Nodes[Hit.Node];
    const DocLine &Line = Node.Lines[Hit.Line];
    H.NodeName = Node.Name;
    H.Row = Line.Row;
    H.Col = Hit.Col;
    H.Len = Hit.Len;
    const std::string Text = LineText(Node, Line);
    const ULONG From = QvTextByteOffset(Text.data(), Text.size(), Hit.Col);
    H.Text = Text.substr(From, QvTextByteOffset(Text.data(), Text.size(), Hit.Col + Hit.Len) - From);
    FileName = File.Name;
    Dir = File.Dir;
    InShownNode = Shows(pWinData, File, Node);
  }
  F.Current = k;
  if (InShownNode) {
    ApplyHit(hwnd, pWinData, H);
    return;
  }
  F.Pending = H;
  F.HasPending = true;
  if (!GetNode(FileName.c_str(), Dir.c_str(), H.NodeName.c_str(), hmq, hwnd)) F.HasPending = false;
}

// Where the reader is, in the order of the hits: the shown node's place in the snapshot and the
// position in it (the boxed hit, else the top of the page). FALSE when the node is not there.
bool ReaderPlace(const WindowData *pWinData, const HitList &L, DocHit *pAt, ULONG *pRow) {
  if (!L.Snap) return false;
  for (ULONG f = 0; f < L.Snap->Files.size(); f++)
    for (ULONG n = 0; n < L.Snap->Files[f]->Nodes.size(); n++)
      if (Shows(pWinData, *L.Snap->Files[f], L.Snap->Files[f]->Nodes[n])) {
        const PositionWithinNode *pPWN = pWinData->pPWN;
        const bool Boxed = pPWN && pPWN->SearchWord;
        *pAt = DocHit{f, n, 0, static_cast<ULONG>(Boxed ? pPWN->SearchWordCol : 0), 0};
        *pRow = pPWN ? (Boxed ? pPWN->SearchWordRow : pPWN->CurRow) : 0;
        return true;
      }
  return false;
}

// -1, 0 or 1 as hit H lies before, at or after the place (At, Row).
int Compare(const HitList &L, const DocHit &H, const DocHit &At, ULONG Row, bool Boxed) {
  if (H.File != At.File) return H.File < At.File ? -1 : 1;
  if (H.Node != At.Node) return H.Node < At.Node ? -1 : 1;
  const ULONG HRow = L.Snap->Files[H.File]->Nodes[H.Node].Lines[H.Line].Row;
  if (HRow != Row) return HRow < Row ? -1 : 1;
  if (!Boxed) return 1;  // a hit on the top row of the page counts as ahead of the reader
  return H.Col == At.Col ? 0 : (H.Col < At.Col ? -1 : 1);
}

long StepFrom(const WindowData *pWinData, const HitList &L, long Current, bool bNext) {
  const long Count = static_cast<long>(L.Hits.size());
  DocHit At{};
  ULONG Row = 0;
  if (!ReaderPlace(pWinData, L, &At, &Row)) return bNext ? (Current + 1) % Count : (Current > 0 ? Current - 1 : Count - 1);
  const bool Boxed = pWinData->pPWN && pWinData->pPWN->SearchWord;
  if (bNext) {
    for (long k = 0; k < Count; k++)
      if (Compare(L, L.Hits[k], At, Row, Boxed) > 0) return k;
    return 0;
  }
  for (long k = Count - 1; k >= 0; k--)
    if (Compare(L, L.Hits[k], At, Row, true) < 0) return k;
  return Count - 1;
}

// "Hit 3 of 120" for hit k of the list, saying when the list is not the whole document's.
std::string HitPlaceText(const HitList &L, long k) {
  std::string Text = "Hit " + std::to_string(k + 1) + " of " + std::to_string(L.Hits.size());
  if (!L.Done) return Text + " so far: the search goes on";
  if (L.Stopped) return Text + " found before the search was stopped: not every hit is listed";
  return Text;
}

// Starts a walk of the document as the dialog opens, so that its files are read (or found
// unchanged) while the dialog is made and the reader types: the search of the typed word then
// only matches. A walk from an earlier opening that is still going is left to go on.
void WalkEarly(WindowData *pWinData) {
  WindowFind &F = FindStateOf(pWinData);
  if (F.EarlyWalk) {
    std::lock_guard<std::mutex> Guard(F.EarlyWalk->List->Lock);
    if (!F.EarlyWalk->List->Done) return;
  }
  StopFindJob(F.EarlyWalk);
  DocWalkStart Start;
  if (DocStartOf(pWinData, &Start)) F.EarlyWalk = StartFindJob(Start, nullptr, FindAsk{}, 0);
}

}  // namespace

void FindDocCommand(HWND hwnd, WindowData *pWinData) {
  WalkEarly(pWinData);
  FindDlg D;
  D.pWinData = pWinData;
  const ULONG Result = WinDlgBox(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), FindDocDlg, 0, IDD_FINDDOC, &D);
  WindowFind &F = FindStateOf(pWinData);
  SetJobWindow(F.Job.get(), 0);  // the search goes on for Next hit; nobody is told of it
  if (F.Hits) F.LastWord = F.Hits->Word;
  if (Result == DID_OK && D.Chosen >= 0) ShowHitAt(hwnd, pWinData, D.Chosen);
}

void StepHitCommand(HWND hwnd, WindowData *pWinData, bool bNext) {
  WindowFind &F = FindStateOf(pWinData);
  long k = -1;
  std::string Where;
  if (F.Hits) {
    std::lock_guard<std::mutex> Guard(F.Hits->Lock);
    if (!F.Hits->Hits.empty()) k = StepFrom(pWinData, *F.Hits, F.Current, bNext);
    Where = HitPlaceText(*F.Hits, k);
  }
  if (k < 0) {
    FindDocCommand(hwnd, pWinData);
    return;
  }
  ShowHitAt(hwnd, pWinData, k);
  ShowStatusMessage(hwnd, Where.c_str());
}

void FindHitArrived(HWND hwnd, WindowData *pWinData) {
  WindowFind &F = FindStateOf(pWinData);
  if (!F.HasPending) return;
  F.HasPending = false;
  if (pWinData->pCurNodeObj && SameText(pWinData->pCurNodeObj->FullNodeName, F.Pending.NodeName))
    ApplyHit(hwnd, pWinData, F.Pending);
}
