// Opening an output: made or not, emptied, followed or left as it is, and refused while
// another writer holds it, which leaves it whole.
#include <gtest/gtest.h>

#include <string>

#include "common/outbuffer.h"
#include "platform/os/os.h"
#include "tests/support/scratch.h"

namespace {

using qvtest::ReadFile;
using qvtest::ScratchDir;

TEST(OpenOutputFile, WhereWritingBeginsInAFileThatExists) {
  struct Case {
    OutputStart Start;
    std::string After;  // the file once "new" is written
  } cases[] = {
      {OutputStart::Emptied, "new"},
      {OutputStart::AtEnd, "old textnew"},
      {OutputStart::AsItIs, "new text"},   // written over from its start
  };
  ScratchDir dir;
  for (const Case &c : cases) {
    const std::string path = dir.Write("OUT.PRN", "old text");
    HFILE h = QV_INVALID_HFILE;
    ASSERT_EQ(OpenOutputFile(path.c_str(), FALSE, c.Start, &h), 0u);
    ASSERT_EQ(OutPutStr(h, "new", 0), 0u);
    DosClose(h);
    EXPECT_EQ(ReadFile(path), c.After);
  }
}

TEST(OpenOutputFile, AMissingFileIsMadeUnlessItMustExist) {
  ScratchDir dir;
  HFILE h = 0;
  EXPECT_NE(OpenOutputFile((dir / "PORT").c_str(), TRUE, OutputStart::AsItIs, &h), 0u);
  EXPECT_EQ(h, QV_INVALID_HFILE);
  ASSERT_EQ(OpenOutputFile((dir / "NEW.PRN").c_str(), FALSE, OutputStart::Emptied, &h), 0u);
  DosClose(h);
  EXPECT_EQ(ReadFile(dir / "NEW.PRN"), "");
}

TEST(OpenOutputFile, AFileAnotherWriterHoldsIsRefusedAndKeptWhole) {
  ScratchDir dir;
  const std::string path = dir.Write("OUT.PRN", "being written");
  HFILE held = QV_INVALID_HFILE;
  ASSERT_EQ(OpenOutputFile(path.c_str(), FALSE, OutputStart::AtEnd, &held), 0u);
  HFILE second = 0;
  EXPECT_EQ(OpenOutputFile(path.c_str(), FALSE, OutputStart::Emptied, &second),
            static_cast<APIRET>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(second, QV_INVALID_HFILE);
  EXPECT_EQ(ReadFile(path), "being written");
  DosClose(held);
  // A device is never cut nor locked: it is written as it is.
  ASSERT_EQ(OpenOutputFile("/dev/null", TRUE, OutputStart::Emptied, &second), 0u);
  EXPECT_EQ(OutPutStr(second, "x", 0), 0u);
  DosClose(second);
}

}  // namespace
