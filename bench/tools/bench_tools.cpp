// bench_tools.cpp - times qvindex, qvxref and qvtree on a generated document and on one twice
// its size, against wc -l over the same files, and reports how the time grows with the size.
// Wall time and CPU time (user and system) are both given: on a shared machine the CPU time
// varies less.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "docgen.h"
#include "tests/support/spawn.h"

namespace {

using qvtest::MeasuredRun;

constexpr int Repetitions = 7;   // runs per figure; the best counts (the machine may be busy)

// The best wall and the best CPU time of a few runs, each -1 when a run fails; and the
// largest peak resident set seen.
struct Timing {
  double Wall = -1, Cpu = -1;
  long PeakKb = 0;
};

// Keeps the better of each figure of Run in Best; FALSE when the run failed.
bool KeepBest(Timing &Best, const qvtest::SpawnResult &Run) {
  if (!Run.Succeeded()) return false;
  if (Best.Wall < 0 || Run.Seconds < Best.Wall) Best.Wall = Run.Seconds;
  if (Best.Cpu < 0 || Run.CpuSeconds < Best.Cpu) Best.Cpu = Run.CpuSeconds;
  if (Run.PeakKb > Best.PeakKb) Best.PeakKb = Run.PeakKb;
  return true;
}

// A program and wc -l on both sets, in rounds of the four runs one after the other, so that
// every figure compared (the program against wc -l, the large set against the small) is taken
// under the same load of the machine.
struct Rounds {
  Timing Small, Large, WcSmall, WcLarge;
};

std::string Program(const char *pName, const char *pBuilt) {
  const char *pBuild = std::getenv("QV_BENCH_BUILD");
  if (pBuild != nullptr) {
    std::string path = std::string(pBuild) + "/tools/" + pName;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return path;
  }
  return pBuilt;
}

// One figure of a program against wc -l for both sets, and the growth between them; Goal is
// the ratio to wc -l, Growth the ratio between the sets.
void Report(const char *pName, const char *pKind, double Small, double Large, double WcSmall,
            double WcLarge, const char *pGoal, const char *pGrowth) {
  if (Small <= 0 || Large <= 0 || WcSmall <= 0 || WcLarge <= 0) {
    std::printf("BENCH %s, 2,000 files, %s|n/a|wc -l|n/a|%s\n", pName, pKind, pGoal);
    return;
  }
  std::printf("BENCH %s, 2,000 files, 1M lines, %s|%.3f s|wc -l %.3f s|%.2f|%s\n", pName, pKind,
              Small, WcSmall, Small / WcSmall, pGoal);
  std::printf("BENCH %s, 4,000 files, 2M lines, %s|%.3f s|wc -l %.3f s|%.2f|%s\n", pName, pKind,
              Large, WcLarge, Large / WcLarge, pGoal);
  std::printf("BENCH %s, growth for twice the document, %s|%.3f s|%.3f s at half size|%.2f|%s\n",
              pName, pKind, Large, Small, Large / Small, pGrowth);
}

// A program that reads with several threads (bThreads) has its goal against wc -l on the wall
// time, the time the reader waits: its CPU time, of all its threads, is shown beside it
// without one. Growth is a goal for both.
void Bench(const char *pName, const std::string &Path, const DocumentSet &Small,
           const DocumentSet &Large, const char *pGoal, const char *pGrowth, bool bThreads = false) {
  Rounds R;
  bool Ok = true;
  for (int i = 0; i < Repetitions && Ok; ++i)
    Ok = KeepBest(R.WcSmall, MeasuredRun(Small.Wc, Small.Dir)) &&
         KeepBest(R.Small, MeasuredRun({Path, Small.Files.front(), "../out.small"}, Small.Dir)) &&
         KeepBest(R.WcLarge, MeasuredRun(Large.Wc, Large.Dir)) &&
         KeepBest(R.Large, MeasuredRun({Path, Large.Files.front(), "../out.large"}, Large.Dir));
  if (!Ok) R = Rounds{};
  Report(pName, "wall", R.Small.Wall, R.Large.Wall, R.WcSmall.Wall, R.WcLarge.Wall, pGoal, pGrowth);
  const char *pNoGoal = "none (all threads)";
  Report(pName, "CPU", R.Small.Cpu, R.Large.Cpu, R.WcSmall.Cpu, R.WcLarge.Cpu, bThreads ? pNoGoal : pGoal,
         pGrowth);
  if (R.Small.PeakKb > 0 && R.Large.PeakKb > 0)
    std::printf("BENCH %s, peak resident, 1M / 2M lines|%.1f / %.1f MB|n/a|n/a|no higher than before\n",
                pName, R.Small.PeakKb / 1024.0, R.Large.PeakKb / 1024.0);
}

}  // namespace

int main() {
  const char *pTmp = std::getenv("QV_BENCH_TMP");
  std::string top = pTmp ? pTmp : "/tmp";
  top += "/qvtools-bench";
  mkdir(top.c_str(), 0755);
  DocumentSet small = MakeDocumentSet(top, "small", 2000);
  DocumentSet large = MakeDocumentSet(top, "large", 4000);
  std::printf("document sets in %s\n", top.c_str());
  Bench("qvindex", Program("qvindex", QVINDEX), small, large, "<= 4", "<= 2.2");
  Bench("qvxref", Program("qvxref", QVXREF), small, large, "<= 4", "<= 2.2");
  Bench("qvtree", Program("qvtree", QVTREE), small, large, "<= 3.5", "<= 2.1", true);
  std::fflush(stdout);
  std::string cleanup = "rm -rf '" + top + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 0;
}
