// bench_linereader - reads a generated 100 MB source file line by line through the line reader
// and compares the time with `wc -l` on the same file.
//
// The file is made of tagged nodes and text lines with CR LF ends, the shape of a large
// document. Both readers run once to warm the page cache, then the best of five runs counts.
// Memory: the reader holds one buffer of at most 65000 bytes and the line it hands out, which
// is printed from the reader's own record.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/filebuff.h"
#include "platform/os/os.h"
#include "tests/support/scratch.h"
#include "tests/support/spawn.h"

namespace {

constexpr std::size_t kFileBytes = 100u * 1000u * 1000u;  // the size of the generated file
constexpr int kRuns = 5;                                  // best of this many runs

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Writes nodes of a title, a few tags and text lines with links until the file has `bytes`.
void Generate(const std::string &path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::string node;
  std::size_t written = 0;
  for (unsigned n = 0; written < bytes; ++n) {
    std::string name = "Node " + std::to_string(n);
    node = ";start(" + name + ")\r\n;title() The chapter about item " + std::to_string(n) +
           "\r\n;text() fg=black bg=white\r\n";
    for (unsigned line = 0; line < 24; ++line) {
      node += "Text of line " + std::to_string(line) + " in this node, see ~Node " +
              std::to_string((n * 7 + line) % 100000) + "~ and `highlighted words` here.\r\n";
      if (line % 8 == 7) node += "\r\n";
    }
    node += ";end(" + name + ")\r\n";
    out.write(node.data(), static_cast<std::streamsize>(node.size()));
    written += node.size();
  }
}

struct ReaderRun {
  double seconds = 0;
  unsigned long lines = 0;
  ULONG buffer = 0;
  std::size_t longest = 0;
};

// One pass through the reader as every caller makes it: each line a new string, freed after
// use. With measure set, the pass also notes the longest line (not part of the timed runs).
ReaderRun ReadWithReader(const std::string &path, bool measure) {
  ReaderRun run;
  auto start = std::chrono::steady_clock::now();
  PFILEBUFFERINFO f = PrimeFileBuffer(path.c_str());
  if (f == nullptr) return run;
  run.buffer = f->BufferSize;
  while (!FBDone(f)) {
    PSZ line = GetNextLine(f, nullptr);
    if (line == nullptr) break;
    if (measure) run.longest = std::max(run.longest, std::strlen(line));
    ++run.lines;
    std::free(line);
  }
  FBClose(f);
  run.seconds = Seconds(std::chrono::steady_clock::now() - start);
  return run;
}

// Time of `wc -l path`, its output sent to /dev/null; a negative value when it cannot run.
double TimeWc(const std::string &path) { return qvtest::TimedRun({"wc", "-l", path}); }

// The process's peak resident set size as /proc/self/status gives it ("?" when unknown).
std::string PeakResident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 6));
  }
  return "?";
}

// QV_BENCH_TMP when set, else a new temporary directory (*pMade tells which, for removal).
std::string ScratchDirectory(bool *pMade) {
  *pMade = false;
  if (const char *tmp = std::getenv("QV_BENCH_TMP")) return tmp;
  std::string made = qvtest::NewTempDir("qvbench-");
  if (made.empty()) return ".";
  *pMade = true;
  made.pop_back();  // without its '/'
  return made;
}

}  // namespace

int main() {
  bool madeDir = false;
  std::string dir = ScratchDirectory(&madeDir);
  std::string path = dir + "/LINES.TXT";
  Generate(path, kFileBytes);
  std::printf("generated %s, %ju bytes\n", path.c_str(),
              static_cast<std::uintmax_t>(std::filesystem::file_size(path)));

  ReaderRun measured = ReadWithReader(path, true);  // also warms the page cache
  TimeWc(path);
  ReaderRun best;
  double wc = -1;
  for (int i = 0; i < kRuns; ++i) {
    ReaderRun run = ReadWithReader(path, false);
    if (i == 0 || run.seconds < best.seconds) best = run;
    double w = TimeWc(path);
    if (w >= 0 && (wc < 0 || w < wc)) wc = w;
  }
  std::filesystem::remove(path);
  std::error_code ignored;
  if (madeDir) std::filesystem::remove(dir, ignored);

  std::printf("reader: %lu lines, longest %zu bytes, buffer %lu bytes; process peak %s\n",
              measured.lines, measured.longest, static_cast<unsigned long>(measured.buffer),
              PeakResident().c_str());
  if (wc > 0) {
    std::printf("BENCH line reader, 100 MB file|%.3f s|wc -l %.3f s|%.2f|<= 3\n", best.seconds, wc,
                best.seconds / wc);
  } else {
    std::printf("BENCH line reader, 100 MB file|%.3f s|wc -l n/a|n/a|<= 3\n", best.seconds);
  }
  std::printf("BENCH line reader memory|%lu B buffer + %zu B line|one 65000 B buffer + the line|"
              "n/a|buffer <= 65000 B\n",
              static_cast<unsigned long>(measured.buffer) + 1, measured.longest + 1);
  return 0;
}
