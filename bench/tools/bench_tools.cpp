// bench_tools.cpp - times qvindex, qvxref and qvtree on a generated document and on one twice
// its size, against wc -l over the same files, and reports how the time grows with the size.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "docgen.h"
#include "tests/support/spawn.h"

namespace {

using qvtest::TimedRun;

constexpr int Repetitions = 5;   // runs per figure; the best counts (the machine may be busy)

double Best(const std::vector<std::string> &Args, const std::string &Cwd) {
  double best = -1;
  for (int i = 0; i < Repetitions; ++i) {
    double t = TimedRun(Args, Cwd);
    if (t < 0) return -1;
    if (best < 0 || t < best) best = t;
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
  double WcTime = -1;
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
  set.WcTime = Best(wc, set.Dir);
  return set;
}

void Bench(const char *pName, const std::string &Path, const DocumentSet &Small,
           const DocumentSet &Large) {
  double small = Best({Path, Small.Files.front(), "../out.small"}, Small.Dir);
  double large = Best({Path, Large.Files.front(), "../out.large"}, Large.Dir);
  if (small <= 0 || large <= 0 || Small.WcTime <= 0 || Large.WcTime <= 0) {
    std::printf("BENCH %s, 2,000 files|n/a|wc -l|n/a|<= 4\n", pName);
    return;
  }
  std::printf("BENCH %s, 2,000 files, 1M lines|%.3f s|wc -l %.3f s|%.2f|<= 4\n", pName, small,
              Small.WcTime, small / Small.WcTime);
  std::printf("BENCH %s, 4,000 files, 2M lines|%.3f s|wc -l %.3f s|%.2f|<= 4\n", pName, large,
              Large.WcTime, large / Large.WcTime);
  std::printf("BENCH %s, growth for twice the document|%.3f s|%.3f s at half size|%.2f|<= 2.2\n",
              pName, large, small, large / small);
}

}  // namespace

int main() {
  const char *pTmp = std::getenv("QV_BENCH_TMP");
  std::string top = pTmp ? pTmp : "/tmp";
  top += "/qvtools-bench";
  mkdir(top.c_str(), 0755);
  DocumentSet small = MakeSet(top, "small", 2000);
  DocumentSet large = MakeSet(top, "large", 4000);
  std::printf("document sets in %s; wc -l %.3f s and %.3f s\n", top.c_str(), small.WcTime,
              large.WcTime);
  Bench("qvindex", Program("qvindex", QVINDEX), small, large);
  Bench("qvxref", Program("qvxref", QVXREF), small, large);
  Bench("qvtree", Program("qvtree", QVTREE), small, large);
  std::fflush(stdout);
  std::string cleanup = "rm -rf '" + top + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 0;
}
