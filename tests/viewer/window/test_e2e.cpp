// The qvpm program itself under a script: a two-file document, keys, mouse, a message box.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prf/prf.h"
#include "tests/support/scratch.h"
#include "tests/support/spawn.h"
#include "tests/viewer/window/qvpmrun.h"

namespace {

std::string TempFolder() {
  const std::string Dir = qvtest::NewTempDir("qvpme2e.");
  return Dir.empty() ? std::string("/tmp/") : Dir;
}

void Copy(const std::string &From, const std::string &To) { qvtest::WriteFileBytes(To, qvtest::ReadFile(From)); }

// Each test starts from fresh copies of the two-file document. The settings that a run saves also
// stay in this folder, which lets a test start the program several times and look at what carries
// over.
class Qvpm : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = TempFolder();
    Copy(std::string(QV_FIXTURES) + "/viewer/e2e/main.txt", Dir + "main.txt");
    Copy(std::string(QV_FIXTURES) + "/viewer/e2e/other.txt", Dir + "other.txt");
  }
  void TearDown() override {
    if (!HasFailure())  // a failed run keeps its files to look at
      std::filesystem::remove_all(Dir);
  }
  std::string Dir;
};

TEST_F(Qvpm, FollowsLinksWithKeysAndMouseGoesBackAndReportsAMissingNode) {
  // From Main, whose cursor starts on First Topic, the script follows Second Topic by key, First
  // Topic by mouse, then the link that leads into other.txt and one more link from there. Two
  // Escapes return to Main for the missing node. The answer for the message box comes before the
  // Enter that brings the box up, so that it is ready when the box opens.
  const std::string Script =
      "state s0.txt\n"
      "key Right\n"
      "key Enter\n"
      "state s1.txt\n"
      "key Esc\n"
      "dblclick 1 8\n"
      "state s2.txt\n"
      "key Esc\n"
      "key Down\n"
      "key Enter\n"
      "state s3.txt\n"
      "key PadEnter\n"
      "state s4.txt\n"
      "key Esc\n"
      "key Esc\n"
      "key Down\n"
      "answer press 1\n"
      "key Enter\n"
      "state s5.txt\n"
      "snapshot main.png\n";
  ASSERT_EQ(RunQvpm(Dir, Script, {"main.txt"}), 0);

  std::vector<std::string> S0 = ReadLines(Dir + "s0.txt");
  EXPECT_TRUE(Has(S0, "window 1 title Quorvane/PM - Main Page")) << Dump(S0);
  EXPECT_TRUE(Has(S0, "node Main")) << Dump(S0);
  EXPECT_TRUE(Has(S0, "back 0")) << Dump(S0);
  // Rows are counted from 1 here but from 0 in a mouse step: the double click at 1 8 lands on this
  // same link, two columns after its start.
  EXPECT_TRUE(Has(S0, "cursor 2 6 First Topic")) << Dump(S0);

  std::vector<std::string> S1 = ReadLines(Dir + "s1.txt");
  EXPECT_TRUE(Has(S1, "node Second Topic")) << Dump(S1);
  EXPECT_TRUE(Has(S1, "window 1 title Quorvane/PM - The Second Topic")) << Dump(S1);
  EXPECT_TRUE(Has(S1, "back 1 Main")) << Dump(S1);

  std::vector<std::string> S2 = ReadLines(Dir + "s2.txt");
  EXPECT_TRUE(Has(S2, "node First Topic")) << Dump(S2);
  // Going back took the earlier step off the way back, so following another link gives a depth of
  // 1, not 2.
  EXPECT_TRUE(Has(S2, "back 1")) << Dump(S2);

  std::vector<std::string> S3 = ReadLines(Dir + "s3.txt");
  EXPECT_TRUE(Has(S3, "node Far Node")) << Dump(S3);  // through the ;file() node into other.txt
  EXPECT_TRUE(Has(S3, "back 1 Main")) << Dump(S3);

  std::vector<std::string> S4 = ReadLines(Dir + "s4.txt");
  EXPECT_TRUE(Has(S4, "node Far Two")) << Dump(S4);  // resolved in other.txt, the node's own file
  EXPECT_TRUE(Has(S4, "back 2")) << Dump(S4);

  std::vector<std::string> S5 = ReadLines(Dir + "s5.txt");
  EXPECT_TRUE(Has(S5, "node Main")) << Dump(S5);
  // After the refused link the cursor is still on it, and the node has not changed.
  EXPECT_TRUE(Has(S5, "cursor 4 12 Missing Node")) << Dump(S5);
  bool NotFound = false;
  for (const std::string &l : S5)
    if (l.find("caption Quorvane/PM - Not Found - Error ") != std::string::npos)
      NotFound = true;
  EXPECT_TRUE(NotFound) << Dump(S5);

  struct stat St = {};
  ASSERT_EQ(stat((Dir + "main.png").c_str(), &St), 0);
  // The size only rules out an empty or barely started picture; the signature is checked below.
  EXPECT_GT(St.st_size, 1000);
  std::ifstream Png(Dir + "main.png", std::ios::binary);
  char Magic[8] = {};
  Png.read(Magic, 8);
  // A PNG file starts with a byte that is not a letter, and the three letters follow it, so the
  // comparison starts at the second byte. If the read fails, the zeroed buffer does not match.
  EXPECT_EQ(std::string(Magic + 1, 3), "PNG");
}

// True when a single line has both the start and the end asked for. The tests use it for file
// lines, where the folder in the middle depends on where the program is installed.
bool EndsWith(const std::vector<std::string> &Lines, const std::string &Prefix, const std::string &End) {
  // The length is compared before the subtraction: for a line shorter than End the unsigned
  // difference would wrap round and compare() would throw.
  for (const std::string &l : Lines)
    if (l.rfind(Prefix, 0) == 0 && l.size() >= End.size() && l.compare(l.size() - End.size(), End.size(), End) == 0)
      return true;
  return false;
}

// A tag naming a device or a named pipe names no source file: following its link, the
// Index and Contents commands say "Not Found" just as for a missing file, and the document
// search and Print All end with the same result as for a missing file.
TEST_F(Qvpm, DevicesAndPipesNamedByTagsAreRefusedAsMissingFiles) {
  // Nothing ever writes to this pipe, so a program that opened it for reading in the usual way
  // would wait for good, just as reading /dev/zero to its end would never finish. Such a run would
  // not get as far as writing its state.
  ASSERT_EQ(mkfifo((Dir + "pipe").c_str(), 0600), 0);
  // Main's links stand in the order Zero, Pipe, Gone, ShowZero, ShowPipe, ShowGone. The cursor
  // starts on the first, so a case with n times Right follows link n + 1: three times Right
  // reaches ShowZero.
  qvtest::WriteFileBytes(Dir + "dev.txt", qvtest::CrLf({
      ";start(Main)", ";indxf() /dev/zero X", ";toc() pipe X", "A needle. ~Zero~ ~Pipe~ ~Gone~ ~ShowZero~ ~ShowPipe~ ~ShowGone~",
      ";end(Main)", ";start(Zero)", ";file() /dev/zero X", ";end(Zero)", ";start(Pipe)", ";file() pipe X", ";end(Pipe)",
      ";start(Gone)", ";file() gone.txt X", ";end(Gone)", ";start(ShowZero)", ";show() /dev/zero", ";end(ShowZero)",
      ";start(ShowPipe)", ";show() pipe", ";end(ShowPipe)", ";start(ShowGone)", ";show() gone.dat", ";end(ShowGone)"}));
  // The two "gone" cases are the measure for the others, since those files are really missing. The
  // state file writes a line end as the characters \r\n, hence the doubled backslashes. A file
  // tag's target is reported without its folder, "zero" for /dev/zero, while a show tag's is
  // reported as written. The last two cases ask for the index and the contents.
  const struct {
    std::string Steps;  // what asks for the target
    std::string Text;   // the message box's text, as for a missing file
  } Cases[] = {
      {"key Enter\n", "\\r\\nzero"},
      {"key Right\nkey Enter\n", "\\r\\npipe"},
      {"key Right\nkey Right\nkey Enter\n", "\\r\\ngone.txt"},
      {"key Right\nkey Right\nkey Right\nkey Enter\n", "/dev/zero"},
      {"key Right\nkey Right\nkey Right\nkey Right\nkey Enter\n", "pipe"},
      {"key Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Enter\n", "gone.dat"},
      {"answer choose 405 1\nanswer press 1\nmenu 20022\n", "\\r\\nzero"},
      {"menu 20023\n", "\\r\\npipe"},
  };
  // Each case starts the program anew, so the cursor is on the first link again.
  for (const auto &C : Cases) {
    ASSERT_EQ(RunQvpm(Dir, C.Steps + "state d.txt\n", {"dev.txt"}), 0) << C.Steps;
    const std::vector<std::string> S = ReadLines(Dir + "d.txt");
    EXPECT_TRUE(Has(S, "node Main")) << C.Steps << Dump(S);
    EXPECT_TRUE(Has(S, "messagebox 1 caption Quorvane/PM - Not Found - Error ")) << C.Steps << Dump(S);
    EXPECT_TRUE(Has(S, "messagebox 1 text " + C.Text)) << C.Steps << Dump(S);
  }
  const std::string Printed = Dir + "all.prn";
  // One run does both the search and the printing. The search is closed with button 2 so that the
  // window stays on Main, and the print answers then name the output file before everything is
  // printed.
  ASSERT_EQ(RunQvpm(Dir,
                    "answer type 701 needle\n"
                    "answer press 2\n"
                    "menu 20100\n"
                    "idle\n"
                    "answer check 459\n"
                    "answer type 460 " + Printed + "\n"
                    "answer press 1\n"
                    "menu 20032\n"
                    "answer wait 60\n"
                    "menu 20044\n"
                    "state d.txt\n",
                    {"dev.txt"}),
            0);
  const std::vector<std::string> S = ReadLines(Dir + "d.txt");
  // The only hit is the needle in Main's own text. "hitlist done" shows that the search came to
  // its end by itself in spite of the targets it could not read.
  EXPECT_TRUE(Has(S, "hits 1")) << Dump(S);
  EXPECT_TRUE(Has(S, "hitlist done")) << Dump(S);
  const std::string All = qvtest::ReadFile(Printed);
  // The printout goes on past each refused file and puts a line in its place, the same for the
  // device and the pipe as for the missing file.
  for (const char *Line : {"File Not Found: zero\r\n", "File Not Found: pipe\r\n", "File Not Found: gone.txt\r\n"})
    EXPECT_NE(All.find(Line), std::string::npos) << Line << All;
  // A failed run keeps its folder, and whatever reads through it later would hang on the pipe. The
  // checks above that use EXPECT do not stop the test, so this line is still reached when they
  // fail.
  std::filesystem::remove(Dir + "pipe");
}

TEST_F(Qvpm, HelpShowsTheReadersHelpNodeOnce) {
  // If the second F1 had opened the help again, the way back would be 2 deep and the single Escape
  // would show the help node instead of Main.
  ASSERT_EQ(RunQvpm(Dir, "key F1\nstate h1.txt\nkey F1\nstate h2.txt\nkey Esc\nstate h3.txt\n", {"main.txt"}), 0);
  std::vector<std::string> H1 = ReadLines(Dir + "h1.txt");
  EXPECT_TRUE(Has(H1, "node Quorvane Help")) << Dump(H1);
  EXPECT_TRUE(EndsWith(H1, "file ", "QVPMHELP.HLP")) << Dump(H1);
  EXPECT_TRUE(Has(H1, "back 1 Main")) << Dump(H1);
  std::vector<std::string> H2 = ReadLines(Dir + "h2.txt");
  EXPECT_TRUE(Has(H2, "back 1")) << Dump(H2);  // help on the help node does nothing
  std::vector<std::string> H3 = ReadLines(Dir + "h3.txt");
  EXPECT_TRUE(Has(H3, "node Main")) << Dump(H3);
}

TEST_F(Qvpm, AuthorsGetTheAuthorsHelp) {
  ASSERT_EQ(RunQvpm(Dir, "menu 20071\nstate a1.txt\n", {"main.txt", "/e"}), 0);
  std::vector<std::string> A1 = ReadLines(Dir + "a1.txt");
  // Both help files name their first node alike, so only the file line tells the authors' help
  // from the readers'.
  EXPECT_TRUE(Has(A1, "node Quorvane Help")) << Dump(A1);
  EXPECT_TRUE(EndsWith(A1, "file ", "QVPMAUTH.HLP")) << Dump(A1);
}

// The font family and size of a state file's font line ("font mono 20 40"), without the layout.
std::string SavedFont(const std::vector<std::string> &Lines) {
  const std::string Font = LineStarting(Lines, "font ");
  // "font mono 20 40 rows ..." becomes "font mono 20 40". Without " rows " the find gives npos and
  // the line stays whole; an empty line stays empty.
  return Font.substr(0, Font.find(" rows "));
}

TEST_F(Qvpm, SettingsSavedInOneRunAreFoundInTheNext) {
  // The first run changes the font (Ctrl and the wheel) and prints to a file, then saves.
  const std::string Change =
      "state before.txt\n"
      "wheel 2 2 -2 Ctrl\n"
      "answer check 459\n"
      "answer type 460 saved.prn\n"
      "answer press 1\n"
      "menu 20032\n"
      "state changed.txt\n"
      "menu 20033\n";
  // The settings are saved by the script's last step, after the changed state has been written, so
  // that state shows the font that goes into the file.
  ASSERT_EQ(RunQvpm(Dir, Change, {"main.txt"}), 0);
  const std::string Before = SavedFont(ReadLines(Dir + "before.txt"));
  const std::string Changed = SavedFont(ReadLines(Dir + "changed.txt"));
  ASSERT_NE(Changed, "");
  // With an unchanged font the comparison after the next run would hold even if nothing had been
  // saved.
  ASSERT_NE(Changed, Before) << "the first run did not change the font";
  // The next run opens with that font and prints into that file.
  ASSERT_EQ(RunQvpm(Dir, "state again.txt\nmenu 20041\nstate printed.txt\n", {"main.txt"}), 0);
  std::vector<std::string> Again = ReadLines(Dir + "again.txt");
  EXPECT_EQ(LineStarting(Again, "messagebox"), "") << Dump(Again);
  EXPECT_TRUE(Has(Again, "node Main")) << Dump(Again);
  EXPECT_EQ(SavedFont(Again), Changed) << Dump(Again);
  std::vector<std::string> Printed = ReadLines(Dir + "printed.txt");
  // This run is given no file name, so the name in its status line can only come from the saved
  // settings.
  EXPECT_TRUE(Has(Printed, "status Printed 1 node to saved.prn")) << Dump(Printed);
  EXPECT_EQ(qvtest::ReadFile(Dir + "saved.prn").rfind("Welcome to the test document.\r\n", 0), 0u);
}

// Stores a settings record with the given font family and size in Dir's QUORVANE.INI.
void StoreFont(const std::string &Dir, unsigned char Font, int Width, int Height) {
  // The record is filled by byte offset, so these offsets and its size have to stay in step with
  // the layout the program reads. The font's byte at 105 is followed at once by the width at 106
  // and the height at 110. Both numbers lie on unaligned addresses, which is why they are copied
  // with memcpy. The other bytes stay zero.
  unsigned char Rec[364] = {};
  const float Level = 1.0f;
  memcpy(Rec, &Level, 4);
  Rec[105] = Font;
  memcpy(Rec + 106, &Width, 4);
  memcpy(Rec + 110, &Height, 4);
  HINI h = PrfOpenProfile((Dir + "QUORVANE.INI").c_str());
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(PrfWriteProfileData(h, "Quorvane", "QuorvaneMap", Rec, sizeof(Rec)));
  PrfCloseProfile(h);
}

TEST_F(Qvpm, ASavedFontIsFoundAgainAndAVanishedOneFallsBackToAutoSize) {
  // A first run without saved settings gives a width and height that surely exist on this machine;
  // fixed numbers might not.
  ASSERT_EQ(RunQvpm(Dir, "state f0.txt\n", {"main.txt"}), 0);
  std::string Auto = LineStarting(ReadLines(Dir + "f0.txt"), "font auto ");  // the third size
  ASSERT_FALSE(Auto.empty());
  int Width = 0, Height = 0;
  ASSERT_EQ(sscanf(Auto.c_str(), "font auto %d %d", &Width, &Height), 2);
  StoreFont(Dir, 1, Width, Height);
  ASSERT_EQ(RunQvpm(Dir, "state f1.txt\n", {"main.txt"}), 0);
  // The space after the height makes the match exact: a height of 4 would otherwise also accept
  // 40.
  EXPECT_EQ(LineStarting(ReadLines(Dir + "f1.txt"), "font ").rfind("font mono " + std::to_string(Width) + " " +
                                                                     std::to_string(Height) + " ", 0), 0u);
  StoreFont(Dir, 1, 999, 999);  // a size that no longer exists
  ASSERT_EQ(RunQvpm(Dir, "state f2.txt\n", {"main.txt"}), 0);
  // Only the word "auto" is checked, since the size chosen then is the program's own affair.
  EXPECT_EQ(LineStarting(ReadLines(Dir + "f2.txt"), "font ").rfind("font auto ", 0), 0u);
}


}  // namespace
