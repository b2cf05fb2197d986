// docs_viewer_test.cpp - the built viewer, started without a document, opens the bundled guide,
// and its Help command opens the reader's help, or the author's help with the edit options.
// The viewer runs headless and is driven by a QV_SCRIPT file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/docs/viewerrun.h"

namespace {

namespace fs = std::filesystem;

using doccheck::HasLine;
using doccheck::ShowLines;

doccheck::ViewerRun RunViewer(const std::string &name, const std::vector<std::string> &args,
                              const std::vector<std::string> &steps) {
  return doccheck::RunViewer(QV_QVPM, (fs::current_path() / ("viewer-" + name)).string(), args,
                             steps);
}

TEST(Viewer, StartsOnTheGuideAndHelpOpensTheReadersHelp) {
  doccheck::ViewerRun run = RunViewer("reader", {}, {"key F1", "key Esc"});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.states.size(), 3u);
  EXPECT_TRUE(HasLine(run.states[0], "window 1 title Quorvane/PM - Welcome to Quorvane"))
      << ShowLines(run.states[0]);
  EXPECT_TRUE(HasLine(run.states[0], std::string("file ") + QV_BUILD_GUIDE_DIR + "/guide.txt"))
      << ShowLines(run.states[0]);
  EXPECT_TRUE(HasLine(run.states[1], "window 1 title Quorvane/PM - Quorvane Help"))
      << ShowLines(run.states[1]);
  EXPECT_TRUE(HasLine(run.states[1], "node Quorvane Help")) << ShowLines(run.states[1]);
  EXPECT_TRUE(HasLine(run.states[2], "node Welcome to Quorvane")) << ShowLines(run.states[2]);
}

TEST(Viewer, HelpWithTheEditOptionOpensTheAuthorsHelp) {
  doccheck::ViewerRun run = RunViewer("author", {std::string(QV_BUILD_GUIDE_DIR) + "/guide.txt", "/ex"},
                      {"menu 20071"});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_TRUE(HasLine(run.states[1], "window 1 title Quorvane/PM - Quorvane Help for authors"))
      << ShowLines(run.states[1]);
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
  doccheck::ViewerRun run = RunViewer("help-links", {}, steps);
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
