// viewerrun.h - runs the viewer headless on a QV_SCRIPT of steps and collects its state reports.
#pragma once

#include <string>
#include <vector>

namespace doccheck {

struct ViewerRun {
  int exitCode = -1;                             // the viewer's exit code, -1 when it failed
  std::vector<std::vector<std::string>> states;  // state lines at the start and after each step
};

// Runs `program` with `args` and a script of `steps` written into `scratch` (created anew),
// with a "state" step at the start and after every step. The settings file goes into
// `scratch`, not into the user's configuration.
ViewerRun RunViewer(const std::string &program, const std::string &scratch,
                    const std::vector<std::string> &args, const std::vector<std::string> &steps);

// Sets the environment a scripted viewer run needs: headless Qt, the settings file in
// `scratch`, no DPATH. Sanitizer settings are inherited, so a sanitizer report in the viewer
// fails the run.
void PrepareViewerEnvironment(const std::string &scratch);

// Whether `lines` hold exactly `line`.
bool HasLine(const std::vector<std::string> &lines, const std::string &line);

// The lines, one indented line each, for failure messages.
std::string ShowLines(const std::vector<std::string> &lines);

}  // namespace doccheck
