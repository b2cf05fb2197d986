// bench_find.cpp - the document search and Go to node, side by side with plain tools:
//   the dialog's opening alone; all hits of "file" across the corpus, from the word typed in
//   the open dialog to its last hit listed, against grep -r -i -F -c over the same files (and
//   from the command on, the opening included); the first hits on screen;
//   a repeated search (the files and the first search's hits held: the walk finds the files
//   unchanged and takes their hits) against the first, each from the command (the first one
//   reads the files as its dialog opens);
//   the go-to list filtered by one more letter, against the same test over a plain array.
// Its log lines also say when the first search's parts ended: the walk the dialog starts as it
// opens (from the command), the search's own job (from the typed word), and how long the list
// then took to show its last row.
#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/chartext.h"
#include "bench/viewer/inprocess.h"
#include "platform/pm/testdriver.h"
#include "tests/support/spawn.h"
#include "viewer/features/docsearch.h"
#include "viewer/features/featids.h"
#include "viewer/features/findstate.h"
#include "viewer/features/namefilter.h"
#include "viewer/window/menuids.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// User and system time of this process, all its threads.
double CpuNow() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct SearchTimes {
  double Open = -1;      // the command to the dialog on the screen, drawn, waiting for a word
  double FirstRow = -1;  // the word typed to the first hit listed
  double LastRow = -1;   // the word typed to the status saying how many: every hit is listed
  double Whole = -1;     // the command to the last hit listed (the dialog's opening included)
  double Cpu = -1;       // CPU time from the word typed to the last row (every thread), the
                         // timer's polling included
  double WalkEnd = -1;   // the command to the end of the walk the dialog starts as it opens
  double JobEnd = -1;    // the word typed to the end of the search's own job (when it ran one)
  size_t Hits = 0;
};

// Runs Search document..., types Word once the dialog is open, and times the dialog's list:
// the opening alone, then from the typed word to the first and to the last hit listed.
SearchTimes TimeSearch(ViewerWindow &W, const std::string &Word) {
  SearchTimes T;
  FindStateOf(W.pWinData).LastWord.clear();  // the dialog opens empty and waits for typing
  pmtest::TdQueueAnswer({{pmtest::AnswerStep::Wait, 0, "", 60}});
  const Clock::time_point t0 = Clock::now();
  Clock::time_point Typed{};
  double Cpu0 = 0;
  int TicksUp = 0;
  QTimer Poll;
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    HWND hwndDlg = WinQueryActiveWindow(HWND_DESKTOP);
    if (!hwndDlg || hwndDlg == W.hwndFrame) return;
    // The dialog is open once the loop has come round twice since it was up: its first paint,
    // posted when it was shown, is done. The word is typed then.
    if (T.Open < 0 && ++TicksUp < 3) return;
    if (T.Open < 0) {
      Typed = Clock::now();
      T.Open = Seconds(t0, Typed);
      Cpu0 = CpuNow();
      WinSetDlgItemText(hwndDlg, IDE_FINDTEXT, Word.c_str());  // as typed: the search starts
      return;
    }
    const LONG Rows = SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, IDL_HITS, LM_QUERYITEMCOUNT, 0, 0));
    if (Rows > 0 && T.FirstRow < 0) T.FirstRow = Seconds(Typed, Clock::now());
    char Status[200] = "";
    WinQueryDlgItemText(hwndDlg, IDT_FINDSTATUS, sizeof(Status), Status);
    if (T.LastRow < 0 && strstr(Status, " hit") && !strstr(Status, "...")) {
      const Clock::time_point End = Clock::now();
      T.LastRow = Seconds(Typed, End);
      T.Whole = Seconds(t0, End);
      T.Cpu = CpuNow() - Cpu0;
      WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
    }
  });
  Poll.start(0);
  WinSendMsg(W.hwndClient, WM_COMMAND, MPFROMSHORT(IDM_FINDDOC), 0);
  Poll.stop();
  // The viewer's own loop comes round between two commands of a reader, and deletes the closed
  // dialog's widgets there; the command above was sent from outside that loop, so it is run here.
  pmtest::TdRunUntilIdle(10000);
  const WindowFind &F = FindStateOf(W.pWinData);
  if (F.Hits) T.Hits = F.Hits->Hits.size();
  if (F.EarlyWalk) {
    std::lock_guard<std::mutex> Guard(F.EarlyWalk->List->Lock);
    if (F.EarlyWalk->List->Done) T.WalkEnd = Seconds(t0, F.EarlyWalk->List->EndedAt);
  }
  if (F.Job && F.Hits == F.Job->List) {
    std::lock_guard<std::mutex> Guard(F.Hits->Lock);
    if (F.Hits->Done) T.JobEnd = Seconds(Typed, F.Hits->EndedAt);
  }
  return T;
}

// The parts of a search without the dialog, as log lines: the walk of the document with a new
// cache (every file read), a walk with every file held, and the matching over the snapshot;
// best of five each.
void PartFigures(ViewerWindow &W, const std::string &Word) {
  DocWalkStart Start;
  if (!DocStartOf(W.pWinData, &Start)) return;
  std::string Why;
  const auto Pattern = CompileFind(Word, false, false, &Why);
  double Walk = 1e9, Held = 1e9, Match = 1e9;
  size_t Hits = 0;
  for (int i = 0; i < 5; i++) {
    auto Cache = NewDocCache();
    Clock::time_point t0 = Clock::now();
    auto Snap = WalkDocument(*Cache, Start, nullptr, nullptr);
    Walk = std::min(Walk, Seconds(t0, Clock::now()));
    t0 = Clock::now();
    Snap = WalkDocument(*Cache, Start, nullptr, nullptr);
    Held = std::min(Held, Seconds(t0, Clock::now()));
    if (!Snap || !Pattern) return;
    Hits = 0;
    t0 = Clock::now();
    FindInSnapshot(*Snap, *Pattern, 0, false, nullptr, [&](const DocHit *pHit) { return Hits += pHit != nullptr, true; });
    Match = std::min(Match, Seconds(t0, Clock::now()));
  }
  printf("parts: walk, every file read %.4f s; walk, files held %.4f s; matching \"%s\" %.4f s (%zu hits)\n", Walk,
         Held, Word.c_str(), Match, Hits);
}

// grep's best wall time of five runs, and its best CPU time in *pCpu.
double GrepSeconds(const std::string &Corpus, const std::string &Word, double *pCpu) {
  double Best = 1e9;
  *pCpu = 1e9;
  for (int i = 0; i < 5; i++) {
    qvtest::SpawnRequest Req;
    Req.Argv = {"grep", "-r", "-i", "-F", "-c", Word, Corpus};
    Req.SearchPath = true;
    Req.StdOut = "/dev/null";
    const qvtest::SpawnResult R = qvtest::SpawnAndWait(Req);
    if (R.Started) Best = std::min(Best, R.Seconds), *pCpu = std::min(*pCpu, R.CpuSeconds);
  }
  return Best;
}

// The go-to filter going from Text to Text plus one letter, against the same words tested
// over a plain array of folded titles and names; best of Rounds each.
void FilterFigures(const DocSnapshot &Snap, const std::string &Text, const std::string &Longer) {
  const std::vector<NameEntry> Entries = NameEntriesOf(Snap);
  std::vector<std::string> Plain;
  for (const NameEntry &E : Entries) Plain.push_back(E.Folded);
  const std::vector<ULONG> Before = FilterNames(Entries, Text, nullptr);
  double Ours = 1e9, Ref = 1e9;
  size_t Count = 0, RefCount = 0;
  for (int i = 0; i < 200; i++) {
    Clock::time_point t0 = Clock::now();
    Count = FilterNames(Entries, Longer, &Before).size();
    Ours = std::min(Ours, Seconds(t0, Clock::now()));
    t0 = Clock::now();
    std::vector<size_t> Kept;
    for (size_t k = 0; k < Plain.size(); k++)
      if (Plain[k].find(Longer) != std::string::npos) Kept.push_back(k);
    RefCount = Kept.size();
    Ref = std::min(Ref, Seconds(t0, Clock::now()));
  }
  printf("go-to list: %zu nodes, \"%s\" -> \"%s\": %zu (plain array %zu)\n", Entries.size(), Text.c_str(),
         Longer.c_str(), Count, RefCount);
  ReportFigure("go-to list filtered by one more letter", Ours * 1e3, "ms", "plain array filter", Ref * 1e3, "<= 2");
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char *pCorpus = getenv("QV_BENCH_CORPUS");
  if (!pCorpus || !*pCorpus) {
    printf("BENCH document search, all hits of \"file\"|n/a|grep -r -i -F -c|n/a|<= 3\n");
    return 0;
  }
  const std::string Corpus = pCorpus;
  ViewerWindow W = OpenViewerWindow(Corpus + "/DIR.TXT");
  double GrepCpu = 0;
  const double Grep = GrepSeconds(Corpus, "file", &GrepCpu);
  const SearchTimes First = TimeSearch(W, "file");
  SearchTimes Again;
  for (int i = 0; i < 3; i++) {
    SearchTimes T = TimeSearch(W, "file");
    if (Again.Whole < 0 || T.Whole < Again.Whole) Again = T;
  }
  printf("document search: %zu hits; first search %.4f s from the typed word (first row %.4f s), %.4f s from the "
         "command (the dialog's first opening %.4f s); repeated %.4f s from the typed word, %.4f s from the command "
         "(opening %.4f s)\n",
         First.Hits, First.LastRow, First.FirstRow, First.Whole, First.Open, Again.LastRow, Again.Whole, Again.Open);
  printf("the dialog's early walk ended %.4f s after the command (the word was typed at %.4f s); the search's job "
         "ended %.4f s after the typed word, its last row was listed %.4f s after that\n",
         First.WalkEnd, First.Open, First.JobEnd, First.LastRow - First.JobEnd);
  printf("CPU time from the typed word: first search %.4f s, repeated %.4f s, grep %.4f s\n", First.Cpu, Again.Cpu,
         GrepCpu);
  ReportFigure("document search dialog, first opening in a run", First.Open * 1e3, "ms", "a later opening", Again.Open * 1e3,
               "not a goal");
  ReportFigure("document search, all hits of \"file\", typed word to last row", First.LastRow, "s", "grep -r -i -F -c",
               Grep, "<= 3");
  ReportFigure("document search, command to last row (dialog opening included)", First.Whole, "s", "grep -r -i -F -c",
               Grep, "not a goal");
  ReportFigure("document search, first hits listed after the typed word", First.FirstRow * 1e3, "ms", "goal 50 ms", 50,
               "<= 1");
  // The first search's files are read by the walk its dialog starts as it opens, so the two are
  // compared from the command on: the typed word's figures of both find the files held.
  ReportFigure("document search repeated, files and hits held, command to last row", Again.Whole, "s",
               "first search, files read, command to last row", First.Whole, "<= 0.5");
  PartFigures(W, "file");
  const WindowFind &F = FindStateOf(W.pWinData);
  if (F.Hits && F.Hits->Snap) FilterFigures(*F.Hits->Snap, "fi", "fil");
  return 0;
}
