// docs_viewer_test.cpp - the built viewer, started without a document, opens the bundled guide,
// and its Help command opens the reader's help, or the author's help with the edit options.
// The viewer runs headless and is driven by a QV_SCRIPT file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/docs/doccheck.h"
#include "tests/docs/runprog.h"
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

TEST(DocsViewer, StartsOnTheGuideAndHelpOpensTheReadersHelp) {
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

TEST(DocsViewer, HelpWithTheEditOptionOpensTheAuthorsHelp) {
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

void PrintTo(const StartPage &page, std::ostream *os) { *os << page.name; }

class DocsStartPages : public ::testing::TestWithParam<StartPage> {};

TEST_P(DocsStartPages, EveryLinkOpensANode) {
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
    All, DocsStartPages,
    ::testing::Values(StartPage{"guide-links", {}, {}, "Welcome to Quorvane", 10},
                      StartPage{"help-links", {}, {"key F1"}, "Quorvane Help", 10},
                      StartPage{"author-links",
                                {std::string(QV_BUILD_GUIDE_DIR) + "/guide.txt", "/ex"},
                                {"key F1"},
                                "Quorvane Help",
                                21}),
    [](const ::testing::TestParamInfo<StartPage> &info) {
      std::string name = info.param.name;
      for (char &c : name)
        if (c == '-') c = '_';
      return name;
    });

// The line of `state` that begins with `prefix`, or "" when there is none.
std::string LineStarting(const std::vector<std::string> &state, const std::string &prefix) {
  for (const std::string &line : state)
    if (line.rfind(prefix, 0) == 0) return line;
  return std::string();
}

// Steps that follow link number `n` (from 0) of the guide's first page.
std::vector<std::string> FollowFirstPageLink(int n) {
  std::vector<std::string> steps(static_cast<size_t>(n), "key Right");
  steps.push_back("key Enter");
  return steps;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The first password of the guide (plain in its password file) gives level 1: the level-1
// page opens, the level-2 page is refused; the drawer opens with its own password in capitals.
TEST(DocsGuideFeatures, PlainPasswordGivesLevelOne) {
  std::vector<std::string> steps = Join(FollowFirstPageLink(4), {
      "answer type 102 reader", "answer press 1", "key Enter",   // A page for level 1
      "key Esc", "key Right", "key Enter",                        // A page for level 2
      "key Right", "answer type 102 OPEN SESAME", "answer press 1", "key Enter"});
  doccheck::ViewerRun run = RunViewer("level-one", {}, steps);
  ASSERT_EQ(run.states.size(), steps.size() + 1);
  EXPECT_EQ(LineStarting(run.states[5], "node "), "node Passwords and levels");
  EXPECT_EQ(LineStarting(run.states[8], "node "), "node A page for level 1");
  EXPECT_EQ(LineStarting(run.states[11], "node "), "node Passwords and levels");
  EXPECT_TRUE(HasLine(run.states[11], "messagebox 1 text Not Authorized to View This"))
      << ShowLines(run.states[11]);
  EXPECT_EQ(LineStarting(run.states.back(), "node "), "node The locked drawer");
}

// The second password is stored as a hash only; typed in capitals it still gives level 2.
TEST(DocsGuideFeatures, HashedPasswordGivesLevelTwo) {
  std::vector<std::string> steps = Join(FollowFirstPageLink(4), {
      "key Right", "answer type 102 Author", "answer press 1", "key Enter"});
  doccheck::ViewerRun run = RunViewer("level-two", {}, steps);
  EXPECT_EQ(LineStarting(run.states.back(), "node "), "node A page for level 2")
      << ShowLines(run.states.back());
}

// The actions node moves the cursor two rows down when it arrives.
TEST(DocsGuideFeatures, ActionStringMovesTheCursor) {
  doccheck::ViewerRun run = RunViewer("actions", {}, FollowFirstPageLink(5));
  EXPECT_EQ(LineStarting(run.states.back(), "node "), "node Actions");
  const std::string cursor = LineStarting(run.states.back(), "cursor ");
  EXPECT_NE(cursor.find(" Third stop"), std::string::npos) << ShowLines(run.states.back());
}

// File, Last Update shows the first page's text; Sections, Table of contents opens the
// guide's contents.
TEST(DocsGuideFeatures, LastUpdateAndContents) {
  std::vector<std::string> steps = {"menu 20011", "menu 20023"};
  doccheck::ViewerRun run = RunViewer("sections", {}, steps);
  ASSERT_EQ(run.states.size(), steps.size() + 1);
  EXPECT_TRUE(HasLine(run.states[1],
                      "messagebox 1 text Guide revised for Quorvane 1.0, December 2026."))
      << ShowLines(run.states[1]);
  EXPECT_NE(LineStarting(run.states[1], "messagebox 1 caption").find("Last Update Information"),
            std::string::npos);
  EXPECT_EQ(LineStarting(run.states[2], "node "), "node Contents");
}

// Sections, Index offers the guide's generated index; its first link leads through the
// index's file tag to the node in the guide's own file.
TEST(DocsGuideFeatures, IndexDialogOpensTheGeneratedIndex) {
  std::vector<std::string> steps = {"answer press 1", "menu 20022", "key Enter"};
  doccheck::ViewerRun run = RunViewer("index-dialog", {}, steps);
  ASSERT_EQ(run.states.size(), steps.size() + 1);
  EXPECT_TRUE(HasLine(run.states[2], "dialog 1 id 400 title Quorvane/PM: Indexes"))
      << ShowLines(run.states[2]);
  EXPECT_EQ(LineStarting(run.states[2], "node "), "node Index");
  EXPECT_EQ(LineStarting(run.states[3], "node "), "node A caret link");
}

// The guide's page on searching asks the reader to search it for the word box and to press
// Alt+N: both finds land, on different places, without a message.
TEST(DocsGuideFeatures, SearchPageInstructionsWork) {
  std::vector<std::string> steps = {"key Enter", "key Right", "key Enter",  // Finding a word
                                    "answer type 202 box", "answer press 1", "menu 20061",
                                    "key Alt+N"};
  doccheck::ViewerRun run = RunViewer("search", {}, steps);
  ASSERT_EQ(run.states.size(), steps.size() + 1);
  EXPECT_EQ(LineStarting(run.states[3], "node "), "node Finding a word");
  const std::string first = LineStarting(run.states[6], "search ");
  const std::string next = LineStarting(run.states[7], "search ");
  EXPECT_NE(first.find(" box"), std::string::npos) << ShowLines(run.states[6]);
  EXPECT_NE(next.find(" box"), std::string::npos) << ShowLines(run.states[7]);
  EXPECT_NE(first, next);
  EXPECT_EQ(LineStarting(run.states[7], "messagebox"), "") << ShowLines(run.states[7]);
}

// The generated index opens at its node Index, and its first link leads through the index's
// file tag to the node in the guide's own file.
TEST(DocsGuideFeatures, GeneratedIndexLeadsToTheNodes) {
  doccheck::ViewerRun run =
      RunViewer("index", {std::string(QV_BUILD_GUIDE_DIR) + "/gindex.txt"}, {"key Enter"});
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(LineStarting(run.states[0], "node "), "node Index");
  EXPECT_EQ(LineStarting(run.states[1], "node "), "node A caret link");
  EXPECT_EQ(LineStarting(run.states[1], "file "),
            std::string("file ") + QV_BUILD_GUIDE_DIR + "/markup.txt");
}

// The sample script of the author's help runs on the guide without a complaint from the
// script runner and ends on the page it says.
TEST(DocsGuideFeatures, SampleScriptOfTheHelpRuns) {
  std::vector<std::string> text;
  ASSERT_TRUE(doccheck::ReadLines(std::string(QV_SOURCE_DIR) + "/docs/help/QVSCRIPT.TXT", &text));
  fs::path dir = fs::current_path() / "viewer-sample";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream script(dir / "check.txt");
  for (const std::string &line : text) {
    if (line.rfind("  ", 0) != 0) continue;  // the script is the indented block
    std::string step = line.substr(2);
    for (const char *verb : {"state ", "snapshot "})
      if (step.rfind(verb, 0) == 0) step = verb + (dir / step.substr(strlen(verb))).string();
    script << step << "\n";
  }
  script.close();
  doccheck::PrepareViewerEnvironment(dir.string());
  setenv("QV_SCRIPT", (dir / "check.txt").c_str(), 1);
  std::string output;
  int rc = doccheck::RunProgram({QV_QVPM, std::string(QV_BUILD_GUIDE_DIR) + "/guide.txt"},
                                &output, true);
  unsetenv("QV_SCRIPT");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(output.find("QV_SCRIPT:"), std::string::npos) << output;
  std::vector<std::string> after, end;
  ASSERT_TRUE(doccheck::ReadLines((dir / "after-link.txt").string(), &after));
  ASSERT_TRUE(doccheck::ReadLines((dir / "end.txt").string(), &end));
  EXPECT_EQ(LineStarting(after, "node "), "node Colours and profiles");
  EXPECT_EQ(LineStarting(end, "node "), "node A page for level 1") << ShowLines(end);
  EXPECT_TRUE(fs::is_regular_file(dir / "first-page.png"));
}

}  // namespace
