// The qvpm program under a script: a document's programs wait for the reader's answer, and
// "Always for this document" is kept for that starting file from one run to the next.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/viewer/window/qvpmrun.h"

namespace {

class Consent : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = qvtest::NewTempDir("qvconsent.");
    ASSERT_FALSE(Dir.empty());
    // Appends its parameters, as one line, to ran.txt beside it.
    Tool = Dir + "tool";
    qvtest::WriteFileBytes(Tool, "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/ran.txt\"\n");
    chmod(Tool.c_str(), 0755);
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(Dir);
  }
  // A document whose first node runs the tool with Word.
  void WriteDocument(const std::string &Name, const std::string &Word) {
    qvtest::WriteFileBytes(Dir + Name, ";start(First)\r\n;shell() " + Tool + " " + Word + "\r\nfirst page\r\n;end(First)\r\n");
  }
  // Runs qvpm on Args under Script; the state lines it wrote to state.txt.
  std::vector<std::string> Run(const std::string &Script, const std::vector<std::string> &Args) {
    std::filesystem::remove(Dir + "state.txt");
    EXPECT_EQ(qvrun::RunQvpm(Dir, Script + "state " + Dir + "state.txt\n", Args), 0);
    return qvrun::ReadLines(Dir + "state.txt");
  }
  std::vector<std::string> Ran() const { return qvrun::ReadLines(Dir + "ran.txt"); }
  std::string Dir, Tool;
};

const std::string Asked = "dialog 1 id 730 title Quorvane/PM: Run a Program?";

TEST_F(Consent, TheReadersAnswerDecidesWhetherTheProgramRuns) {
  WriteDocument("doc.txt", "first");
  std::vector<std::string> S = Run("answer press 2\n", {Dir + "doc.txt"});  // Don't run
  EXPECT_TRUE(qvrun::Has(S, Asked)) << qvrun::Dump(S);
  EXPECT_TRUE(qvrun::Has(S, "node First")) << qvrun::Dump(S);  // the node is shown all the same
  EXPECT_TRUE(Ran().empty());
  S = Run("", {Dir + "doc.txt"});  // no answer: closed as Esc closes it
  EXPECT_TRUE(qvrun::Has(S, Asked));
  EXPECT_TRUE(Ran().empty());
  S = Run("answer press 1\n", {Dir + "doc.txt"});  // Run: this once
  EXPECT_EQ(Ran(), (std::vector<std::string>{"first"}));
  S = Run("", {Dir + "doc.txt"});
  EXPECT_TRUE(qvrun::Has(S, Asked)) << "Run is not kept";
  EXPECT_EQ(Ran(), (std::vector<std::string>{"first"}));
}

TEST_F(Consent, AlwaysIsKeptForThatDocumentInLaterRunsOnly) {
  WriteDocument("doc.txt", "kept");
  WriteDocument("other.txt", "other");
  std::filesystem::create_directory(Dir + "link");
  std::filesystem::create_symlink(Dir + "doc.txt", Dir + "link/same.txt");
  Run("answer press 732\n", {Dir + "doc.txt"});
  EXPECT_EQ(Ran(), (std::vector<std::string>{"kept"}));
  // Later runs: the same starting file, by another name too, runs without a question ...
  for (const std::string &Name : {Dir + "doc.txt", Dir + "link/same.txt"}) {
    std::vector<std::string> S = Run("", {Name});
    EXPECT_EQ(qvrun::LineStarting(S, "dialog "), "") << Name;
  }
  EXPECT_EQ(Ran(), (std::vector<std::string>{"kept", "kept", "kept"}));
  // ... and another document in the same folder is still asked about.
  std::vector<std::string> S = Run("", {Dir + "other.txt"});
  EXPECT_TRUE(qvrun::Has(S, Asked));
  EXPECT_EQ(Ran().size(), 3u);
}

TEST_F(Consent, TheBundledGuideRunsItsProgramsWithoutAsking) {
  std::filesystem::create_directory(Dir + "bundled");
  qvtest::WriteFileBytes(Dir + "bundled/guide.txt", ";start(Guide)\r\n;shell() " + Tool + " guide\r\nthe guide\r\n;end(Guide)\r\n");
  qvtest::WriteFileBytes(Dir + "bundled.pth", Dir + "bundled/\r\n");
  // The guide of the search path, opened by its name (as start-up opens it without a document).
  std::vector<std::string> S = Run("", {Dir + "bundled/guide.txt", "/p=" + Dir + "bundled.pth"});
  EXPECT_TRUE(qvrun::Has(S, "node Guide")) << qvrun::Dump(S);
  EXPECT_EQ(qvrun::LineStarting(S, "dialog "), "");
  EXPECT_EQ(Ran(), (std::vector<std::string>{"guide"}));
  // The same text as a document of its own is asked about.
  qvtest::WriteFileBytes(Dir + "copy.txt", qvtest::ReadFile(Dir + "bundled/guide.txt"));
  S = Run("", {Dir + "copy.txt", "/p=" + Dir + "bundled.pth"});
  EXPECT_TRUE(qvrun::Has(S, Asked));
  EXPECT_EQ(Ran().size(), 1u);
}

}  // namespace
