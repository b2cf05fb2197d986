// bench_printall_qvpm.cpp - times Print All run by qvpm itself, from the command to the close of
// its output file, on the generated document sets of bench/tools (100,000 and 200,000 linked
// nodes), against wc -l over the same files.
//
// qvpm plays a script that sets a file destination, writes its state (the instant the command
// is given) and chooses Print All; the output file's last write is the instant it is closed.
// The CPU time is that of the whole run less that of a run of the same script without Print
// All (start-up, the destination, the state, the end). Runs with and without alternate, so both
// see the same state of the machine; the best of each counts. QV_BENCH_QVPM, when set, names
// another qvpm to time (an earlier build, for a before-and-after in the same minutes).
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "docgen.h"
#include "tests/support/spawn.h"

namespace {

constexpr int Repetitions = 7;  // runs of each kind per set; the best counts

std::string QvpmPath() {
  const char *p = std::getenv("QV_BENCH_QVPM");
  return p && *p ? p : QVPM_PATH;
}

// The real-time instant a file was last written, or 0 when it is missing.
double WrittenAt(const std::string &Path) {
  struct stat St = {};
  if (stat(Path.c_str(), &St) != 0)
    return 0;
  return static_cast<double>(St.st_mtim.tv_sec) + static_cast<double>(St.st_mtim.tv_nsec) / 1e9;
}

long SizeOf(const std::string &Path) {
  struct stat St = {};
  return stat(Path.c_str(), &St) == 0 ? static_cast<long>(St.st_size) : -1;
}

// The script's steps: the file destination, the state, and Print All when bPrint.
std::string Script(const std::string &Output, const std::string &State, bool bPrint) {
  std::string s = "answer check 459\nanswer type 460 " + Output + "\nanswer press 1\nmenu 20032\n";
  s += "state " + State + "\n";
  if (bPrint)
    s += "answer wait 600\nmenu 20044\n";
  return s;
}

struct QvpmRun {
  bool Ok = false;
  double Cpu = 0;   // user and system time of the whole run
  double Wall = 0;  // the state's write to the output's last write (printing runs only)
  long OutBytes = -1;
};

QvpmRun RunQvpm(const std::string &Scratch, const std::string &Start, bool bPrint) {
  const std::string Output = Scratch + "ALL.PRN", State = Scratch + "before.txt";
  std::remove(Output.c_str());
  std::remove(State.c_str());
  std::ofstream(Scratch + "script.txt") << Script(Output, State, bPrint);
  std::vector<std::string> Env = qvtest::EnvironWithout({"QV_SCRIPT", "HOME", "DPATH"});
  Env.push_back("QV_SCRIPT=" + Scratch + "script.txt");
  Env.push_back("HOME=" + Scratch);
  Env.push_back("QT_QPA_PLATFORM=offscreen");
  qvtest::SpawnRequest Req;
  Req.Argv = {QvpmPath(), Start};
  Req.pEnv = &Env;
  Req.StdOut = Scratch + "qvpm.out";
  Req.ErrToOut = true;
  const qvtest::SpawnResult Child = qvtest::SpawnAndWait(Req);
  QvpmRun Run;
  Run.Ok = Child.Succeeded() && WrittenAt(State) > 0;
  Run.Cpu = Child.CpuSeconds;
  if (bPrint) {
    Run.OutBytes = SizeOf(Output);
    Run.Wall = WrittenAt(Output) - WrittenAt(State);
    Run.Ok = Run.Ok && Run.OutBytes > 0;
  }
  return Run;
}

struct Figures {
  bool Ok = true;
  double Wall = -1, Cpu = -1;      // of the command, best of the runs
  double Wc = -1, WcCpu = -1;      // of wc -l, best of the runs
  double PrintCpu = -1, BaseCpu = -1;  // of the whole runs with and without the command
  long OutBytes = -1;
};

template <typename T>
void KeepLeast(T &Best, T Value) {
  if (Best < 0 || Value < Best)
    Best = Value;
}

// The scratch folder of the viewer's runs on a set, beside the set's own folder.
std::string ScratchOf(const DocumentSet &Set) {
  const std::string Scratch = Set.Dir + "-qvpm/";
  mkdir(Scratch.c_str(), 0755);
  return Scratch;
}

// One round on a set: wc -l, the viewer with the command and without it; the better figures
// are kept in F.
void MeasureOnce(const DocumentSet &Set, Figures &F) {
  if (!F.Ok)
    return;
  const qvtest::SpawnResult WcRun = qvtest::MeasuredRun(Set.Wc, Set.Dir);
  if (WcRun.Succeeded()) {
    KeepLeast(F.Wc, WcRun.Seconds);
    KeepLeast(F.WcCpu, WcRun.CpuSeconds);
  }
  const std::string Scratch = ScratchOf(Set), Start = Set.Dir + "/" + Set.Files.front();
  const QvpmRun Printed = RunQvpm(Scratch, Start, true);
  const QvpmRun Base = RunQvpm(Scratch, Start, false);
  F.Ok = Printed.Ok && Base.Ok;
  KeepLeast(F.Wall, Printed.Wall);
  KeepLeast(F.PrintCpu, Printed.Cpu);
  KeepLeast(F.BaseCpu, Base.Cpu);
  F.OutBytes = Printed.OutBytes;
  F.Cpu = std::max(0.0, F.PrintCpu - F.BaseCpu);
}

// Rounds of both sets one after the other, so that every figure compared (the command against
// wc -l, the large set against the small) is taken under the same load of the machine.
void MeasureBoth(const DocumentSet &SmallSet, const DocumentSet &LargeSet, Figures &Small, Figures &Large) {
  for (int i = 0; i < Repetitions; i++) {
    MeasureOnce(SmallSet, Small);
    MeasureOnce(LargeSet, Large);
  }
  Small.Ok = Small.Ok && Small.Wc > 0 && Small.WcCpu > 0;
  Large.Ok = Large.Ok && Large.Wc > 0 && Large.WcCpu > 0;
}

void Report(const char *pSet, const Figures &F) {
  if (!F.Ok) {
    std::printf("BENCH Print All in qvpm, %s, command to output closed, wall|n/a|wc -l|n/a|<= 4\n", pSet);
    return;
  }
  std::printf("Print All in qvpm, %s: %ld output bytes\n", pSet, F.OutBytes);
  std::printf("BENCH Print All in qvpm, %s, command to output closed, wall|%.3f s|wc -l %.3f s|%.2f|<= 4\n",
              pSet, F.Wall, F.Wc, F.Wall / F.Wc);
  std::printf("BENCH Print All in qvpm, %s, CPU added by the command|%.3f s|wc -l %.3f s|%.2f|none (all threads)\n",
              pSet, F.Cpu, F.WcCpu, F.Cpu / F.WcCpu);
}

}  // namespace

int main() {
  const char *pTmp = std::getenv("QV_BENCH_TMP");
  const std::string Top = pTmp && *pTmp ? pTmp : "/tmp";
  const DocumentSet SmallSet = MakeDocumentSet(Top, "qvpmprint100k", 2000);
  const DocumentSet LargeSet = MakeDocumentSet(Top, "qvpmprint200k", 4000);
  Figures Small, Large;
  MeasureBoth(SmallSet, LargeSet, Small, Large);
  Report("100,000 nodes, 1M lines", Small);
  Report("200,000 nodes, 2M lines", Large);
  if (Small.Ok && Large.Ok)
    std::printf("BENCH Print All in qvpm, growth for twice the document, wall|%.3f s|%.3f s at half size|%.2f|<= 2.1\n",
                Large.Wall, Small.Wall, Large.Wall / Small.Wall);
  return 0;
}
