// viewerrun.cpp - writes the script, runs the viewer with QV_SCRIPT set, reads the state files.
#include "tests/docs/viewerrun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/docs/doccheck.h"
#include "tests/docs/runprog.h"

namespace fs = std::filesystem;

namespace doccheck {

// Alternates state requests with steps, so states always gets steps.size() + 1 entries: two steps
// give a five-line script and three reports, and states[i] shows the viewer after step i, with
// states[0] taken before any step.
ViewerRun RunViewer(const std::string &program, const std::string &scratch,
                    const std::vector<std::string> &args, const std::vector<std::string> &steps) {
  fs::path dir = scratch;
  std::error_code ec;
  // Clears reports of an earlier run, which could otherwise be read as this run's if the viewer
  // ends early.
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  auto statePath = [&](size_t i) { return (dir / ("state" + std::to_string(i) + ".txt")).string(); };
  {
    // The enclosing block closes the stream, so the whole script is on disk before the viewer
    // starts.
    std::ofstream script(dir / "script.txt");
    for (size_t i = 0; i <= steps.size(); ++i) {
      if (i > 0) script << steps[i - 1] << "\n";
      script << "state " << statePath(i) << "\n";
    }
  }
  PrepareViewerEnvironment(dir.string());
  // Set in this process because the forked child inherits its environment; removed after the run
  // so later programs do not see it.
  setenv("QV_SCRIPT", (dir / "script.txt").c_str(), 1);
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  ViewerRun run;
  run.exitCode = RunProgram(argv, nullptr);
  unsetenv("QV_SCRIPT");
  for (size_t i = 0; i <= steps.size(); ++i) {
    std::vector<std::string> lines;
    ReadLines(statePath(i), &lines);
    run.states.push_back(lines);
  }
  return run;
}

void PrepareViewerEnvironment(const std::string &scratch) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // headless unless the caller chose otherwise
  // These settings stay in the calling process after the run, unlike QV_SCRIPT.
  setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
  setenv("XDG_STATE_HOME", (scratch + "/state").c_str(), 1);  // places and bookmarks of this run only
  unsetenv("DPATH");
}

bool HasLine(const std::vector<std::string> &lines, const std::string &line) {
  for (const std::string &l : lines)
    if (l == line) return true;
  return false;
}

std::string ShowLines(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &l : lines) text += "  " + l + "\n";
  return text;
}

}  // namespace doccheck
