// Going back to a line of a reader that holds its whole file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/filebuff.h"
#include "tests/support/scratch.h"

namespace {

// Checks that a reader holding its whole file can return to a position taken earlier with
// FBLinePos, while other readers refuse. Both tests write scratch files, prime a reader, pull
// lines through Next, jump with FBGoToLinePos, then close the reader and remove the files.
std::string WriteTemp(const std::string &Bytes) { return qvtest::WriteTempFile("qvfbpos.", Bytes); }

// Frees the line after copying it; a null line becomes "<null>", so a missing line fails the
// comparison instead of building a string from null.
std::string Next(PFILEBUFFERINFO f) {
  PSZ p = GetNextLine(f, nullptr);
  std::string s = p ? p : "<null>";
  std::free(p);
  return s;
}

TEST(FileBuffPos, ComesBackToAPassedLineWithEveryKindOfLineEnd) {
  const std::string Path = WriteTemp("one\r\ntwo\nthree\rfour");
  PFILEBUFFERINFO f = PrimeFileBuffer(Path.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(FBHoldsWholeFile(f));
  EXPECT_EQ(Next(f), "one");
  // Taken before the read, so it marks the start of "two" and going back to it yields that line
  // again.
  const ULONG AtTwo = FBLinePos(f);
  EXPECT_EQ(Next(f), "two");
  EXPECT_EQ(Next(f), "three");
  EXPECT_EQ(Next(f), "four");
  const ULONG AtEnd = FBLinePos(f);
  EXPECT_TRUE(FBDone(f));
  ASSERT_TRUE(FBGoToLinePos(f, AtTwo));
  EXPECT_FALSE(FBDone(f));
  EXPECT_EQ(Next(f), "two");
  ASSERT_TRUE(FBGoToLinePos(f, 0));
  EXPECT_EQ(Next(f), "one");
  // The end position is a valid target; one past it is refused and leaves the reader at the end.
  ASSERT_TRUE(FBGoToLinePos(f, AtEnd));
  EXPECT_TRUE(FBDone(f));
  EXPECT_EQ(GetNextLine(f, nullptr), nullptr);
  EXPECT_FALSE(FBGoToLinePos(f, AtEnd + 1));
  EXPECT_TRUE(FBDone(f));
  FBClose(f);
  std::remove(Path.c_str());
}

TEST(FileBuffPos, ReadersThatDoNotHoldTheirWholeFileRefuse) {
  const std::string Big = WriteTemp(std::string(MyMaxSize + 10, 'x') + "\r\nend\r\n");
  const std::string Empty = WriteTemp("");
  PFILEBUFFERINFO f = PrimeFileBuffer(Big.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(FBHoldsWholeFile(f));
  const ULONG Pos = FBLinePos(f);
  Next(f);
  EXPECT_FALSE(FBGoToLinePos(f, Pos));
  FBClose(f);
  f = PrimeFileBuffer(Empty.c_str());
  ASSERT_NE(f, nullptr);
  // An empty file does not count as held whole, so even position 0 is refused.
  EXPECT_FALSE(FBHoldsWholeFile(f));
  EXPECT_FALSE(FBGoToLinePos(f, 0));
  FBClose(f);
  EXPECT_FALSE(FBHoldsWholeFile(nullptr));
  EXPECT_FALSE(FBGoToLinePos(nullptr, 0));
  std::remove(Big.c_str());
  std::remove(Empty.c_str());
}

}  // namespace
