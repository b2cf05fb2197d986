// bench_viewer.cpp - the viewer against the platform's floor, side by side in one run:
//   start-up of qvpm to its first node painted, against a bare Qt program painting one window;
//   a node switch by link to a 5,000-line node, against the node fetch (GetNode) alone;
//   a full repaint, against plain QPainter drawing of the same cells;
//   peak memory of qvpm, against the bare program plus 4 times the shown file's size.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/viewer/inprocess.h"
#include "platform/pm/testdriver.h"
#include "tests/support/spawn.h"
#include "viewer/resources/qvres.h"
#include "viewer/window/menuids.h"
#include "viewer/window/globals.h"
#include "viewer/window/qvpm.h"
#include "viewer/window/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int BigLines = 5000;

std::string ScratchDir() {
  const char *p = getenv("QV_BENCH_TMP");
  std::string Dir = p && *p ? p : "/tmp";
  Dir += "/viewer/";
  mkdir(Dir.c_str(), 0755);
  return Dir;
}

// A document whose first node links to a node of BigLines lines with a link on every tenth.
std::string WriteDocument(const std::string &Dir) {
  std::string Doc = ";start(Start)\r\n;title() Start\r\nGo to the ~Big node~ now.\r\n;end(Start)\r\n";
  Doc += ";start(Big node)\r\n;title() A big node\r\n";
  for (int i = 0; i < BigLines; i++) {
    Doc += "Line " + std::to_string(i) + " of the big node, with some text to fill it";
    Doc += (i % 10 == 0) ? " and a ~Start~ link.\r\n" : " and nothing else.\r\n";
  }
  Doc += ";end(Big node)\r\n";
  std::ofstream(Dir + "start.txt", std::ios::binary) << Doc;
  return Dir + "start.txt";
}

struct ChildRun {
  double Seconds = 0;    // spawn to the first paint (to the exit when none is known)
  long PeakKb = 0;
  bool Ok = false;
};

double RealNow() {
  timespec ts = {};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The real-time instant a file was last written, or 0.
double WrittenAt(const std::string &Path) {
  struct stat St = {};
  if (stat(Path.c_str(), &St) != 0)
    return 0;
  return St.st_mtim.tv_sec + St.st_mtim.tv_nsec / 1e9;
}

// The real-time instant written as text into a file, or 0.
double TimeIn(const std::string &Path) {
  double t = 0;
  if (FILE *f = fopen(Path.c_str(), "r")) {
    if (fscanf(f, "%lf", &t) != 1)
      t = 0;
    fclose(f);
  }
  return t;
}

// Runs a child; PaintedAt tells, after it ended, when it painted first (0: unknown).
template <typename PaintTime>
ChildRun RunChild(std::vector<std::string> Argv, const std::string &Script, const std::string &Dir,
                  PaintTime PaintedAt) {
  std::vector<std::string> Env = qvtest::EnvironWithout({"QV_SCRIPT", "HOME", "DPATH"});
  if (!Script.empty()) {
    std::ofstream(Dir + "script.txt") << Script;
    Env.push_back("QV_SCRIPT=" + Dir + "script.txt");
  }
  Env.push_back("HOME=" + Dir);
  Env.push_back("DPATH=" + Dir);
  Env.push_back("QT_QPA_PLATFORM=offscreen");
  qvtest::SpawnRequest Req;
  Req.Argv = std::move(Argv);
  Req.pEnv = &Env;
  ChildRun Run;
  const double Started = RealNow();
  const qvtest::SpawnResult Child = qvtest::SpawnAndWait(Req);
  if (!Child.Started)
    return Run;
  Run.Seconds = Child.Seconds;
  const double Painted = PaintedAt();
  if (Painted > Started)
    Run.Seconds = Painted - Started;
  Run.PeakKb = Child.PeakKb;
  Run.Ok = Child.Succeeded();
  return Run;
}

// Keeps the best time and the highest peak of a run in Best; false when the run failed.
bool Keep(ChildRun &Best, const ChildRun &r) {
  if (!r.Ok)
    return false;
  if (!Best.Ok || r.Seconds < Best.Seconds)
    Best.Seconds = r.Seconds;
  Best.PeakKb = std::max(Best.PeakKb, r.PeakKb);
  Best.Ok = true;
  return true;
}

// ---- in-process figures --------------------------------------------------------------------

// A window of the viewer in this process, at the size the figures are taken at.
ViewerWindow OpenWindow(const std::string &Doc) {
  ViewerWindow W = OpenViewerWindow(Doc);
  pmtest::TdResizeClient(W.hwndFrame, 632, 294);
  pmtest::TdRunUntilIdle(10000);
  return W;
}

// Handles every queued message, then paints what they left invalid.
void DispatchAndPaint(const ViewerWindow &W) {
  QMSG q = {};
  while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
    WinDispatchMsg(hab, &q);
  WinUpdateWindow(W.hwndClient);
}

// Follows the link to the big node (fetch, arrival, layout and paint) and comes back; returns
// the best time of the way there.
double NodeSwitch(ViewerWindow &W, int Rounds) {
  double Best = 1e9;
  for (int i = 0; i < Rounds; i++) {
    HOTSPOTSTEXT *pHS = W.pWinData->pPWN ? W.pWinData->pPWN->pHS : nullptr;
    if (!pHS)
      return 0;
    Clock::time_point t0 = Clock::now();
    WinPostMsg(W.hwndClient, UM_FOLLOWLINK, MPFROMP(pHS->HotSpot), 0);
    DispatchAndPaint(W);
    Best = std::min(Best, Seconds(t0, Clock::now()));
    WinPostMsg(W.hwndClient, WM_BUTTON2DBLCLK, 0, 0);
    pmtest::TdRunUntilIdle(10000);
  }
  return Best;
}

// The fetch alone: GetNode builds the node and posts it; the posted messages are taken off
// the queue unhandled and the node is released.
double FetchAlone(ViewerWindow &W, int Rounds) {
  double Best = 1e9;
  NODEOBJECT *pStart = W.pWinData->pCurNodeObj;
  for (int i = 0; i < Rounds; i++) {
    Clock::time_point t0 = Clock::now();
    NODEOBJECT *pBig = GetNode(pStart->FileObj->FileName, pStart->DirObj->DirName, "Big node", hmq, W.hwndClient);
    Best = std::min(Best, Seconds(t0, Clock::now()));
    QMSG q = {};
    while (WinPeekMsg(hab, &q, W.hwndClient, UM_NEWNODE, UM_NEWNODE, PM_REMOVE))
      ReleaseNodeObject(static_cast<NODEOBJECT *>(PVOIDFROMMP(q.mp2)));
    (void)pBig;
  }
  return Best;
}

double Repaint(ViewerWindow &W, int Rounds) {
  double Best = 1e9;
  for (int i = 0; i < Rounds; i++) {
    Clock::time_point t0 = Clock::now();
    WinInvalidateRect(W.hwndClient, nullptr, FALSE);
    WinUpdateWindow(W.hwndClient);
    Best = std::min(Best, Seconds(t0, Clock::now()));
  }
  return Best;
}

// The same cells drawn with plain QPainter calls into an image of the client's size: the
// background filled and each shown row drawn as one run of text, in the node's colours.
double PlainPainter(ViewerWindow &W, int Rounds) {
  const NODEOBJECT *pNode = W.pWinData->pCurNodeObj;
  const int yChar = W.pWinData->Ch.yChar;
  const int Rows = W.pWinData->NumScreenRows;
  const int Desc = W.pWinData->Ch.lMaxDesc;
  QImage Image(632, 294, QImage::Format_RGB32);
  QFont Font(W.pWinData->pfm ? W.pWinData->pfm->szFamilyname : "DejaVu Sans Mono");
  Font.setPixelSize(W.pWinData->pfm ? W.pWinData->pfm->lEmHeight : 14);
  double Best = 1e9;
  for (int i = 0; i < Rounds; i++) {
    Clock::time_point t0 = Clock::now();
    {
      QPainter p(&Image);
      p.setFont(Font);
      p.fillRect(Image.rect(), Qt::black);
      p.setPen(Qt::cyan);
      for (int r = 0; r < Rows && W.pWinData->pPWN->CurRow + r < pNode->MaxLines; r++) {
        const char *pLine = pNode->pLinePtrs[W.pWinData->pPWN->CurRow + r];
        if (pLine)
          p.drawText(0, (r + 1) * yChar - Desc, QString::fromUtf8(pLine));
      }
    }
    Best = std::min(Best, Seconds(t0, Clock::now()));
  }
  return Best;
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string Dir = ScratchDir();
  const std::string Doc = WriteDocument(Dir);
  struct stat St = {};
  stat(Doc.c_str(), &St);
  const double DocMb = St.st_size / 1048576.0;

  // The viewer's script writes its state once the first node is painted and the queue is idle;
  // the bare program writes the time of its first paint itself.
  const std::string Painted = Dir + "painted.txt";
  // The two programs alternate, so both see the same state of the machine; best of seven each.
  ChildRun Bare, Viewer;
  for (int i = 0; i < 7; i++) {
    if (!Keep(Bare, RunChild({BAREQT_PATH, Painted}, "", Dir, [&] { return TimeIn(Painted); })) ||
        !Keep(Viewer, RunChild({QVPM_PATH, Doc}, "state " + Painted + "\n", Dir, [&] { return WrittenAt(Painted); }))) {
      Bare.Ok = Viewer.Ok = false;
      break;
    }
  }
  if (!Bare.Ok || !Viewer.Ok) {
    printf("BENCH qvpm start to first node painted|n/a|bare Qt window|n/a|<= 1.5\n");
  } else {
    ReportFigure("qvpm start to first node painted", Viewer.Seconds, "s", "bare Qt window", Bare.Seconds, "<= 1.5");
    const double BareMb = Bare.PeakKb / 1024.0, ViewerMb = Viewer.PeakKb / 1024.0;
    const double Allowed = BareMb + 4 * DocMb;
    printf("BENCH qvpm peak memory|%.1f MB|bare Qt %.1f MB + 4 x %.2f MB file = %.1f MB|%.2f|<= 1\n", ViewerMb,
           BareMb, DocMb, Allowed, ViewerMb / Allowed);
  }

  ViewerWindow W = OpenWindow(Doc);
  if (!W.pWinData->pCurNodeObj) {
    printf("BENCH node switch by link, 5000-line node|n/a|GetNode alone|n/a|<= 1.3\n");
    return 0;
  }
  // Fetch and switch rounds alternate, so both see the same state of the machine.
  double Fetch = 1e9, Switch = 1e9;
  for (int i = 0; i < 15; i++) {
    Fetch = std::min(Fetch, FetchAlone(W, 1));
    Switch = std::min(Switch, NodeSwitch(W, 1));
  }
  ReportFigure("node switch by link, 5000-line node", Switch, "s", "GetNode alone", Fetch, "<= 1.3");

  WinPostMsg(W.hwndClient, UM_FOLLOWLINK, MPFROMP(W.pWinData->pPWN->pHS->HotSpot), 0);
  pmtest::TdRunUntilIdle(10000);
  const double Ours = Repaint(W, 30);
  const double Plain = PlainPainter(W, 30);
  ReportFigure("full repaint of a node window", Ours, "s", "plain QPainter cells", Plain, "<= 1.5");
  return 0;
}
