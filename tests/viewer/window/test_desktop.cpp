// The qvpm program on today's desktop, under a script: start-up failures and the information
// options, the wheel, keys, colours, fonts, geometry, the status line, selection and copy.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/viewer/window/qvpmrun.h"

namespace {

using qvrun::Dump;
using qvrun::Has;
using qvrun::LineStarting;
using qvrun::ReadLines;
using qvrun::RunQvpm;

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = qvtest::NewTempDir("qvdesk.");
    ASSERT_FALSE(Dir.empty());
    qvtest::WriteFileBytes(Dir + "main.txt", qvtest::ReadFile(std::string(QV_FIXTURES) + "/viewer/e2e/main.txt"));
  }
  void TearDown() override {
    if (!HasFailure())  // a failed run keeps its files to look at
      std::filesystem::remove_all(Dir);
  }
  std::vector<std::string> State(const std::string &Name) const { return ReadLines(Dir + Name); }
  std::string Dir;
};

TEST_F(Desktop, AStartThatFailsTellsTheFileAndReasonAndExitsWithOne) {
  ASSERT_EQ(mkdir((Dir + "folder.txt").c_str(), 0700), 0);
  qvtest::WriteFileBytes(Dir + "empty.txt", "");
  qvtest::WriteFileBytes(Dir + "binary.txt", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\n\x01\x02", 16));
  struct Case {
    const char *File;
    const char *Message;
    const char *Reason;
  };
  const Case Cases[] = {
      {"missing.txt", "File Not Found", "missing.txt: no such file"},
      {"folder.txt", "File Not Found", "folder.txt: a folder, not a file"},
      {"empty.txt", ";start(...) Not Found", "empty.txt: the file is empty"},
      {"binary.txt", ";start(...) Not Found", "binary.txt: no node start line"},
  };
  for (const Case &C : Cases) {
    qvrun::Output Out;
    EXPECT_EQ(RunQvpm(Dir, "", {C.File}, &Out), 1) << C.File;
    EXPECT_NE(Out.Err.find(std::string(C.Message) + "\n" + C.Reason + "\n"), std::string::npos) << Out.Err;
  }
}

TEST_F(Desktop, HelpAndVersionPrintWithoutAWindow) {
  for (const char *Option : {"--help", "-h"}) {
    qvrun::Output Out;
    EXPECT_EQ(RunQvpm(Dir, "state never.txt\n", {Option}, &Out), 0) << Option;
    EXPECT_EQ(Out.Out.rfind("Usage: qvpm [DOCUMENT [OPTION]...]\n", 0), 0u) << Out.Out;
    for (const char *Part : {"/np", "/ex", "/p=FILE", "--version", "QVE", "DPATH", "QUORVANE.INI", "QVPATH.PTH"})
      EXPECT_NE(Out.Out.find(Part), std::string::npos) << Part;
    EXPECT_FALSE(qvtest::FileExists(Dir + "never.txt"));  // no window, no script run
  }
  qvrun::Output Out;
  EXPECT_EQ(RunQvpm(Dir, "", {"--version"}, &Out), 0);
  EXPECT_EQ(Out.Out.rfind("qvpm 1.", 0), 0u) << Out.Out;
  EXPECT_NE(Out.Out.find("(built "), std::string::npos) << Out.Out;
}

}  // namespace
