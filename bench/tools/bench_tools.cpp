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

constexpr int Repetitions = 5;   // runs per figure; the best counts (the machine may be busy)

// The best wall and the best CPU time of a few runs, each -1 when a run fails; and the
// largest peak resident set seen.
struct Timing {
  double Wall = -1, Cpu = -1;
  long PeakKb = 0;
};

Timing Best(const std::vector<std::string> &Args, const std::string &Cwd) {
  Timing best;
  for (int i = 0; i < Repetitions; ++i) {
    const qvtest::SpawnResult run = MeasuredRun(Args, Cwd);
    if (!run.Succeeded()) return Timing{};
    if (best.Wall < 0 || run.Seconds < best.Wall) best.Wall = run.Seconds;
    if (best.Cpu < 0 || run.CpuSeconds < best.Cpu) best.Cpu = run.CpuSeconds;
    if (run.PeakKb > best.PeakKb) best.PeakKb = run.PeakKb;
  }
  return best;
}

std::string Program(const char *pName, const char *pBuilt) {
  const char *pBuild = std::getenv("QV_BENCH_BUILD");
  if (pBuild != nullptr) {
    std::string path = std::string(pBuild) + "/tools/" + pName;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return path;
  }
  return pBuilt;
}

struct DocumentSet {
  std::string Dir;
  std::vector<std::string> Files;
  Timing Wc;
};

DocumentSet MakeSet(const std::string &Top, const std::string &Name, int Files) {
  DocumentSet set;
  set.Dir = Top + "/" + Name;
  mkdir(set.Dir.c_str(), 0755);
  DocShape shape;
  shape.Files = Files;
  set.Files = GenerateDocument(set.Dir, shape);
  std::vector<std::string> wc = {"wc", "-l"};
  wc.insert(wc.end(), set.Files.begin(), set.Files.end());
  set.Wc = Best(wc, set.Dir);
  return set;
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

void Bench(const char *pName, const std::string &Path, const DocumentSet &Small,
           const DocumentSet &Large, const char *pGoal, const char *pGrowth) {
  const Timing small = Best({Path, Small.Files.front(), "../out.small"}, Small.Dir);
  const Timing large = Best({Path, Large.Files.front(), "../out.large"}, Large.Dir);
  Report(pName, "wall", small.Wall, large.Wall, Small.Wc.Wall, Large.Wc.Wall, pGoal, pGrowth);
  Report(pName, "CPU", small.Cpu, large.Cpu, Small.Wc.Cpu, Large.Wc.Cpu, pGoal, pGrowth);
  if (small.PeakKb > 0 && large.PeakKb > 0)
    std::printf("BENCH %s, peak resident, 1M / 2M lines|%.1f / %.1f MB|n/a|n/a|no higher than before\n",
                pName, small.PeakKb / 1024.0, large.PeakKb / 1024.0);
}

}  // namespace

int main() {
  const char *pTmp = std::getenv("QV_BENCH_TMP");
  std::string top = pTmp ? pTmp : "/tmp";
  top += "/qvtools-bench";
  mkdir(top.c_str(), 0755);
  DocumentSet small = MakeSet(top, "small", 2000);
  DocumentSet large = MakeSet(top, "large", 4000);
  std::printf("document sets in %s; wc -l %.3f s and %.3f s (CPU %.3f s and %.3f s)\n",
              top.c_str(), small.Wc.Wall, large.Wc.Wall, small.Wc.Cpu, large.Wc.Cpu);
  Bench("qvindex", Program("qvindex", QVINDEX), small, large, "<= 4", "<= 2.2");
  Bench("qvxref", Program("qvxref", QVXREF), small, large, "<= 4", "<= 2.2");
  Bench("qvtree", Program("qvtree", QVTREE), small, large, "<= 3.5", "<= 2.1");
  std::fflush(stdout);
  std::string cleanup = "rm -rf '" + top + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 0;
}
