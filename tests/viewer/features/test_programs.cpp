// Programs that nodes start and the editor: command lines reach the program word by word as
// plain text (no shell), ";shell()" waits, ";pmshell()" and the editor run beside the viewer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/viewer/window/viewertest.h"
#include "viewer/features/editor.h"
#include "viewer/features/programs.h"
#include "viewer/model/consent.h"
#include "viewer/window/commands.h"
#include "viewer/window/menuids.h"
#include "viewer/window/startup.h"

namespace {

using Lines = std::vector<std::string>;

class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    V = qvt::OpenViewer();
    // Writes its argument count, then each argument on a line of its own, to $QV_MARKER.
    Tool = qvt::WriteFile("argtool",
                          "#!/bin/sh\n"
                          "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$QV_MARKER.tmp\"\n"
                          "mv \"$QV_MARKER.tmp\" \"$QV_MARKER\"\n");
    chmod(Tool.c_str(), 0755);
    Marker = qvt::TempDir() + "marker";
    unlink(Marker.c_str());
    setenv("QV_MARKER", Marker.c_str(), 1);
    SavedParms = GlobalParms;
    memcpy(SavedEditor, Editor, sizeof(Editor));
  }
  void TearDown() override {
    V.Close();
    GlobalParms = SavedParms;
    memcpy(Editor, SavedEditor, sizeof(Editor));
  }
  // The marker's lines; empty when it does not exist yet.
  Lines Read() const {
    std::ifstream In(Marker);
    Lines Out;
    for (std::string L; std::getline(In, L);)
      Out.push_back(L);
    return Out;
  }
  // Waits for a program running beside the viewer to write the marker.
  Lines WaitForMarker(int Ms = 5000) const {
    for (int t = 0; t < Ms; t += 20) {
      if (access(Marker.c_str(), F_OK) == 0)
        return Read();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }
  void Shell(const std::string &Line) {
    std::string Copy = Line;
    ShellOut(Copy.data());
  }
  BOOL PmShell(const std::string &Line) {
    std::string Copy = Line;
    return PmShellFunc(Copy.data());
  }
  qvt::Viewer V;
  std::string Tool, Marker;
  BYTE SavedParms = 0;
  char SavedEditor[sizeof(Editor)] = "";
};

TEST_F(Programs, ShellRunsTheProgramAndWaitsForIt) {
  Shell(Tool + " one  two");
  EXPECT_EQ(Read(), (Lines{"2", "one", "two"}));  // written before ShellOut returned
}

TEST_F(Programs, ShellMetacharactersReachTheProgramAsPlainText) {
  const std::string Trap = qvt::TempDir() + "trapped";
  unlink(Trap.c_str());
  Shell(Tool + " a;b $(touch " + Trap + ") `touch " + Trap + "` | > y && z*");
  EXPECT_EQ(Read(), (Lines{"10", "a;b", "$(touch", Trap + ")", "`touch", Trap + "`", "|", ">", "y", "&&", "z*"}));
  EXPECT_NE(access(Trap.c_str(), F_OK), 0);
  EXPECT_NE(access((qvt::TempDir() + "y").c_str(), F_OK), 0);
}

TEST_F(Programs, ShellCommandLines) {
  struct Case {
    std::string Line;
    Lines Args;
  };
  const Case Cases[] = {
      {Tool, {"0"}},                               // only a name: no argument block
      {" " + Tool + " x", {"1", "x"}},             // one leading blank is skipped
      {Tool + " \"two words\" w", {"2", "two words", "w"}},
      {Tool + " ", {"0"}},
  };
  for (const Case &C : Cases) {
    unlink(Marker.c_str());
    Shell(C.Line);
    EXPECT_EQ(Read(), C.Args) << C.Line;
  }
}

TEST_F(Programs, AShellLineOfADocumentRunsItsProgram) {
  qvt::WriteFile("shell.txt", ";start(Run)\r\n;shell() " + Tool + " a;b|c $HOME\r\nshown text\r\n;end(Run)\r\n");
  pmtest::TdAnswerPress(DID_OK);  // Run
  ASSERT_NE(GetNode("shell.txt", qvt::TempDir().c_str(), "Run", hmq, V.hwndClient), nullptr);
  qvt::Idle();
  EXPECT_EQ(Read(), (Lines{"2", "a;b|c", "$HOME"}));
  ASSERT_NE(V.Node(), nullptr);
  EXPECT_STREQ(V.Node()->FullNodeName, "Run");
}

// A document's program waits for the reader: the dialog names it whole, and only Run starts it.
TEST_F(Programs, ADocumentsProgramStartsOnlyWhenTheReaderSaysRun) {
  const std::string Long = std::string(150, 'p');  // a long parameter is folded, not hidden
  for (const char *pTag : {";shell() ", ";pmshell() "}) {
    qvt::WriteFile("ask.txt", std::string(";start(Ask)\r\n") + pTag + Tool + " x\t" + Long + "\r\nt\r\n;end(Ask)\r\n");
    struct Case {
      bool Answered;
      ULONG Press;
      bool Runs;
    };
    for (const Case &C : {Case{true, DID_CANCEL, false}, Case{false, 0, false}, Case{true, DID_OK, true}}) {
      unlink(Marker.c_str());
      pmtest::TdClearShown();
      if (C.Answered) pmtest::TdAnswerPress(C.Press);
      GetNode("ask.txt", qvt::TempDir().c_str(), "Ask", hmq, V.hwndClient);
      qvt::Idle();
      EXPECT_EQ(WaitForMarker(C.Runs ? 5000 : 300), C.Runs ? (Lines{"1", "x\t" + Long}) : Lines{}) << pTag << C.Press;
      ASSERT_EQ(pmtest::TdShown().size(), 1u) << pTag << C.Press;
      const pmtest::ShownBox &Box = pmtest::TdShown()[0];
      EXPECT_EQ(Box.dialogId, ConsentDlgId);
      std::map<ULONG, std::string> Texts;
      for (const pmtest::ShownItem &Item : Box.items) Texts[Item.id] = Item.text;
      const std::string What = Tool + " x?" + Long;  // the tab shown as ?, 60 characters a line
      std::string Folded;
      for (size_t At = 0; At < What.size(); At += 60) Folded += (At ? "\n" : "") + What.substr(At, 60);
      EXPECT_EQ(Texts[ConsentWhatId], Folded);
      EXPECT_EQ(Texts[DID_OK], "Run");
      EXPECT_EQ(Texts[ConsentAlwaysId], "Always for this document");
      EXPECT_EQ(Texts[DID_CANCEL], "Don't run");
    }
  }
  EXPECT_EQ(V.Node() ? std::string(V.Node()->FullNodeName) : "", "Ask");  // shown whatever the answer
}

TEST_F(Programs, PmShellStartsTheProgramBesideTheViewer) {
  EXPECT_TRUE(PmShell("  " + Tool + "    p1     p2"));
  EXPECT_EQ(WaitForMarker(), (Lines{"2", "p1", "p2"}));
}

TEST_F(Programs, PmShellLinesOfADocument) {
  qvt::WriteFile("pmshell.txt", ";start(Start)\r\n;pmshell() " + Tool + " one `two`\r\ntext\r\n;end(Start)\r\n");
  pmtest::TdAnswerPress(DID_OK);  // Run
  ASSERT_NE(GetNode("pmshell.txt", qvt::TempDir().c_str(), "Start", hmq, V.hwndClient), nullptr);
  qvt::Idle();
  EXPECT_EQ(WaitForMarker(), (Lines{"2", "one", "`two`"}));
}

TEST_F(Programs, PmShellEndsTheNameAtACarriageReturn) {
  PmShell(Tool + "\r p1");
  EXPECT_EQ(WaitForMarker(), (Lines{"0"}));
  unlink(Marker.c_str());
  PmShell(Tool + "   \rp1");
  EXPECT_EQ(WaitForMarker(), (Lines{"0"}));
}

TEST_F(Programs, LinesThatStartNothing) {
  const std::string Missing = qvt::TempDir() + "no-such-program";
  for (const std::string &Line : {std::string(""), std::string("   "), std::string("\r") + Tool, Missing + " x"})
    EXPECT_FALSE(PmShell(Line)) << Line;
  EXPECT_FALSE(PmShellFunc(nullptr));
  EXPECT_NE(ShellPm(Missing.c_str(), Missing.c_str(), nullptr), 0);
  Shell(Missing + " x");  // runs and waits: whatever it did is done when it returns
  Shell("");
  ShellOut(nullptr);
  EXPECT_TRUE(Read().empty());
}

TEST(EditCommand, EachEditorGetsTheFileAsOneWordInItsOwnForm) {
  const std::string File = "/my docs/say \"hi\".txt";  // a blank and quotes stay in the one word
  struct Case {
    const char *Editor;
    ULONG Line;
    Lines Argv;
  };
  const Case Cases[] = {
      {"vim", 12, {"vim", "+12", File}},
      {"/usr/bin/nvim", 3, {"/usr/bin/nvim", "+3", File}},
      {"emacsclient -nw", 7, {"emacsclient", "-nw", "+7", File}},
      {"nano", 1, {"nano", "+1", File}},
      {"micro", 5, {"micro", "+5", File}},
      {"kak", 5, {"kak", "+5", File}},
      {"gedit", 40, {"gedit", "+40", File}},
      {"kate", 40, {"kate", "+40", File}},
      {"code --wait", 9, {"code", "--wait", "--goto", File + ":9"}},
      {"codium", 9, {"codium", "--goto", File + ":9"}},
      {"xdg-open", 9, {"xdg-open", File}},
      {"myedit", 9, {"myedit", File}},
      {"\"/opt/my tools/vi\"", 2, {"/opt/my tools/vi", "+2", File}},
      {"vim", 0, {"vim", File}},    // no line: the file alone
      {"code", 0, {"code", File}},
      {"", 4, {}},                  // an empty QVE: nothing to start
      {"   ", 4, {}},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(EditArgv(C.Editor, File, C.Line), C.Argv) << C.Editor << " " << C.Line;
}

class Edit : public Programs {
 protected:
  // The edit options as the command line gives them.
  static void Options(const char *pOption) {
    std::string Prog = "qvpm", Doc = "doc.txt", Opt = pOption;
    char *Argv[] = {Prog.data(), Doc.data(), Opt.data()};
    GlobalParms = 0;
    ReadOptions(3, Argv);
  }
  void ShowSetup(qvt::Viewer &W) {
    qvt::NodeParts Parts;
    Parts.Name = Parts.Title = "Setup";
    Parts.Lines = {"how to set up"};
    W.Show(qvt::MakeNode(Parts));
  }
};

TEST_F(Edit, WithLocateTheEditorOpensTheFileAtTheNodesStartLine) {
  qvt::WriteFile("test.txt", ";start(Intro)\nintro\n;end(Intro)\n;start(Setup)\nhow to set up\n;end(Setup)\n");
  const std::string Vim = qvt::TempDir() + "bin/vim";  // the tool under a name that takes +LINE
  mkdir((qvt::TempDir() + "bin").c_str(), 0755);
  ASSERT_EQ(symlink(Tool.c_str(), Vim.c_str()) == 0 || errno == EEXIST, true);
  Options("/e");
  snprintf(Editor, sizeof(Editor), "%s", Vim.c_str());
  qvt::Viewer W = qvt::OpenViewer();  // made with editing on: it has the Edit item
  ShowSetup(W);
  EXPECT_TRUE(W.MenuExists(IDM_EDIT));
  W.Key("Alt+E");
  EXPECT_EQ(WaitForMarker(), (Lines{"2", "+4", qvt::TempDir() + "test.txt"}));
  W.Close();
}

TEST_F(Edit, WithoutLocateOnlyTheFile) {
  Options("/ex");
  snprintf(Editor, sizeof(Editor), "%s", Tool.c_str());
  ShowSetup(V);
  V.Command(IDM_EDIT);
  EXPECT_EQ(WaitForMarker(), (Lines{"1", qvt::TempDir() + "test.txt"}));
}

TEST_F(Edit, NoEditorWithoutTheEditOptions) {
  GlobalParms = 0;
  snprintf(Editor, sizeof(Editor), "%s", Tool.c_str());
  ShowSetup(V);
  EXPECT_FALSE(EditNode(V.pWinData));  // the command's own answer: no editor was started
  Options("/ex");
  EXPECT_TRUE(EditNode(V.pWinData));   // the same node with the option: it is
  EXPECT_EQ(WaitForMarker(), (Lines{"1", qvt::TempDir() + "test.txt"}));
}

}  // namespace
