// The qvpm program on today's desktop, under a script: start-up failures and the information
// options, the wheel, keys, colours, fonts, geometry, the status line, selection and copy.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/viewer/window/qvpmrun.h"

namespace {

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

// A document and its settings in a folder whose path is longer than any fixed name field: the
// settings go where they were found, and the status line names the whole path.
TEST_F(Desktop, SettingsInAFolderOfALongPathAreSavedThereAndNamedWhole) {
  const std::string Deep = Dir + std::string(150, 'a') + "/" + std::string(150, 'b') + "/";
  std::filesystem::create_directories(Deep);
  qvtest::WriteFileBytes(Deep + "main.txt", qvtest::ReadFile(Dir + "main.txt"));
  ASSERT_EQ(RunQvpm(Deep, "menu 20033\nstate s.txt\n", {"main.txt"}), 0);
  const std::vector<std::string> S = ReadLines(Deep + "s.txt");
  EXPECT_TRUE(qvrun::Has(S, "status Settings saved to " + Deep + "QUORVANE.INI")) << qvrun::Dump(S);
  EXPECT_TRUE(std::filesystem::exists(Deep + "QUORVANE.INI"));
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

namespace {

// Word number Word (from 0) after Prefix in the first state line that begins with it, as a
// number; -1 when there is no such line or word.
long NumberAfter(const std::vector<std::string> &Lines, const std::string &Prefix, int Word = 0) {
  const std::string Line = LineStarting(Lines, Prefix);
  std::istringstream In(Line.empty() ? std::string() : Line.substr(Prefix.size()));
  std::string Text;
  for (int i = 0; i <= Word; i++)
    if (!(In >> Text))
      return -1;
  char *pEnd = nullptr;
  const long Value = std::strtol(Text.c_str(), &pEnd, 10);
  return pEnd && *pEnd == '\0' ? Value : -1;
}

std::string LongDocument(int Lines) {
  std::string Text = ";start(Long)\r\n;title() Long\r\n";
  for (int i = 0; i < Lines; i++)
    Text += "line " + std::to_string(i) + "\r\n";
  return Text + ";end(Long)\r\n";
}

TEST_F(Desktop, TheWheelScrollsTheTextAndAHundredLineNodeKeepsAReadableLine) {
  qvtest::WriteFileBytes(Dir + "long.txt", LongDocument(100));
  ASSERT_EQ(RunQvpm(Dir,
                    "screen 1920 1080\n"
                    "state w0.txt\n"
                    "wheel 2 2 2\n"
                    "state w1.txt\n"
                    "wheel 2 2 -1\n"
                    "state w2.txt\n"
                    "wheel 2 2 -50\n"
                    "state w3.txt\n",
                    {"long.txt"}),
            0);
  const auto W0 = State("w0.txt"), W1 = State("w1.txt"), W2 = State("w2.txt"), W3 = State("w3.txt");
  EXPECT_TRUE(Has(W0, "top 0 0")) << Dump(W0);
  const long Line = NumberAfter(W0, "font auto ", 7);  // "font auto W H rows R cols C line L"
  EXPECT_GE(Line, 12) << Dump(W0);
  const long PerNotch = NumberAfter(W1, "top ");
  EXPECT_GT(PerNotch, 0) << Dump(W1);
  EXPECT_EQ(PerNotch % 2, 0) << Dump(W1);  // two notches of the same number of lines
  EXPECT_EQ(NumberAfter(W2, "top "), PerNotch / 2) << Dump(W2);
  EXPECT_TRUE(Has(W3, "top 0 0")) << Dump(W3);  // kept inside the node
  // The lines in view: from the top one to the last whole row.
  const std::string InView = "status long.txt | long.txt: Long | lines " + std::to_string(PerNotch + 1) + "-" +
                             std::to_string(PerNotch + NumberAfter(W0, "font auto ", 3) - 1) + " of ";
  EXPECT_EQ(LineStarting(W1, "status ").rfind(InView, 0), 0u) << Dump(W1);
}

TEST_F(Desktop, TabAndShiftTabCycleThroughTheLinksAndTheCursorIsLegible) {
  ASSERT_EQ(RunQvpm(Dir, "key Tab\nstate t1.txt\nkey Tab\nkey Tab\nkey Tab\nstate t4.txt\nkey Shift+Tab\nstate t5.txt\n",
                    {"main.txt"}),
            0);
  EXPECT_TRUE(Has(State("t1.txt"), "cursor 2 21 Second Topic")) << Dump(State("t1.txt"));
  EXPECT_TRUE(Has(State("t4.txt"), "cursor 2 6 First Topic")) << Dump(State("t4.txt"));  // round again
  EXPECT_TRUE(Has(State("t5.txt"), "cursor 4 12 Missing Node")) << Dump(State("t5.txt"));
  EXPECT_TRUE(Has(State("t1.txt"), "colors 000000 FFFF00")) << Dump(State("t1.txt"));  // black on yellow
}

TEST_F(Desktop, SpaceHomeEndAndBackspaceMoveAsReadersExpect) {
  qvtest::WriteFileBytes(Dir + "long.txt",
                         ";start(Top)\r\nSee ~Long~.\r\n;end(Top)\r\n" + LongDocument(100));
  ASSERT_EQ(RunQvpm(Dir, "key Enter\nkey Space\nstate k1.txt\nkey End\nstate k2.txt\nkey Shift+Space\nstate k3.txt\n"
                         "key Home\nstate k4.txt\nkey Backspace\nstate k5.txt\n",
                    {"long.txt"}),
            0);
  const long Page = NumberAfter(State("k1.txt"), "top ");
  EXPECT_GT(Page, 0) << Dump(State("k1.txt"));
  const long Bottom = NumberAfter(State("k2.txt"), "top ");
  EXPECT_GT(Bottom, Page) << Dump(State("k2.txt"));
  EXPECT_EQ(NumberAfter(State("k3.txt"), "top "), Bottom - Page) << Dump(State("k3.txt"));
  EXPECT_TRUE(Has(State("k4.txt"), "top 0 0")) << Dump(State("k4.txt"));
  EXPECT_TRUE(Has(State("k5.txt"), "node Top")) << Dump(State("k5.txt"));
}

TEST_F(Desktop, ADragSelectsAndCtrlCCopiesTheTextAsShownInUtf8) {
  qvtest::WriteFileBytes(Dir + "words.txt", ";start(Words)\r\nGrüße aus ~Köln~ und\r\nnaïve café ~Link;;hidden~\r\n"
                                            ";end(Words)\r\n");
  ASSERT_EQ(RunQvpm(Dir, "drag 0 6 1 4\nkey Ctrl+C\nstate c1.txt\nclick 1 8\nkey Ctrl+C\nstate c2.txt\n", {"words.txt"}), 0);
  const auto C1 = State("c1.txt");
  EXPECT_TRUE(Has(C1, "selection aus Köln und\\nnaïve")) << Dump(C1);
  EXPECT_TRUE(Has(C1, "clipboard aus Köln und\\nnaïve")) << Dump(C1);
  const auto C2 = State("c2.txt");  // a click clears it: the whole node, markers and hidden parts left out
  EXPECT_TRUE(Has(C2, "selection ")) << Dump(C2);
  EXPECT_TRUE(Has(C2, "clipboard Grüße aus Köln und\\nnaïve café Link\\n")) << Dump(C2);  // one line end at the end
}

TEST_F(Desktop, TheWindowOpensWhereTheLastOneClosedWhenItFitsTheScreen) {
  ASSERT_EQ(RunQvpm(Dir, "screen 1920 1080\nstate g0.txt\nresize 900 700\nstate g1.txt\n", {"main.txt"}), 0);
  const auto G0 = State("g0.txt");
  EXPECT_EQ(NumberAfter(G0, "geometry ", 3), 720) << Dump(G0);  // two thirds of the screen's height
  EXPECT_GT(NumberAfter(G0, "geometry ", 2), 84 * 7) << Dump(G0);  // 84 columns of the default font
  const std::string Kept = LineStarting(State("g1.txt"), "geometry ");
  ASSERT_EQ(RunQvpm(Dir, "screen 1920 1080\nstate g2.txt\n", {"main.txt"}), 0);
  EXPECT_EQ(LineStarting(State("g2.txt"), "geometry "), Kept);
  ASSERT_EQ(RunQvpm(Dir, "screen 800 600\nstate g3.txt\n", {"main.txt"}), 0);  // does not fit: the default size
  EXPECT_EQ(NumberAfter(State("g3.txt"), "geometry ", 3), 400) << Dump(State("g3.txt"));
}

// Every dialog of the viewer, opened over a window of the default size on a large and on a
// small screen, lies wholly on the screen and is no wider than the window, so that it sits
// over the window instead of sticking out of it; and none of its texts is cut off.
TEST_F(Desktop, EveryDialogFitsTheScreenAndTheDefaultWindowsWidth) {
  qvtest::WriteFileBytes(Dir + "dlg.txt",
                         qvtest::CrLf({";start(Main)", ";indxf() dlg.txt Index", "~Run~ ~Locked~", ";end(Main)",
                                       ";start(Index)", "the index", ";end(Index)", ";start(Run)", ";shell() true",
                                       "runs", ";end(Run)", ";start(Locked)", ";pwreq() secret", "locked",
                                       ";end(Locked)"}));
  // Unanswered dialogs close as Esc closes them; Print All prints to a file of the test's own.
  const std::string Steps =
      "key Alt+S\n"
      "menu 20072\n"
      "menu 20021\n"
      "menu 20022\n"
      "menu 20031\n"
      "answer check 459\n"
      "answer type 460 " + Dir + "all.prn\n"
      "answer press 1\n"
      "menu 20032\n"
      "menu 20044\n"
      "menu 20100\n"
      "menu 20101\n"
      "key Ctrl+D\n"
      "menu 20122\n"
      "key Right\n"
      "key Enter\n"  // Locked: the password
      "key Left\n"
      "key Enter\n"  // Run: the question before a program
      "state d.txt\n";
  const std::vector<long> Ids = {200, 300, 350, 400, 600, 450, 500, 700, 710, 720, 100, 730};
  for (const auto &Screen : {std::pair<long, long>{1920, 1080}, std::pair<long, long>{1366, 768}}) {
    const auto [cxScreen, cyScreen] = Screen;
    for (const char *Kept : {"config", "state"}) std::filesystem::remove_all(Dir + Kept);  // the default size, the first node
    ASSERT_EQ(RunQvpm(Dir, "screen " + std::to_string(cxScreen) + " " + std::to_string(cyScreen) + "\n" + Steps,
                      {"dlg.txt"}),
              0);
    const std::vector<std::string> S = State("d.txt");
    std::istringstream Frame(LineStarting(S, "geometry "));
    std::string Word;
    long x = 0, y = 0, cxWindow = 0, cyWindow = 0;
    ASSERT_TRUE(Frame >> Word >> x >> y >> cxWindow >> cyWindow) << Dump(S);
    EXPECT_EQ(cyWindow, cyScreen * 2 / 3) << Dump(S);
    std::vector<long> Seen;
    for (const std::string &Line : S) {
      std::istringstream In(Line);
      std::string Kind, What;
      long n = 0, Id = 0;
      if (!(In >> Kind >> n >> What) || Kind != "dialog") continue;
      if (What == "id" && In >> Id) Seen.push_back(Id);
      if (What == "cut" && In >> Id)
        ADD_FAILURE() << cxScreen << "x" << cyScreen << ": dialog " << (Seen.empty() ? 0 : Seen.back())
                      << " cuts the text of item " << Id;
      long dx = 0, dy = 0, dcx = 0, dcy = 0;
      if (What != "place" || !(In >> dx >> dy >> dcx >> dcy)) continue;
      const std::string Which = std::to_string(cxScreen) + "x" + std::to_string(cyScreen) + ": dialog " +
                                std::to_string(Seen.empty() ? 0 : Seen.back()) + " " + Line;
      EXPECT_TRUE(dx >= 0 && dy >= 0 && dx + dcx <= cxScreen && dy + dcy <= cyScreen) << Which;
      EXPECT_LE(dcx, cxWindow) << Which;
      EXPECT_LE(dcy, cyScreen) << Which;
    }
    EXPECT_EQ(Seen, Ids) << Dump(S);
  }
}

}  // namespace
