// The common steps of the console programs: start-line names, the starting file and its first
// node, and the output file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/os/os.h"
#include "runner.h"
#include "tools/toolshared.h"

using namespace qvtest;

TEST(ParseTagName, NameUpToTheMatchingParenthesis) {
  struct Case {
    const char *Line;
    // Counts bytes without the closing NUL: 5 keeps "abcde" whole, but of three two-byte
    // characters only two, 4 bytes, as a third would need 6.
    std::size_t MaxLen;
    const char *Name;
  } cases[] = {
      {";start(Alpha (Beta) Gamma) trailing", 99, "Alpha (Beta) Gamma"},
      {";start(Node)", 99, "Node"},
      {";START(Welcome page)", 99, "Welcome page"},
      {";start()", 99, ""},
      {";start(", 99, ""},
      {";start(never closed", 99, "never close"},   // the last character copied is dropped
      {";start(a(b)c)d)", 99, "a(b)c"},
      {";start(abcdefgh)", 5, "abcde"},
      {";start(\xC3\xA9\xC3\xA9\xC3\xA9)", 5, "\xC3\xA9\xC3\xA9"},   // never half a character
      {";sta", 99, ""},
  };
  for (const Case &c : cases) {
    // Filled beforehand so that the cases expecting "" show that the target is emptied even when
    // no name is found. Its 128 bytes hold the longest limit, 99, and the NUL.
    char target[128] = "garbage";
    ParseTagName(c.Line, target, c.MaxLen);
    EXPECT_STREQ(target, c.Name) << c.Line;
  }
}

TEST(BatchGetFirstNode, FindsTheFileAndItsFirstStartLine) {
  ScratchDir dir;
  dir.Write("docs/MAIN.TXT", CrLf({"text before", ";START(Welcome page) more", ";start(Second)"}));
  char d[QvPathBufferSize], f[QvPathBufferSize];
  std::string n;
  // The path is split after its last slash, so d keeps the slash and d followed by f is the full
  // path again. The node comes from the first start line, in whatever case its tag is written.
  ASSERT_EQ(GetFirstNode((dir / "docs/MAIN.TXT").c_str(), d, f, n), 0);
  EXPECT_EQ(std::string(d), dir / "docs/");
  EXPECT_STREQ(f, "MAIN.TXT");
  EXPECT_EQ(n, "Welcome page");

  // A bare name is looked for in the current directory.
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir((dir / "docs").c_str()), 0);
  // The result is kept and checked only after the old directory is restored: a failing ASSERT
  // leaves the test at once, and the tests after it would then run in the scratch folder.
  USHORT rc = GetFirstNode("MAIN.TXT", d, f, n);
  ASSERT_EQ(::chdir(cwd), 0);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(std::string(d), dir / "docs/");
  EXPECT_EQ(n, "Welcome page");
}

TEST(BatchGetFirstNode, FailsWithoutFileOrStartLine) {
  ScratchDir dir;
  dir.Write("PLAIN.TXT", CrLf({"no node", ";end(x)"}));
  dir.Write("EMPTY.TXT", "");
  char d[QvPathBufferSize], f[QvPathBufferSize];
  std::string n;
  EXPECT_EQ(GetFirstNode((dir / "PLAIN.TXT").c_str(), d, f, n), 1);
  EXPECT_EQ(GetFirstNode((dir / "EMPTY.TXT").c_str(), d, f, n), 1);
  EXPECT_EQ(GetFirstNode((dir / "ABSENT.TXT").c_str(), d, f, n), 1);
  // Names the folder itself, with nothing after the slash.
  EXPECT_EQ(GetFirstNode((dir / "").c_str(), d, f, n), 1);
  std::string deep = "/" + std::string(120, 'd') + "/MAIN.TXT";
  EXPECT_EQ(GetFirstNode(deep.c_str(), d, f, n), 1);
}

TEST(BatchOutPut, OutPutStrWritesAllOrMaxLenBytes) {
  ScratchDir dir;
  HFILE h = 0;
  ASSERT_EQ(OpenOutPut((dir / "out").c_str(), &h), 0u);
  // A length of 0 means the whole string up to its NUL; the 3 in the next call cuts "xyz123" to
  // "xyz".
  EXPECT_EQ(OutPutStr(h, "abcdef", 0), 0u);
  EXPECT_EQ(OutPutStr(h, "xyz123", 3), 0u);
  EXPECT_EQ(DosClose(h), 0u);
  EXPECT_EQ(ReadFile(dir / "out"), "abcdefxyz");
}

TEST(BatchOutPut, BufferedOutputKeepsEveryByteAndReplacesOldContent) {
  ScratchDir dir;
  // Longer than the new content, which comes to 228890 bytes (20000 times 7 fixed characters plus
  // 88890 digits), so any old bytes left behind would show up at the end.
  dir.Write("out", std::string(500000, 'o'));
  OUTPUTFILE *pOut = CreateOutPutFile("test", (dir / "out").c_str());
  ASSERT_NE(pOut, nullptr);
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    std::string line = "line " + std::to_string(i) + "\r\n";
    WriteOutPut(pOut, line.c_str());
    expected += line;
  }
  // Must come before the file is read back, since lines may still be waiting in the buffer until
  // the close.
  EXPECT_EQ(CloseOutPutFile("test", pOut), 0);
  EXPECT_EQ(ReadFile(dir / "out"), expected);
}

TEST(BatchOutPut, FailuresAreReportedOnStandardError) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateOutPutFile("prog", "/nonexistent-dir/out"), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("prog: cannot create the output file /nonexistent-dir/out"), std::string::npos) << err;

  // On Linux this device opens normally but refuses every write for lack of space, which gives a
  // file that can be created and not written.
  OUTPUTFILE *pOut = CreateOutPutFile("prog", "/dev/full");
  ASSERT_NE(pOut, nullptr);
  WriteOutPut(pOut, "some text");
  // Capturing starts only after WriteOutPut, so the message looked for must come from the close,
  // which also returns 1.
  testing::internal::CaptureStderr();
  EXPECT_EQ(CloseOutPutFile("prog", pOut), 1);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("prog: cannot write the output file /dev/full"), std::string::npos) << err;
}

TEST(ConsoleText, ControlCharactersAreShownAsQuestionMarks) {
  struct Case {
    // A std::string and not a plain pointer, so that the case with a NUL inside keeps all its 7
    // bytes.
    std::string Text;
    // TRUE lets a line feed through; a tab or carriage return becomes a question mark either way.
    BOOL bLineEnds;
    std::string Shown;
  } cases[] = {
      {"Plain title", TRUE, "Plain title"},
      {"a\x1b]0;owned\x07z", TRUE, "a?]0;owned?z"},        // retitles the terminal
      {"\x1b[2J\x1b[H", TRUE, "?[2J?[H"},                  // clears it
      {"\x1b]52;c;cGFzdA==\x07", TRUE, "?]52;c;cGFzdA==?"},  // writes the clipboard
      {"tab\there\rcr", TRUE, "tab?here?cr"},
      {std::string("nul\0end", 7), TRUE, "nul?end"},
      {"del\x7f", TRUE, "del?"},
      {"csi\xc2\x9b" "31m", TRUE, "csi?31m"},              // U+009B, the one-character CSI
      {"line\n", TRUE, "line\n"},
      {"line\n", FALSE, "line?"},
      {"caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac", TRUE, "caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac"},
      {"\x9b raw byte, lone \xc2", TRUE, "\x9b raw byte, lone \xc2"},   // not UTF-8 controls
      // past the first 16 bytes, and one split by a 16-byte boundary
      {"a title of sixteen\x1b[2J, \xc2\xa0 and\n\x7f then 0123456\xc2\x85 end", TRUE,
       "a title of sixteen?[2J, \xc2\xa0 and\n? then 0123456? end"},
      {"a title of sixteen bytes\nand a tab\there", FALSE, "a title of sixteen bytes?and a tab?here"},
  };
  for (const Case &c : cases) {
    // Text already in the string must stay in front of what is appended.
    std::string out = "<";
    AppendShown(out, c.Text.data(), c.Text.size(), c.bLineEnds);
    EXPECT_EQ(out, "<" + c.Shown) << c.Text;
  }
  // Shown treats a line feed as AppendShown does with bLineEnds FALSE, and takes a null pointer as
  // empty text.
  EXPECT_EQ(Shown("a\nb\x1b"), "a?b?");
  EXPECT_EQ(Shown(nullptr), "");
}
