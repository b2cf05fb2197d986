// bench_printall.cpp - times Print All's tree walk over a generated document of 100,000 linked
// nodes (2,000 files of 50 nodes) and over one twice its size, against wc -l over the same
// files, and reports the walk's peak memory. Wall time and CPU time (user and system, of this
// process and of wc) are both given: on a shared machine the CPU time varies less.
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "docgen.h"
#include "linkwalk/linkrecord.h"
#include "platform/os/os.h"
#include "tests/support/spawn.h"
#include "viewer/print/printall.h"
#include "viewer/print/printwalk.h"
#include "viewer/window/inimap.h"

namespace {

using qvtest::MeasuredRun;

constexpr int Repetitions = 7;  // runs per figure; the best counts (the machine may be busy)

double Seconds(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// The CPU time this process has used, in seconds.
double CpuNow() {
  timespec Now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) / 1e9;
}

// Peak resident set of this process in kB (VmHWM).
long PeakKb() {
  std::ifstream In("/proc/self/status");
  std::string Line;
  while (std::getline(In, Line))
    if (Line.rfind("VmHWM:", 0) == 0)
      return std::atol(Line.c_str() + 6);
  return -1;
}

struct Walked {
  double Time = -1;
  double Cpu = -1;
  ULONG Count = 0;
  long OutBytes = 0;
};

Walked WalkOnce(const std::string &Dir) {
  const std::string Out = Dir + "/ALL.PRN";
  APIRET rc = 1;
  HFILE h = OpenOutPut(Out.c_str(), FILEDEST, &rc);
  std::atomic<USHORT> Quit{FALSE};
  Walked W;
  auto Start = std::chrono::steady_clock::now();
  const double CpuStart = CpuNow();
  W.Count = PrintTree(CreateLinkRecord((Dir + "/").c_str(), "F0000.TXT", "N0.0"), h, &Quit,
                      nullptr, nullptr);
  if (rc == NO_ERROR)
    DosClose(h);
  W.Time = Seconds(Start);
  W.Cpu = CpuNow() - CpuStart;
  struct stat St;
  W.OutBytes = stat(Out.c_str(), &St) == 0 ? static_cast<long>(St.st_size) : -1;
  return W;
}

struct Figures {
  Walked Walk;
  double Wc = -1;
  double BestCpu = -1;  // of the walk
  double WcCpu = -1;
};

// One round's wc -l and walk of a set, kept in F when better.
void MeasureOnce(const DocumentSet &Set, Figures &F) {
  const qvtest::SpawnResult Run = MeasuredRun(Set.Wc, Set.Dir);
  if (Run.Succeeded() && (F.Wc < 0 || Run.Seconds < F.Wc)) F.Wc = Run.Seconds;
  if (Run.Succeeded() && (F.WcCpu < 0 || Run.CpuSeconds < F.WcCpu)) F.WcCpu = Run.CpuSeconds;
  Walked W = WalkOnce(Set.Dir);
  if (F.Walk.Time < 0 || W.Time < F.Walk.Time) F.Walk = W;
  if (F.BestCpu < 0 || W.Cpu < F.BestCpu) F.BestCpu = W.Cpu;
}

}  // namespace

int main() {
  const char *pTmp = std::getenv("QV_BENCH_TMP");
  const std::string Top = pTmp ? pTmp : "/tmp";
  // The memory figure comes from the small set's first walk, before the large set is made.
  const long BeforeKb = PeakKb();
  const DocumentSet SmallSet = MakeDocumentSet(Top, "printall100k", 2000);
  Figures Small, Large;
  MeasureOnce(SmallSet, Small);
  const long SmallPeakKb = PeakKb();
  const DocumentSet LargeSet = MakeDocumentSet(Top, "printall200k", 4000);
  // Then rounds of both sets one after the other, so that every figure compared (the walk
  // against wc -l, the large set against the small) is taken under the same load.
  MeasureOnce(LargeSet, Large);
  for (int i = 1; i < Repetitions; i++) {
    MeasureOnce(SmallSet, Small);
    MeasureOnce(LargeSet, Large);
  }
  std::printf("walk of 100,000 nodes: %lu counted, %ld output bytes; of 200,000: %lu, %ld\n",
              static_cast<unsigned long>(Small.Walk.Count), Small.Walk.OutBytes,
              static_cast<unsigned long>(Large.Walk.Count), Large.Walk.OutBytes);
  if (Small.Walk.Time < 0 || Small.Wc <= 0 || Large.Wc <= 0) {
    std::printf("BENCH Print All, 100,000 nodes|n/a|wc -l|n/a|<= 4\n");
    return 0;
  }
  std::printf("BENCH Print All, 100,000 nodes, 1M lines, wall|%.3f s|wc -l %.3f s|%.2f|<= 3.5\n",
              Small.Walk.Time, Small.Wc, Small.Walk.Time / Small.Wc);
  std::printf("BENCH Print All, 200,000 nodes, 2M lines, wall|%.3f s|wc -l %.3f s|%.2f|<= 3.5\n",
              Large.Walk.Time, Large.Wc, Large.Walk.Time / Large.Wc);
  std::printf("BENCH Print All, growth for twice the document, wall|%.3f s|%.3f s at half size|%.2f|<= 2.1\n",
              Large.Walk.Time, Small.Walk.Time, Large.Walk.Time / Small.Walk.Time);
  // The walk against wc -l is a goal on the wall time, the time the reader waits: the CPU time
  // of all the walk's threads is shown beside it without one. Growth is a goal for both.
  if (Small.WcCpu > 0 && Large.WcCpu > 0 && Small.BestCpu > 0) {
    std::printf("BENCH Print All, 100,000 nodes, 1M lines, CPU|%.3f s|wc -l %.3f s|%.2f|none (all threads)\n",
                Small.BestCpu, Small.WcCpu, Small.BestCpu / Small.WcCpu);
    std::printf("BENCH Print All, 200,000 nodes, 2M lines, CPU|%.3f s|wc -l %.3f s|%.2f|none (all threads)\n",
                Large.BestCpu, Large.WcCpu, Large.BestCpu / Large.WcCpu);
    std::printf("BENCH Print All, growth for twice the document, CPU|%.3f s|%.3f s at half size|%.2f|<= 2.1\n",
                Large.BestCpu, Small.BestCpu, Large.BestCpu / Small.BestCpu);
  }
  std::printf("BENCH Print All, peak memory growth over the 100,000-node walk|%.1f MB|before %.1f MB|n/a|"
              "one node's lines plus the walk's records\n",
              (SmallPeakKb - BeforeKb) / 1024.0, BeforeKb / 1024.0);
  return 0;
}
