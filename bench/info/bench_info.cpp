// bench_info - converting the machine's Info manuals:
//   every installed manual converted by qvinfo, against zcat of the same files into wc -l;
//   qvpm --info coreutils to its first painted node, the first time (conversion included) and
//   from the cache, against info --subnodes -o /dev/null coreutils.
// A figure is n/a when the machine has no manuals, no coreutils manual or no info program.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "infoconv/infofind.h"
#include "tests/support/scratch.h"
#include "tests/support/spawn.h"

namespace {

constexpr int Rounds = 5;   // best of

double RealNow() {
  timespec ts = {};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

double WrittenAt(const std::string &Path) {
  struct stat st = {};
  return stat(Path.c_str(), &st) == 0 ? st.st_mtim.tv_sec + st.st_mtim.tv_nsec / 1e9 : 0;
}

// Seconds of one run of Argv with Env, or -1 when it failed.
double Timed(const std::vector<std::string> &Argv, const std::vector<std::string> &Env) {
  qvtest::SpawnRequest req;
  req.Argv = Argv;
  req.pEnv = &Env;
  req.SearchPath = true;
  req.StdOut = "/dev/null";
  req.StdErr = "/dev/null";
  qvtest::SpawnResult r = qvtest::SpawnAndWait(req);
  return r.Succeeded() ? r.Seconds : -1;
}

void Report(const char *pName, double Ours, const std::string &RefName, double Ref, const char *pGoal) {
  if (Ours < 0 || Ref <= 0)
    std::printf("BENCH %s|n/a|%s|n/a|%s\n", pName, RefName.c_str(), pGoal);
  else
    std::printf("BENCH %s|%.3f s|%s %.3f s|%.2f|%s\n", pName, Ours, RefName.c_str(), Ref, Ours / Ref, pGoal);
}

double Best(double a, double b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

bool HasProgram(const char *pName) {
  return Timed({"sh", "-c", std::string("command -v ") + pName}, qvtest::EnvironWithout({})) >= 0;
}

}  // namespace

int main() {
  const char *pTmp = std::getenv("QV_BENCH_TMP");
  std::string tmp = pTmp ? pTmp : qvtest::NewTempDir("qvbench-info-");
  if (!tmp.empty() && tmp.back() != '/') tmp += '/';
  std::vector<std::string> env = qvtest::EnvironWithout({"INFOPATH", "XDG_CACHE_HOME", "QV_SCRIPT", "HOME", "DPATH"});
  env.push_back("INFOPATH=/usr/share/info");
  env.push_back("HOME=" + tmp);
  env.push_back("DPATH=" + tmp);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  setenv("INFOPATH", "/usr/share/info", 1);

  // Every installed manual: the files zcat reads are the ones qvinfo reads.
  std::vector<std::string> files;
  for (const auto &entry : std::filesystem::directory_iterator("/usr/share/info"))
    if (entry.path().extension() == ".gz") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  double ours = -1, zcat = -1;
  if (!InstalledManuals().empty() && !files.empty()) {
    std::string pipeline = "zcat";
    for (const std::string &f : files) pipeline += " '" + f + "'";
    pipeline += " | wc -l";
    for (int i = 0; i < Rounds; ++i) {
      std::filesystem::remove_all(tmp + "all");
      zcat = Best(zcat, Timed({"sh", "-c", pipeline}, env));
      ours = Best(ours, Timed({QVINFO_PATH, "dir", tmp + "all"}, env));
    }
    std::printf("%zu Info files, %zu manuals\n", files.size(), InstalledManuals().size());
  }
  Report("qvinfo dir: every installed manual converted", ours, "zcat | wc -l", zcat, "<= 3");

#ifdef QVPM_PATH
  double info = -1, first = -1, cached = -1, floor = -1;
  if (!FindInfoManual("coreutils").empty() && HasProgram("info")) {
    std::string painted = tmp + "painted.txt";
    std::FILE *pScript = std::fopen((tmp + "script.txt").c_str(), "w");
    if (pScript) {
      std::fprintf(pScript, "state %s\n", painted.c_str());
      std::fclose(pScript);
    }
    std::vector<std::string> viewerEnv = env;
    viewerEnv.push_back("XDG_CACHE_HOME=" + tmp + "cache");
    viewerEnv.push_back("QV_SCRIPT=" + tmp + "script.txt");
    // To its first paint: the script writes its state once the first node is painted.
    auto toPaint = [&] {
      std::filesystem::remove(painted);
      double start = RealNow();
      if (Timed({QVPM_PATH, "--info", "coreutils"}, viewerEnv) < 0) return -1.0;
      double at = WrittenAt(painted);
      return at > start ? at - start : -1.0;
    };
    // The viewer's own start, on a document of one node: what the cached start cannot beat.
    std::FILE *pDoc = std::fopen((tmp + "one.txt").c_str(), "w");
    if (pDoc) {
      std::fputs(";start(One)\r\nOne node.\r\n;end(One)\r\n", pDoc);
      std::fclose(pDoc);
    }
    auto floorToPaint = [&] {
      std::filesystem::remove(painted);
      double start = RealNow();
      if (Timed({QVPM_PATH, tmp + "one.txt"}, viewerEnv) < 0) return -1.0;
      double at = WrittenAt(painted);
      return at > start ? at - start : -1.0;
    };
    for (int i = 0; i < Rounds; ++i) {
      info = Best(info, Timed({"info", "--subnodes", "-o", "/dev/null", "coreutils"}, env));
      std::filesystem::remove_all(tmp + "cache");
      first = Best(first, toPaint());
      cached = Best(cached, toPaint());
      floor = Best(floor, floorToPaint());
    }
  }
  Report("qvpm --info coreutils, first time, to its first paint", first, "info --subnodes", info, "<= 2");
  Report("qvpm --info coreutils, from the cache, to its first paint", cached, "info --subnodes", info, "<= 1");
  Report("qvpm on a one-node document, to its first paint (the viewer's floor)", floor, "info --subnodes", info,
         "for comparison");
#endif
  return 0;
}
