// infotool.cpp - the qvinfo console program: Info manuals converted into a folder.
#include "tools/infotool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <sys/stat.h>

#include "infoconv/infocache.h"
#include "infoconv/infofind.h"
#include "infoconv/infoparse.h"

namespace {

// Converts one Info manual and then, breadth first, the installed manuals its links lead to.
// QvInfoMain prepares the output folder, finds the first manual and works through a queue of
// paths; ConvertOne handles one path and hands back the names of the manuals it refers to. A set
// of manual names keeps circular links from looping. A failed conversion sets the exit code but
// does not stop the queue.
constexpr char ProgramName[] = "qvinfo";

constexpr const char *UsageText[] = {
    "This converts Info manuals into Quorvane source files",
    "Format is",
    "QVINFO <manual or Info file or dir> <output directory>",
    "<output directory> receives one file per manual: the manual and every",
    "installed manual that its links lead into",
};

bool MakeOutputDir(std::string &Dir) {
  if (Dir.empty()) Dir = ".";
  if (Dir.back() != '/') Dir += '/';
  struct stat st;
  if (stat(Dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  // Creates only the last folder of the path, so its parent must exist. On failure errno is left
  // for the caller's message.
  return mkdir(Dir.c_str(), 0755) == 0;
}

// One manual converted; its notes are progress lines. Returns false after telling why on
// standard error.
bool ConvertOne(const std::string &InfoPath, const std::string &OutDir, std::set<std::string> &Others) {
  std::printf("Processing File: %s\n", InfoPath.c_str());
  InfoConversion result;
  InfoPrepared rc = InfoManualName(InfoPath) == "dir" ? PrepareInfoDirectory(OutDir, result)
                                                     : PrepareInfoManual(InfoPath, OutDir, result);
  for (const std::string &note : result.Notes) std::printf("  %s\n", note.c_str());
  if (rc == InfoPrepared::Failed) {
    // Flushed first so that the progress lines come out ahead of the error when both streams share
    // one destination.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: cannot convert %s: %s\n", ProgramName, InfoPath.c_str(),
                 result.Notes.empty() ? "no node could be read" : result.Notes.back().c_str());
    return false;
  }
  if (rc == InfoPrepared::UpToDate)
    std::printf("  %s: up to date\n", result.OutputPath.c_str());
  else
    std::printf("  %s: %zu nodes\n", result.OutputPath.c_str(), result.Nodes);
  // Also done for an up-to-date manual, so that the manuals it links to are still visited.
  Others.insert(result.OtherManuals.begin(), result.OtherManuals.end());
  return true;
}

}  // namespace

int QvInfoMain(int argc, char **argv) {
  if (argc < 3) {
    for (const char *pLine : UsageText) std::printf("%s\n", pLine);
    return 0;
  }
  std::string source = argv[1];
  std::string outDir = argv[2];
  if (!MakeOutputDir(outDir)) {
    std::fprintf(stderr, "%s: cannot create the output directory %s: %s\n", ProgramName, argv[2],
                 std::strerror(errno));
    return 1;
  }
  std::string first = source == "dir" ? (FindDirFiles().empty() ? "dir" : FindDirFiles().front())
                                       : FindInfoManual(source);
  if (first.empty()) {
    std::fprintf(stderr, "%s: cannot find the Info manual %s\n", ProgramName, source.c_str());
    return 1;
  }
  std::size_t slash = first.rfind('/');
  // The first manual's own folder joins the search, so manuals lying beside it can be found:
  // /a/foo.info adds /a/.
  if (slash != std::string::npos) AddInfoSearchDir(first.substr(0, slash + 1));
  std::set<std::string> done;     // manual names converted or tried
  std::deque<std::string> todo = {first};
  int exitCode = 0;
  while (!todo.empty()) {
    std::string path = todo.front();
    todo.pop_front();
    // Names are marked before conversion, so a failed manual is not retried and one queued twice
    // is converted once. If A and B link to each other, B finds A already here.
    if (!done.insert(InfoManualName(path)).second) continue;
    std::set<std::string> others;
    if (!ConvertOne(path, outDir, others)) exitCode = 1;
    for (const std::string &name : others) {
      if (done.count(name) || (name == "dir" && source != "dir")) continue;   // Up: (dir)
      std::string found = name == "dir" ? "dir" : FindInfoManual(name);
      if (found.empty()) {
        std::printf("  %s is not installed: its links lead nowhere\n", name.c_str());
        // Marked as done so that the notice appears once, however many manuals link to it; the
        // exit code stays as it was.
        done.insert(name);
      } else {
        todo.push_back(found);
      }
    }
  }
  std::fflush(stdout);
  return exitCode;
}
