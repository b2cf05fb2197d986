// The demo program under QV_SCRIPT: a dialog answered by the script, a message box recorded,
// the state file and a PNG of the window written, and the program ended by the script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing state or stderr file shows up
// as a failed search in the test.
std::string ReadAll(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets its own directory, named after process id and test name, so that tests running in
// parallel do not mix their files. Removing it first clears what an earlier process with the same
// id may have left.
class Demo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pmdemo-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs the demo with the script; returns its exit status.
  int Run(const std::string &script) {
    fs::path scriptFile = dir / "steps.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the demo starts.
    std::ofstream(scriptFile) << script;
    // QV_PMDEMO is pasted between string literals and so must itself be one. The single quotes
    // keep paths with spaces whole.
    std::string command = "QT_QPA_PLATFORM=offscreen QV_SCRIPT='" + scriptFile.string() + "' '" QV_PMDEMO "' 2>'" +
                          (dir / "stderr.txt").string() + "'";
    // The result is a wait status, not an exit code; an abnormal end becomes -1 and so differs
    // from the 0 the tests expect.
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(Demo, ScriptAnswersTheDialogAndRecordsWhatWasShown) {
  // The answers stand before the menu step, because they must be queued when its dialog opens.
  std::string script =
      "# name the reader, then look\n"
      "answer type 202 World\n"
      "answer press 1\n"
      "menu 101\n"
      "snapshot " + (dir / "demo.png").string() + "\n"
      "state " + (dir / "state.txt").string() + "\n";
  ASSERT_EQ(Run(script), 0) << ReadAll(dir / "stderr.txt");
  std::string state = ReadAll(dir / "state.txt");
  EXPECT_NE(state.find("window 1 title Demo - World\n"), std::string::npos) << state;
  EXPECT_NE(state.find("demo name World\n"), std::string::npos) << state;
  EXPECT_NE(state.find("messagebox 1 caption Demo\n"), std::string::npos) << state;
  EXPECT_NE(state.find("messagebox 1 text Hello, World\n"), std::string::npos) << state;
  EXPECT_NE(state.find("dialog 1 id 200 title Demo: Name\n"), std::string::npos) << state;
  std::string png = ReadAll(dir / "demo.png");
  ASSERT_GT(png.size(), 1000u);
  // The PNG signature has its letters in bytes 1 to 3, after one non-ASCII byte.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(Demo, AcceleratorKeysAndMenusDriveTheProgram) {
  std::string script =
      "answer press Cancel\n"
      "key Alt+N\n"
      "menu 111\n"
      "menu 9999\n"
      "state " + (dir / "state.txt").string() + "\n"
      "key Alt+X\n"
      "menu 111\n";
  ASSERT_EQ(Run(script), 0);
  std::string state = ReadAll(dir / "state.txt");
  // The newline in the searched text makes the title match to its end: "Demo - World" would not
  // pass.
  EXPECT_NE(state.find("window 1 title Demo\n"), std::string::npos) << state;   // cancelled: unchanged
  EXPECT_NE(state.find("messagebox 1 caption About\n"), std::string::npos) << state;
  EXPECT_NE(ReadAll(dir / "stderr.txt").find("menu item missing"), std::string::npos);
  // Alt+X ended the program: the step after it never ran, so one About box only.
  EXPECT_EQ(state.find("messagebox 2"), std::string::npos) << state;
}

TEST_F(Demo, BadScriptLinesAreReportedAndSkipped) {
  // Status 0 shows that none of the four lines ends the program with an error.
  ASSERT_EQ(Run("frobnicate\nclick x y\nkey NoSuchKey\nanswer choose 1\n"), 0);
  std::string err = ReadAll(dir / "stderr.txt");
  EXPECT_NE(err.find("unknown step: frobnicate"), std::string::npos) << err;
  EXPECT_NE(err.find("needs ROW COL"), std::string::npos) << err;
  EXPECT_NE(err.find("unknown key"), std::string::npos) << err;
}

}  // namespace
