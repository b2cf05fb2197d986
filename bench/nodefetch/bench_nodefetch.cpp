// bench_nodefetch - fetches the last node of a generated 50 MB source file with GetNode, once
// from its own file and once through the lookup table (the link's file does not hold it), and
// compares each time with `grep -m1 -F` finding the same start line in the same file: the
// first fetch from the file (the run's start-line indexes emptied before each run), and a later
// one (the file's index made already). Then follows chains of 2,000, 4,000 and 8,000 `;file()`
// hops within one file, each node leading to the next one down, as the window follows them.
//
// The generated files are dated a minute back, as a document is read long after it is written
// (a file written in the last seconds is indexed again at each fetch: its time could not yet
// show a change). Each measurement runs once to warm the page cache, then the best of five runs counts (three
// for the chains). The built node is posted to the thread's own queue and released after each
// run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/startcache.h"
#include "tests/support/scratch.h"
#include "tests/support/spawn.h"
#include "viewer/model/model.h"

namespace {

constexpr std::size_t kFileBytes = 50u * 1000u * 1000u;  // the size of the generated file
constexpr int kRuns = 5;                                 // best of this many runs
constexpr int kChainRuns = 5;                            // for the chains of hops
constexpr int kChainHops[] = {2000, 4000, 8000};         // the chains' lengths
constexpr char kLastNode[] = "Last node";                // the node fetched

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Nodes of a title, colours and text lines with links until the file holds `bytes`, then the
// node that is fetched.
void Generate(const std::string &path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::size_t written = 0;
  for (unsigned n = 0; written < bytes; ++n) {
    std::string name = "Node " + std::to_string(n);
    std::string node = ";start(" + name + ")\r\n;title() About item " + std::to_string(n) +
                       "\r\n;text() fg=black bg=white\r\n";
    for (unsigned line = 0; line < 20; ++line)
      node += "Line " + std::to_string(line) + " of this node, see ~Node " + std::to_string(n + line) +
              "~ and `words` here.\r\n";
    node += ";end(" + name + ")\r\n";
    out.write(node.data(), static_cast<std::streamsize>(node.size()));
    written += node.size();
  }
  out << ";start(" << kLastNode << ")\r\n;title() The end\r\nThe ~last~ text.\r\n;end(" << kLastNode << ")\r\n";
}

void Backdate(const std::string &path) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
}

void WriteText(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// A chain of Hops nodes C0, C1, ... each of which leads on to the next with a file tag, then the
// node where it ends.
void GenerateChain(const std::string &path, int hops) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < hops; ++i) {
    const std::string name = "C" + std::to_string(i);
    out << ";start(" << name << ")\r\n;title() Hop " << i << "\r\n;file(" << name << ") CHAIN.TXT C" << i + 1
        << "\r\n;end(" << name << ")\r\n";
  }
  out << ";start(C" << hops << ")\r\nThe end of the chain.\r\n;end(C" << hops << ")\r\n";
}

// Best time of `runs` calls after one warm-up; negative when a call fails.
double Best(const std::function<bool()> &run, int runs = kRuns) {
  if (!run()) return -1;
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    if (!run()) return -1;
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
  }
  return best;
}

// `grep -m1 -F needle path`, its output sent to /dev/null; false when it does not find it.
bool RunGrep(const std::string &needle, const std::string &path) {
  return qvtest::TimedRun({"grep", "-m1", "-F", needle, path}) >= 0;
}

// One fetch as the window makes it; the posted node is taken off the queue and released.
bool Fetch(HAB hab, const char *file, const std::string &dir) {
  NODEOBJECT *p = GetNode(file, dir.c_str(), kLastNode, 0, 0);
  QMSG q;
  while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
    if (q.msg != UM_NEWNODE) free(q.mp1);
  if (!p) return false;
  ReleaseNodeObject(p);
  return true;
}

// Follows the chain in CHAIN.TXT from C0 as the window does: each ;file() target the fetch
// posts is fetched with FileFunc, until a node arrives. True when it is the chain's last node
// after exactly `hops` hops.
bool FollowChain(HAB hab, const std::string &dir, int hops) {
  NODEOBJECT *p = GetNode("CHAIN.TXT", dir.c_str(), "C0", 0, 0);
  int done = 0;
  while (!p) {
    NewFile *pNext = nullptr;
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
      if (q.msg == UM_FILE)
        pNext = static_cast<NewFile *>(q.mp2);
      else if (q.msg != UM_NEWNODE)
        free(q.mp1);
    }
    if (!pNext) return false;
    ++done;
    p = FileFunc(pNext, nullptr, 0, 0);
  }
  QMSG q;
  while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
    if (q.msg != UM_NEWNODE) free(q.mp1);
  const bool whole = done == hops && std::string(p->FullNodeName) == "C" + std::to_string(hops);
  ReleaseNodeObject(p);
  return whole;
}

std::string ScratchDirectory() {
  if (const char *tmp = std::getenv("QV_BENCH_TMP")) return std::string(tmp) + "/";
  const std::string made = qvtest::NewTempDir("qvbench-");
  return made.empty() ? "./" : made;
}

void Report(const char *what, double ours, double grep) {
  if (ours < 0 || grep <= 0) {
    std::printf("BENCH %s|n/a|grep -m1 -F n/a|n/a|<= 2\n", what);
    return;
  }
  std::printf("BENCH %s|%.3f s|grep -m1 -F %.3f s|%.2f|<= 2\n", what, ours, grep, ours / grep);
}

// Each chain's time against the chain half as long: twice the hops, about twice the time.
void ReportChains(HAB hab, const std::string &dir) {
  double before = -1;
  int hopsBefore = 0;
  for (int hops : kChainHops) {
    GenerateChain(dir + "CHAIN.TXT", hops);
    Backdate(dir + "CHAIN.TXT");
    const double t = Best([&] { EmptyStartCache(); return FollowChain(hab, dir, hops); }, kChainRuns);
    const std::string what = "file-tag hops in one file, " + std::to_string(hops) + " hops";
    if (t < 0)
      std::printf("BENCH %s|n/a|n/a|n/a|linear\n", what.c_str());
    else if (before <= 0)
      std::printf("BENCH %s|%.3f s, %.1f us a hop|-|-|linear\n", what.c_str(), t, t * 1e6 / hops);
    else
      std::printf("BENCH %s|%.3f s, %.1f us a hop|%d hops %.3f s|%.2f|<= 2.2\n", what.c_str(), t, t * 1e6 / hops,
                  hopsBefore, before, t / before);
    before = t;
    hopsBefore = hops;
  }
  std::filesystem::remove(dir + "CHAIN.TXT");
}

}  // namespace

int main() {
  std::string dir = ScratchDirectory();
  std::string big = dir + "BIG.TXT";
  Generate(big, kFileBytes);
  Backdate(big);
  WriteText(dir + "SMALL.TXT", ";start(Small)\r\nA small file.\r\n;end(Small)\r\n");
  WriteText(dir + "SMALL.pro", ";lookUpfile() DOC.LKP\r\n");
  WriteText(dir + "DOC.LKP", std::string(";file(") + kLastNode + ") BIG.TXT\r\n");

  HAB hab = WinInitialize(0);
  if (!hab || !WinCreateMsgQueue(hab, 0)) {
    std::printf("BENCH node fetch, 50 MB file|n/a|grep -m1 -F n/a|n/a|<= 2\n");
    return 0;
  }
  GetProfile(dir.c_str(), "SMALL.TXT", 0);
  std::string needle = std::string(";start(") + kLastNode + ")";
  double grep = Best([&] { return RunGrep(needle, big); });
  auto first = [&](const char *file) { EmptyStartCache(); return Fetch(hab, file, dir); };
  double direct = Best([&] { return first("BIG.TXT"); });
  double lookup = Best([&] { return first("SMALL.TXT"); });
  double again = Best([&] { return Fetch(hab, "BIG.TXT", dir); });
  Report("node fetch, last node of a 50 MB file, first fetch from it", direct, grep);
  Report("node fetch through the lookup table, 50 MB file, first fetch", lookup, grep);
  Report("node fetch, last node of a 50 MB file, a later fetch", again, grep);
  std::filesystem::remove(big);
  ReportChains(hab, dir);
  return 0;
}
