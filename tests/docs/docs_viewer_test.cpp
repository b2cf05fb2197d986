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

// Every link of a start node opens a node: Enter on each in turn (Esc brings the cursor back
// to the link it left, Right moves it on) shows a new node each time and never a message box.
struct StartPage {
  const char *name;                // scratch folder
  std::vector<std::string> args;   // viewer arguments
  std::vector<std::string> open;   // steps that show the start page
  std::string node;                // the start page's node
  int links;                       // how many links it has
};

class StartPages : public ::testing::TestWithParam<StartPage> {};

TEST_P(StartPages, EveryLinkOpensANode) {
  const StartPage &page = GetParam();
  std::vector<std::string> steps = page.open;
  for (int i = 0; i < page.links; ++i) {
    steps.push_back("key Enter");
    steps.push_back("key Esc");
    steps.push_back("key Right");
  }
  doccheck::ViewerRun run = RunViewer(page.name, page.args, steps);
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.states.size(), steps.size() + 1);
  std::vector<std::string> shown;
  for (int i = 0; i < page.links; ++i) {
    const std::vector<std::string> &state = run.states[page.open.size() + 1 + 3 * i];
    for (const std::string &line : state)
      if (line.rfind("node ", 0) == 0) shown.push_back(line);
  }
  ASSERT_EQ(shown.size(), static_cast<size_t>(page.links));
  for (int i = 0; i < page.links; ++i) {
    EXPECT_NE(shown[i], "node " + page.node) << "link " << i;
    for (int k = 0; k < i; ++k) EXPECT_NE(shown[i], shown[k]) << "links " << k << " and " << i;
  }
  for (const std::string &line : run.states.back())
    EXPECT_EQ(line.rfind("messagebox", 0), std::string::npos) << line;
  EXPECT_TRUE(HasLine(run.states.back(), "node " + page.node)) << ShowLines(run.states.back());
}

INSTANTIATE_TEST_SUITE_P(
    Docs, StartPages,
    ::testing::Values(StartPage{"guide-links", {}, {}, "Welcome to Quorvane", 9},
                      StartPage{"help-links", {}, {"key F1"}, "Quorvane Help", 10}),
    [](const ::testing::TestParamInfo<StartPage> &info) {
      std::string name = info.param.name;
      for (char &c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
