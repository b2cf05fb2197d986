// Start-up: options, the editor setting, the program's directory and the document to open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "viewer/window/startup.h"
#include "viewertest.h"

namespace {

BYTE Options(std::vector<std::string> &Args) {  // pQVPathFile points into Args afterwards
  GlobalParms = 0;
  std::vector<char *> Argv;
  for (std::string &a : Args)
    Argv.push_back(a.data());
  ReadOptions(static_cast<int>(Argv.size()), Argv.data());
  return GlobalParms;
}

TEST(Startup, OptionsAreReadFromTheSecondArgumentOn) {
  struct Case {
    std::vector<std::string> Args;
    BYTE Want;
  } Cases[] = {
      {{"qvpm", "/np"}, 0},                      // the document, not an option
      {{"qvpm", "doc.txt", "/np"}, NoPrint},
      {{"qvpm", "doc.txt", "/npx"}, NoPrint},    // only the leading characters count
      {{"qvpm", "doc.txt", "/EX"}, Eedit},
      {{"qvpm", "doc.txt", "/exe"}, Eedit},
      {{"qvpm", "doc.txt", "/e"}, EditWithLocate},
      {{"qvpm", "doc.txt", "/E"}, EditWithLocate},
      {{"qvpm", "doc.txt", "/e1"}, 0},
      {{"qvpm", "doc.txt", "/x", "junk"}, 0},
      {{"qvpm", "doc.txt", "/np", "/e", "/ex"}, NoPrint | EditWithLocate | Eedit},
  };
  for (Case &c : Cases)
    EXPECT_EQ(Options(c.Args), c.Want) << c.Args.back();
  GlobalParms = 0;
}

TEST(Startup, TheLastPathFileOptionWins) {
  std::vector<std::string> Args = {"qvpm", "doc.txt", "/p=one.pth", "/P=two.pth"};
  Options(Args);
  ASSERT_NE(pQVPathFile, nullptr);
  EXPECT_STREQ(pQVPathFile, "two.pth");
  pQVPathFile = nullptr;
  GlobalParms = 0;
}

TEST(Startup, TheEditorComesFromQveOnlyWhenEditingIsAllowed) {
  setenv("QVE", "", 1);
  GlobalParms = EditWithLocate;
  ChooseEditor();
  EXPECT_STREQ(Editor, "");  // defined but empty
  setenv("QVE", "myeditor --wait", 1);
  ChooseEditor();
  EXPECT_STREQ(Editor, "myeditor --wait");
  const std::string Long = "/opt/" + std::string(200, 'e') + "/bin/edit --wait";
  setenv("QVE", Long.c_str(), 1);
  ChooseEditor();
  EXPECT_EQ(Editor, Long);  // a path is kept whole
  unsetenv("QVE");
  // A value that cannot be kept whole is no editor, never a cut name of another program.
  const std::string TooLong = "/usr/bin/vi" + std::string(sizeof(Editor), 'x');
  for (const char *pVar : {"VISUAL", "QVE"}) {
    setenv("EDITOR", "env-ed", 1);
    setenv(pVar, TooLong.c_str(), 1);
    ChooseEditor();
    EXPECT_STREQ(Editor, "") << pVar;
    unsetenv(pVar);
  }
  unsetenv("EDITOR");
  // Without QVE: $VISUAL, else $EDITOR (an empty one counts as unset), else xdg-open.
  struct Case {
    const char *Visual, *EditorVar, *Want;
  };
  const Case Cases[] = {
      {"vis-ed", "env-ed", "vis-ed"},
      {nullptr, "env-ed", "env-ed"},
      {"", "env-ed", "env-ed"},
      {nullptr, nullptr, "xdg-open"},
      {"", "", "xdg-open"},
  };
  for (const Case &C : Cases) {
    C.Visual ? setenv("VISUAL", C.Visual, 1) : unsetenv("VISUAL");
    C.EditorVar ? setenv("EDITOR", C.EditorVar, 1) : unsetenv("EDITOR");
    ChooseEditor();
    EXPECT_STREQ(Editor, C.Want) << (C.Visual ? C.Visual : "-") << " " << (C.EditorVar ? C.EditorVar : "-");
  }
  setenv("VISUAL", "vis-ed", 1);
  setenv("QVE", "qve-ed", 1);
  ChooseEditor();
  EXPECT_STREQ(Editor, "qve-ed");  // QVE replaces the user's editor
  unsetenv("QVE");
  unsetenv("VISUAL");
  unsetenv("EDITOR");
  GlobalParms = 0;
  setenv("QVE", "myeditor", 1);
  ChooseEditor();
  EXPECT_STREQ(Editor, "");
  unsetenv("QVE");
}

TEST(Startup, TheProgramDirectoryEndsInASeparator) {
  FindProgramDirectory("/opt/tools/qvpm");
  EXPECT_STREQ(QVPMLocation, "/opt/tools/");
  const std::string Deep = "/" + std::string(300, 'd') + "/";
  FindProgramDirectory((Deep + "qvpm").c_str());
  EXPECT_EQ(QVPMLocation, Deep);  // a long directory is kept whole
  // A directory no path can hold is none: the search path file is then looked for here.
  FindProgramDirectory((std::string(PATH_MAX, 'd') + "/qvpm").c_str());
  EXPECT_STREQ(QVPMLocation, "");
  FindProgramDirectory("qvpm-not-on-any-path");  // falls back to the running program
  EXPECT_NE(QVPMLocation[0], '\0');
  EXPECT_EQ(QVPMLocation[strlen(QVPMLocation) - 1], '/');
}

TEST(Startup, WithoutADocumentTheGuideIsFoundAlongTheSearchPath) {
  qvt::StartLayer();
  const std::string Share = qvt::TempDir() + "share/";
  const std::string Bin = qvt::TempDir() + "bin/";
  mkdir(Share.c_str(), 0755);
  mkdir(Bin.c_str(), 0755);
  qvt::WriteFile("share/guide.txt", ";start(Guide)\r\n");
  qvt::WriteFile("bin/QVPATH.PTH", Share + "\r\n");
  LoadQVPath(const_cast<PSZ>(Bin.c_str()));
  char Buf[272];
  char Arg0[] = "qvpm";
  char *Argv[] = {Arg0, nullptr};
  PCSZ pDoc = StartDocument(1, Argv, Buf, sizeof(Buf));
  ASSERT_NE(pDoc, nullptr);
  EXPECT_EQ(std::string(pDoc), Share + "guide.txt");
  char Named[] = "mine.txt";
  char *Argv2[] = {Arg0, Named, nullptr};
  EXPECT_STREQ(StartDocument(2, Argv2, Buf, sizeof(Buf)), "mine.txt");
}

}  // namespace
