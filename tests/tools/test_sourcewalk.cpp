// The source walk's tables, queue and node scan, run in-process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "listhndl/listhndl.h"
#include "runner.h"
#include "tools/sourcewalk.h"

using namespace qvtest;

namespace {

// What the node scan reported.
struct Seen {
  std::vector<std::string> Text;    // "node: line"
  std::vector<std::string> Ended;   // "node" or "node*" when its marker was seen
};

// Gets the fixture's seen back through pContext, which SetUp hands over as the last field of
// WALKPROGRAM. The line and file numbers go unused, so the tests compare node names and text only.
void OnText(void *pContext, PCSZ pLine, ULONG, PCSZ pNode, USHORT, USHORT) {
  static_cast<Seen *>(pContext)->Text.push_back(std::string(pNode) + ": " + pLine);
}

// bMarker tells whether the node held the program's marker line, so a node Proc with it is
// recorded as "Proc*" and one without it as "NotProc".
void OnEnd(void *pContext, PCSZ pNode, USHORT, USHORT, BOOL bMarker) {
  static_cast<Seen *>(pContext)->Ended.push_back(std::string(pNode) + (bMarker ? "*" : ""));
}

// The lines as a file reads them.
SOURCETEXT *LinesOf(std::initializer_list<std::string> Lines) {
  // dir lives only until the return, while the caller goes on using the text, so the whole file
  // has to be read by then. The caller owns the result and releases it with FreeSourceText.
  ScratchDir dir;
  dir.Write("F.TXT", CrLf(Lines));
  return ReadSourceText((dir / "F.TXT").c_str(), TRUE);
}

// Each test gets a walk of its own, with empty tables apart from the one directory SetUp adds, so
// numbering starts afresh and the expected numbers hold in whatever order the tests run.
class SourceWalk : public testing::Test {
 protected:
  void SetUp() override {
    // The marker is matched as a whole line without regard to case: ";PROCNODE()" counts,
    // ";ProcNode(Other)" does not.
    WALKPROGRAM program{";ProcNode()", OnText, OnEnd, &seen};
    pWalk = CreateWalk(&program);
    ASSERT_NE(pWalk, nullptr);
    dir = AddDirToList(pWalk, "/docs/");
  }
  void TearDown() override { DeleteWalk(pWalk); }

  // Scans Lines as file 1 and returns the console output.
  std::string Scan(SOURCETEXT *pLines) {
    // Can only be an EXPECT, since ASSERT macros return without a value and Scan returns a string.
    EXPECT_NE(pLines, nullptr);
    testing::internal::CaptureStdout();
    ProcessFile(pWalk, pLines, dir, 1);
    // Has to come before the capture is read, or output still held back would be missing from the
    // result.
    ConsoleFlush();
    std::string out = testing::internal::GetCapturedStdout();
    // Scan takes over pLines, so a caller can pass LinesOf(...) directly and must not use the
    // lines afterwards.
    FreeSourceText(pLines);
    return out;
  }

  Seen seen;
  WALKSTATE *pWalk = nullptr;
  USHORT dir = 0;
};

}  // namespace

TEST_F(SourceWalk, NamesAreNumberedOnceWithoutRegardToCase) {
  // Numbers start at 1, which leaves 0 free to mean "not in the table" for the lookup of NEW.TXT
  // below.
  EXPECT_EQ(AddFileToList(pWalk, "MAIN.TXT"), 1);
  EXPECT_EQ(AddFileToList(pWalk, "other.txt"), 2);
  EXPECT_EQ(AddFileToList(pWalk, "main.txt"), 1);
  EXPECT_EQ(RetrieveFileNameNum(pWalk, "OTHER.TXT"), 2);
  EXPECT_EQ(RetrieveFileNameNum(pWalk, "NEW.TXT"), 0);
  // The spelling of the first call stays, although "main.txt" was added later under the same
  // number.
  EXPECT_STREQ(LookUpFileName(pWalk, 1), "MAIN.TXT");
  EXPECT_EQ(LookUpFileName(pWalk, 3), nullptr);
  EXPECT_EQ(LookUpFileName(pWalk, 0), nullptr);
  // A directory is its text: written another way, it is another directory.
  EXPECT_EQ(AddDirToList(pWalk, "/DOCS/"), dir);
  EXPECT_NE(AddDirToList(pWalk, "/docs"), dir);
  // Three adds gave two entries, and looking up NEW.TXT added none.
  EXPECT_EQ(ListSize(pWalk->FileList), 2u);
}

TEST_F(SourceWalk, QueueHoldsAPairOnceAndVisitsAreRemembered) {
  // The queue works on the pair of numbers alone: no file has been named yet when 1 and 2 are
  // queued.
  AddToToBeProcessedList(pWalk, 1, dir);
  AddToToBeProcessedList(pWalk, 1, dir);
  AddToToBeProcessedList(pWalk, 2, dir);
  EXPECT_EQ(ListSize(pWalk->ToBeProcessedList), 2u);

  AddFileToList(pWalk, "A.TXT");
  // 9 is neither the file number 1 nor the 0 expected below, so the checks on f pass only if the
  // call writes it.
  USHORT d = 9, f = 9;
  EXPECT_EQ(AddToProcessedList(pWalk, "a.txt", "/found/", &d, &f), 0);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(d, RetrieveDirNameNum(pWalk, "/found/"));
  EXPECT_TRUE(ScanProcessedList(pWalk, f, d));
  // The pair differs from the visited one in case only, so it counts as visited: the result is not
  // 0 and both numbers are cleared.
  EXPECT_NE(AddToProcessedList(pWalk, "A.TXT", "/FOUND/", &d, &f), 0);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(f, 0);
}

TEST_F(SourceWalk, NodeScanEndsAtItsOwnEndOrFirstFileTag) {
  std::string out = Scan(LinesOf({
      "outside", ";start(Name)", "a", ";end(Other)", ";END(Name) x", "not scanned",
      ";start(Redirect)", "b", ";file() X.TXT", "c", ";end(Redirect)",
      ";start(Proc)", ";PROCNODE()", ";end(Proc)",
      ";start(NotProc)", ";ProcNode(Other)", ";end(NotProc)",
      ";start(Unended)", "d",
  }));
  // One dot per line scanned: 3 for Name, 2 each for Redirect, Proc and NotProc, 1 for Unended.
  EXPECT_EQ(out, ":" + std::string(10, '.') + "\n");
  // Redirect is absent because its ;file() line ended the scan, and Unended because the lines ran
  // out; neither reaches OnEnd.
  EXPECT_EQ(seen.Ended, (std::vector<std::string>{"Name", "Proc*", "NotProc"}));
  // Tag lines are counted as dots but not passed on as text, not even ";end(Other)", which does
  // not end Name.
  EXPECT_EQ(seen.Text, (std::vector<std::string>{"Name: a", "Redirect: b", "Unended: d"}));
  // X.TXT gets number 1 because Scan passes 1 for the scanned file without ever adding a name for
  // it.
  EXPECT_EQ(RetrieveFileNameNum(pWalk, "X.TXT"), 1);
  EXPECT_EQ(ListSize(pWalk->ToBeProcessedList), 1u);
}

TEST_F(SourceWalk, NestedNodesAreEachScannedWithTheirLinesAsWritten) {
  // Outer's scan runs on through Inner to its own end line, and Inner is scanned afterwards from
  // its own start line. That is why "~x~" is reported twice and Outer ends first.
  Scan(LinesOf({";start(Outer)", ";start(Inner)", "~x~", ";end(Inner)", ";end(Outer)"}));
  EXPECT_EQ(seen.Ended, (std::vector<std::string>{"Outer", "Inner"}));
  EXPECT_EQ(seen.Text, (std::vector<std::string>{"Outer: ~x~", "Inner: ~x~"}));
}

TEST_F(SourceWalk, ALongNameIsKeptWholeAndEndsAtItsOwnEndLine) {
  // Names longer than any old buffer: the end line of the first must not be taken for one of
  // a name it shares its first 88 or 99 bytes with, nor must the next node's lines be its own.
  const std::string name(100, 'n');
  // Also 100 bytes long and different only in the last one, so a comparison that stops at 99 bytes
  // would end the first node at the wrong line.
  const std::string twin = std::string(99, 'n') + "x";
  Scan(LinesOf({";start(" + name + ")", "t", ";end(" + twin + ")", ";end(" + name + ")",
                ";start(Next)", "u", ";end(Next)"}));
  EXPECT_EQ(seen.Text, (std::vector<std::string>{name + ": t", "Next: u"}));
  EXPECT_EQ(seen.Ended, (std::vector<std::string>{name, "Next"}));
}

TEST_F(SourceWalk, FileTagTargetKeepsItsDirectoryOrTakesTheLinkingOne) {
  // The inner pair of parentheses belongs to the node name, so the target starts after the second
  // closing one. It is split at the slash into "sub/" and "B.TXT", and the word after it is not
  // part of the file name.
  ParseFileTag(pWalk, ";file(N(1)) sub/B.TXT Node", dir);
  ParseFileTag(pWalk, ";file() C.TXT", dir);
  // Has neither a closing parenthesis nor a target; the two entries queued before it must still be
  // found at positions 1 and 2.
  ParseFileTag(pWalk, ";file(", dir);
  auto *pFirst = static_cast<DIRFILE *>(GetElement(pWalk->ToBeProcessedList, 1));
  auto *pSecond = static_cast<DIRFILE *>(GetElement(pWalk->ToBeProcessedList, 2));
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_STREQ(LookUpFileName(pWalk, pFirst->FileRefHnd), "B.TXT");
  EXPECT_STREQ(LookUpDirName(pWalk, pFirst->DirRefHnd), "sub/");
  EXPECT_STREQ(LookUpFileName(pWalk, pSecond->FileRefHnd), "C.TXT");
  EXPECT_STREQ(LookUpDirName(pWalk, pSecond->DirRefHnd), "/docs/");
}

TEST(SourceText, KeepsNonEmptyLinesOfAnyLineEnd) {
  ScratchDir dir;
  // The count of 22 takes in the literal's closing NUL after its 21 characters, and the last line
  // must still read as "four".
  dir.Write("F.TXT", std::string("one\r\n\r\ntwo\nthree\rfour", 22));
  SOURCETEXT *pLines = ReadSourceText((dir / "F.TXT").c_str(), TRUE);
  ASSERT_NE(pLines, nullptr);
  std::vector<std::string> got;
  for (ULONG i = 0; i < pLines->NumLines; ++i) got.push_back(SourceLine(pLines, i));
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three", "four"}));
  FreeSourceText(pLines);
  EXPECT_EQ(ReadSourceText((dir / "NONE.TXT").c_str(), TRUE), nullptr);

  // Every line is kept when asked, a long one whole.
  std::string longLine(70000, 'x');
  dir.Write("G.TXT", "\r\n" + longLine + "\r\nend");
  pLines = ReadSourceText((dir / "G.TXT").c_str(), FALSE);
  ASSERT_NE(pLines, nullptr);
  got.clear();
  for (ULONG i = 0; i < pLines->NumLines; ++i) got.push_back(SourceLine(pLines, i));
  FreeSourceText(pLines);
  // The long line may come back in several pieces, so only a minimum is fixed: the empty first
  // line, at least one piece, and "end".
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got.front(), "");
  EXPECT_EQ(got.back(), "end");
  std::string joined;
  // Joins what lies between the first and the last entry; the pieces must give all 70000
  // characters with nothing lost or added where they meet.
  for (std::size_t i = 1; i + 1 < got.size(); ++i) joined += got[i];
  EXPECT_EQ(joined, longLine);
}
