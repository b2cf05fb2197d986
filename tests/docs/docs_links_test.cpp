// docs_links_test.cpp - the bundled guide and both help files are whole (every link leads to
// a node, every file is found, every node is reached), and the checker catches a document
// that is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "tests/docs/doccheck.h"

namespace {

namespace fs = std::filesystem;

const std::string kViewerDir = QV_BUILD_VIEWER_DIR;
const std::string kGuideDir = QV_BUILD_GUIDE_DIR;
const std::string kPathFile = kViewerDir + "/QVPATH.PTH";

doccheck::Tools ToolsFor(const std::string &name) {
  return {QV_QVXREF, QV_QVTREE, (fs::current_path() / ("scratch-" + name)).string()};
}

std::string Lines(const std::vector<std::string> &problems) {
  std::string text;
  for (const std::string &p : problems) text += "  " + p + "\n";
  return text;
}

struct BundledDocument {
  const char *name;   // short name, also the scratch folder
  std::string start;  // its first file in the build tree
};

void PrintTo(const BundledDocument &doc, std::ostream *os) { *os << doc.name; }

class DocsBundledDocuments : public ::testing::TestWithParam<BundledDocument> {};

TEST_P(DocsBundledDocuments, AreWhole) {
  const BundledDocument &doc = GetParam();
  ASSERT_TRUE(fs::is_regular_file(doc.start)) << doc.start << " was not built";
  doccheck::Report report = doccheck::CheckDocument(ToolsFor(doc.name), doc.start, kPathFile);
  EXPECT_TRUE(report.problems.empty()) << doc.name << ":\n" << Lines(report.problems);
}

INSTANTIATE_TEST_SUITE_P(
    All, DocsBundledDocuments,
    ::testing::Values(BundledDocument{"guide", kGuideDir + "/guide.txt"},
                      BundledDocument{"readers_help", kViewerDir + "/QVPMHELP.HLP"},
                      BundledDocument{"authors_help", kViewerDir + "/QVPMAUTH.HLP"}),
    [](const ::testing::TestParamInfo<BundledDocument> &info) { return info.param.name; });

// Every bundled file is used by a document: no help or guide file is left that nothing reaches.
TEST(DocsBundledFiles, EachIsUsedByADocument) {
  std::set<std::string> used;
  for (const auto &[name, start] :
       {std::pair<const char *, std::string>{"guide-files", kGuideDir + "/guide.txt"},
        {"reader-files", kViewerDir + "/QVPMHELP.HLP"},
        {"author-files", kViewerDir + "/QVPMAUTH.HLP"}}) {
    doccheck::Report report = doccheck::CheckDocument(ToolsFor(name), start, kPathFile);
    used.insert(report.files.begin(), report.files.end());
  }
  std::vector<fs::path> bundled;
  for (const auto &entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / "docs/guide"))
    if (entry.is_regular_file())
      bundled.push_back(kGuideDir / fs::relative(entry.path(), fs::path(QV_SOURCE_DIR) / "docs/guide"));
  for (const auto &entry : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "docs/help"))
    bundled.push_back(kViewerDir / entry.path().filename());
  for (const fs::path &file : bundled)
    EXPECT_TRUE(used.count(file.string())) << file << " is used by no document";
}

// The viewer opens both help files at the node "Quorvane Help"; it must be their first node.
TEST(DocsHelpFiles, StartAtQuorvaneHelp) {
  for (const char *name : {"QVPMHELP.HLP", "QVPMAUTH.HLP"}) {
    std::vector<std::string> lines;
    ASSERT_TRUE(doccheck::ReadLines(kViewerDir + "/" + name, &lines)) << name;
    std::string first;
    for (const std::string &line : lines)
      if (line.rfind(";start(", 0) == 0) {
        first = line;
        break;
      }
    EXPECT_EQ(first, ";start(Quorvane Help)") << name;
  }
}

// The search path file beside the built viewer leads to the help and to every guide folder.
TEST(DocsHelpFiles, BuildSearchPathFindsHelpAndGuide) {
  std::vector<std::string> entries;
  ASSERT_TRUE(doccheck::ReadLines(kPathFile, &entries));
  std::vector<std::string> expected = {kViewerDir + "/", kGuideDir + "/", kGuideDir + "/extras/"};
  EXPECT_EQ(entries, expected);
  std::ifstream in(kPathFile, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(kViewerDir + "/\r\n"), std::string::npos) << "entries end in CR LF";
}

// A small broken document, written here with CR LF line ends: the checker names each fault.
TEST(DocsChecker, ReportsEveryKindOfBreak) {
  fs::path dir = fs::current_path() / "broken-doc";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string start = (dir / "start.txt").string();
  {
    std::ofstream out(start, std::ios::binary);
    out << ";start(Top)\r\n"
           "See ~Missing node~ and ~Elsewhere~ and ^Shown^.\r\n"
           ";end(Top)\r\n"
           ";start(Elsewhere)\r\n"
           ";file() absent.txt\r\n"
           ";end(Elsewhere)\r\n"
           ";start(Shown)\r\n"
           ";show() nothere.txt\r\n"
           ";end(Shown)\r\n"
           ";start(Lonely)\r\n"
           "Nothing links here.\r\n"
           ";end(Lonely)\r\n"
           ";start(Unfinished)\r\n"
           "No end line follows.\r\n";
  }
  const std::string pathFile = (dir / "QVPATH.PTH").string();
  { std::ofstream out(pathFile, std::ios::binary); out << (dir / "sub").string() << "/\r\n"; }

  const std::string all = Lines(
      doccheck::CheckDocument(ToolsFor("broken"), start, pathFile).problems);
  for (const char *expected : {"link 'Missing node' leads to no node",
                               "file not found: absent.txt",
                               "shown file not found: nothere.txt",
                               "'Lonely': nothing leads to this node",
                               "'Unfinished': no end line",
                               "qvtree reached 'Missing node'"})
    EXPECT_NE(all.find(expected), std::string::npos) << "missing: " << expected << "\n" << all;
}

// The same document mended: a lookup file, a search path folder and a shown file all resolve.
TEST(DocsChecker, AcceptsLookupSearchPathAndShownFiles) {
  fs::path dir = fs::current_path() / "whole-doc";
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  auto write = [](const fs::path &p, const std::string &text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
  };
  write(dir / "start.txt",
        ";start(Top)\n~Elsewhere~ ~Looked up~ ~Shown~ ~Hidden;;part~\n;end(Top)\n"
        ";start(Elsewhere)\n;file() far.txt\n;end(Elsewhere)\n"
        ";start(Shown)\n;show() plain.txt\n;end(Shown)\n"
        ";start(Hidden;;part)\nText.\n;end(Hidden;;part)\n");
  write(dir / "start.pro", ";lookUpfile() start.lku\n");
  write(dir / "start.lku", ";file(Looked up) near.txt\n");
  write(dir / "near.txt", ";start(Looked up)\nFound through the lookup file.\n;end(Looked up)\n");
  write(dir / "sub" / "far.txt", ";start(Elsewhere)\nFound along the path.\n;end(Elsewhere)\n");
  write(dir / "sub" / "plain.txt", "Shown as it is, ~no link~.\n");
  const std::string pathFile = (dir / "QVPATH.PTH").string();
  write(pathFile, (dir / "sub").string() + "/\n");

  doccheck::Report report =
      doccheck::CheckDocument(ToolsFor("whole"), (dir / "start.txt").string(), pathFile);
  EXPECT_TRUE(report.problems.empty()) << Lines(report.problems);
  std::set<std::string> expected;
  for (const char *name : {"start.txt", "start.pro", "start.lku", "near.txt", "sub/far.txt",
                           "sub/plain.txt"})
    expected.insert((dir / name).string());
  EXPECT_EQ(report.files, expected);
}

}  // namespace
