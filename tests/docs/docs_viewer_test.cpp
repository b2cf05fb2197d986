// docs_viewer_test.cpp - the built viewer, started without a document, opens the bundled guide,
// and its Help command opens the reader's help, or the author's help with the edit options.
// The viewer runs headless and is driven by a QV_SCRIPT file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/docs/doccheck.h"
#include "tests/docs/runprog.h"

namespace {

namespace fs = std::filesystem;

struct ViewerRun {
  int exitCode = -1;
  std::vector<std::vector<std::string>> states;  // the lines of each "state" step, in order
};

// Runs the viewer with `args` and a script made of `steps`, with a "state" step after each.
ViewerRun RunViewer(const std::string &name, const std::vector<std::string> &args,
              const std::vector<std::string> &steps) {
  fs::path dir = fs::current_path() / ("viewer-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream script(dir / "script.txt");
  for (size_t i = 0; i <= steps.size(); ++i) {
    if (i > 0) script << steps[i - 1] << "\n";
    script << "state " << (dir / ("state" + std::to_string(i) + ".txt")).string() << "\n";
  }
  script.close();
  // The settings file goes into the scratch folder, not into the user's configuration.
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  unsetenv("DPATH");
  setenv("QV_SCRIPT", (dir / "script.txt").c_str(), 1);
  std::vector<std::string> argv = {QV_QVPM};
  argv.insert(argv.end(), args.begin(), args.end());
  ViewerRun run;
  run.exitCode = doccheck::RunProgram(argv, nullptr);
  unsetenv("QV_SCRIPT");
  for (size_t i = 0; i <= steps.size(); ++i) {
    std::vector<std::string> lines;
    doccheck::ReadLines((dir / ("state" + std::to_string(i) + ".txt")).string(), &lines);
    run.states.push_back(lines);
  }
  return run;
}

bool Has(const std::vector<std::string> &lines, const std::string &line) {
  for (const std::string &l : lines)
    if (l == line) return true;
  return false;
}

std::string Show(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &l : lines) text += "  " + l + "\n";
  return text;
}

TEST(Viewer, StartsOnTheGuideAndHelpOpensTheReadersHelp) {
  ViewerRun run = RunViewer("reader", {}, {"key F1", "key Esc"});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.states.size(), 3u);
  EXPECT_TRUE(Has(run.states[0], "window 1 title Quorvane/PM - Welcome to Quorvane"))
      << Show(run.states[0]);
  EXPECT_TRUE(Has(run.states[0], std::string("file ") + QV_BUILD_GUIDE_DIR + "/guide.txt"))
      << Show(run.states[0]);
  EXPECT_TRUE(Has(run.states[1], "window 1 title Quorvane/PM - Quorvane Help"))
      << Show(run.states[1]);
  EXPECT_TRUE(Has(run.states[1], "node Quorvane Help")) << Show(run.states[1]);
  EXPECT_TRUE(Has(run.states[2], "node Welcome to Quorvane")) << Show(run.states[2]);
}

TEST(Viewer, HelpWithTheEditOptionOpensTheAuthorsHelp) {
  ViewerRun run = RunViewer("author", {std::string(QV_BUILD_GUIDE_DIR) + "/guide.txt", "/ex"},
                      {"menu 20071"});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_TRUE(Has(run.states[1], "window 1 title Quorvane/PM - Quorvane Help for authors"))
      << Show(run.states[1]);
}

// Every link of the reader's help start node opens a node of the help: Enter on each in turn
// (the cursor comes back on the link it left) shows a new node and never a message box.
TEST(Viewer, EveryLinkOfTheReadersHelpOpens) {
  const int kLinks = 10;
  std::vector<std::string> steps = {"key F1"};
  for (int i = 0; i < kLinks; ++i) {
    steps.push_back("key Enter");
    steps.push_back("key Esc");
    steps.push_back("key Right");
  }
  ViewerRun run = RunViewer("help-links", {}, steps);
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> shown;
  for (int i = 0; i < kLinks; ++i) {
    const std::vector<std::string> &state = run.states[2 + 3 * i];  // after the Enter
    for (const std::string &line : state)
      if (line.rfind("node ", 0) == 0) shown.push_back(line);
  }
  ASSERT_EQ(shown.size(), static_cast<size_t>(kLinks));
  for (int i = 0; i < kLinks; ++i) {
    EXPECT_NE(shown[i], "node Quorvane Help") << "link " << i;
    for (int k = 0; k < i; ++k) EXPECT_NE(shown[i], shown[k]) << "links " << k << " and " << i;
  }
  for (const std::string &line : run.states.back())
    EXPECT_EQ(line.rfind("messagebox", 0), std::string::npos) << line;
}

}  // namespace
