// The starting file as a command line names it, and the name of its first node, as the viewer
// and the console programs both take them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "common/filebuff.h"
#include "common/startfile.h"
#include "common/startreason.h"
#include "tests/support/scratch.h"

namespace {

using qvtest::ScratchDir;

TEST(StartingFile, SplitsAPathOrTakesTheCurrentDirectory) {
  struct Case {
    const char *CmdLine;
    std::string Dir, File;
  } cases[] = {
      {"/docs/MAIN.TXT", "/docs/", "MAIN.TXT"},
      {"sub\\MAIN.TXT", "sub\\", "MAIN.TXT"},
      {"/docs/", "/docs/", ""},
  };
  for (const Case &c : cases) {
    std::string dir, file;
    SplitStartingFile(c.CmdLine, dir, file);
    EXPECT_EQ(dir, c.Dir) << c.CmdLine;
    EXPECT_EQ(file, c.File) << c.CmdLine;
  }
  char cwd[4096] = "";
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  std::string dir, file;
  SplitStartingFile("MAIN.TXT", dir, file);
  EXPECT_EQ(dir, std::string(cwd) + (std::string(cwd) == "/" ? "" : "/"));
  EXPECT_EQ(file, "MAIN.TXT");
  SplitStartingFile(nullptr, dir, file);
  EXPECT_EQ(file, "");
}

TEST(StartingFile, FirstNodeIsTheFirstStartLinesName) {
  ScratchDir dir;
  struct Case {
    std::string Text;
    PCSZ Reason;  // null: found
    std::string Name;
  } cases[] = {
      {"text\r\n;START(First) x\r\n;start(Second)\r\n", nullptr, "First"},
      {";start(No close\r\n", nullptr, "No close"},
      {";start()\n", nullptr, ""},
      {"; a comment\r\n;title() t\r\n", ReasonNoStartLine, ""},
      // 65000 x's fill the reader's buffer: the start line after them is the same line's piece
      {std::string(MyMaxSize, 'x') + ";start(Hid)\r\n;start(Real)\r\n", nullptr, "Real"},
  };
  int k = 0;
  for (const Case &c : cases) {
    const std::string path = dir.Write("F" + std::to_string(k++) + ".TXT", c.Text);
    std::string name = "unchanged";
    EXPECT_EQ(FirstNodeOf(path.c_str(), name), c.Reason) << c.Text.substr(0, 40);
    if (!c.Reason) EXPECT_EQ(name, c.Name) << c.Text.substr(0, 40);
  }
  std::string name;
  EXPECT_EQ(FirstNodeOf((dir / "NONE.TXT").c_str(), name), ReasonNoSuchFile);
}

}  // namespace
