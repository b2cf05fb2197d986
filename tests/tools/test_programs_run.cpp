// Runs of the three console programs on the same small documents, for what they share: node
// names, the starting file, the output file and what reaches the terminal.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runner.h"

using namespace qvtest;

namespace {

// One program's run and what it should leave.
struct ProgramCase {
  const char *Program;     // path of the program
  std::string Expected;    // the output file
};

RunResult RunOn(const ScratchDir &Dir, const char *Program, const std::string &Out = "out.txt") {
  return RunProgram(Program, {"MAIN.TXT", Out}, Dir.path());
}

}  // namespace

TEST(ProgramsRun, ALongNodeNameEndsAtItsOwnEndLine) {
  // The second node's name is longer than any old name buffer; the nodes after it are its
  // neighbours, not its text.
  const std::string longName = "Long " + std::string(96, 'x');
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({
      ";start(Top)", "~" + longName + "~ ~Later~", ";end(Top)",
      ";start(" + longName + ")", ";title() Long node", "long text ~Top~", ";end(" + longName + ")",
      ";start(Later)", "later text ~Top~", ";end(Later)",
  }));
  const ProgramCase cases[] = {
      {QVINDEX, CrLf({";start(Index)", "^Later^", "^" + longName + "^", "^Top^", ";end(Index)", "",
                      ";start(Top)", ";start(" + longName + ")", ";start(Later)", ";file() MAIN.TXT",
                      ";end(Top)", ";end(" + longName + ")", ";end(Later)"})},
      {QVXREF, CrLf({"Later", "   Top  [MAIN.TXT]", longName, "   Top  [MAIN.TXT]",
                     "Top", "   " + longName + "  [MAIN.TXT]", "   Later  [MAIN.TXT]"})},
      {QVTREE, CrLf({" 0  Top", "   1  Long node", "    *2  Top", "   1  Later", "    *2  Top"})},
  };
  for (const ProgramCase &c : cases) {
    RunResult run = RunOn(dir, c.Program);
    EXPECT_EQ(run.ExitCode, 0) << c.Program << run.Err;
    EXPECT_EQ(ReadFile(dir / "out.txt"), c.Expected) << c.Program;
  }
}

TEST(ProgramsRun, NoStartingFileOrFirstNodeIsSaidAndEndsWithCodeOne) {
  ScratchDir dir;
  dir.Write("FOLDER.TXT/inside", "");
  dir.Write("EMPTY.TXT", "");
  dir.Write("NONODE.TXT", CrLf({"no start line here", ";end(x)"}));
  struct Case {
    std::string Start;    // the starting-file argument
    std::string Reason;   // what standard error says after it
  } cases[] = {
      {"ABSENT.TXT", "no such file"},
      {"sub/ABSENT.TXT", "no such file"},
      {"FOLDER.TXT", "a folder, not a file"},
      {"EMPTY.TXT", "the file is empty"},
      {"NONODE.TXT", "no node start line"},
  };
  for (const char *program : {QVINDEX, QVXREF, QVTREE}) {
    const std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
    for (const Case &c : cases) {
      RunResult run = RunProgram(program, {c.Start, "out.txt"}, dir.path());
      EXPECT_EQ(run.ExitCode, 1) << name << " " << c.Start;
      EXPECT_EQ(run.Err, name + ": cannot start from " + c.Start + ": " + c.Reason + "\n");
      EXPECT_EQ(run.Out, "") << name;
      EXPECT_FALSE(FileExists(dir / "out.txt")) << name << " " << c.Start;
    }
  }
}

TEST(ProgramsRun, ControlCharactersReachTheTerminalAsQuestionMarksAndFilesAsWritten) {
  const std::string title = "Top \x1b]0;owned\x07 title";       // would retitle the terminal
  const std::string link = "Link\x1b[2J";                        // would clear it
  const std::string other = "E\x1b[31m.TXT";                     // a file name that would colour it
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({";start(Top)", ";title() " + title, "~" + link + "~ ~Jump~", ";end(Top)",
                              ";start(Jump)", ";file() " + other + " Other", ";end(Jump)"}));
  dir.Write(other, CrLf({";start(Other)", "other text", ";end(Other)"}));
  struct Case {
    const char *Program;
    std::string Console;   // a line of the console output
    std::string File;      // what the output file holds of the same
  } cases[] = {
      {QVINDEX, "Processing File: " + dir.path() + "/E?[31m.TXT\n", ";file() " + other + "\r\n"},
      {QVXREF, "**Link?[2J\n  Top\n", link + "\r\n   Top  [MAIN.TXT]\r\n"},
      {QVTREE, " 0  Top ?]0;owned? title\n   1  Link?[2J\n", " 0  " + title + "\r\n   1  " + link + "\r\n"},
  };
  for (const Case &c : cases) {
    RunResult run = RunOn(dir, c.Program);
    EXPECT_EQ(run.ExitCode, 0) << c.Program << run.Err;
    EXPECT_NE(run.Out.find(c.Console), std::string::npos) << c.Program << "\n" << run.Out;
    EXPECT_EQ(run.Out.find_first_of("\x1b\x07"), std::string::npos) << c.Program;
    EXPECT_NE(ReadFile(dir / "out.txt").find(c.File), std::string::npos) << c.Program;
  }
  // Messages show names from the command line the same way.
  RunResult run = RunProgram(QVTREE, {"NO\x1b[2J.TXT", "out.txt"}, dir.path());
  EXPECT_EQ(run.Err, "qvtree: cannot start from NO?[2J.TXT: no such file\n");
  // A line end inside a name is no line end of the console's.
  dir.Write("a\nb/MAIN.TXT", CrLf({";start(T)", "t", ";end(T)"}));
  run = RunProgram(QVINDEX, {"a\nb/MAIN.TXT", "out.txt"}, dir.path());
  EXPECT_EQ(run.Out, "Processing File: a?b/MAIN.TXT\n:..\n");
}

namespace {

// The names in a folder and what each file holds (a link as "-> target").
std::map<std::string, std::string> FolderContents(const ScratchDir &Dir) {
  std::map<std::string, std::string> contents;
  for (const auto &entry : std::filesystem::directory_iterator(Dir.path())) {
    const std::string name = entry.path().filename().string();
    contents[name] = entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry.path()).string()
                                        : ReadFile(entry.path().string());
  }
  return contents;
}

std::string NameOf(const char *Program) {
  return std::string(Program).substr(std::string(Program).rfind('/') + 1);
}

}  // namespace

TEST(ProgramsRun, AnOutputThatIsAFileReadIsRefusedAndNothingChanges) {
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({";start(Top)", "~Top~ ~Jump~", ";end(Top)",
                              ";start(Jump)", ";file() OTHER.TXT Other", ";end(Jump)"}));
  dir.Write("OTHER.TXT", CrLf({";start(Other)", "other text", ";end(Other)"}));
  dir.Write("QVPATH.PTH", "\r\n");
  dir.Write("MAIN.pro", CrLf({";lookUpfile() LOOKUP.LST"}));
  dir.Write("LOOKUP.LST", CrLf({";file(Other) OTHER.TXT"}));
  std::filesystem::create_hard_link(dir / "MAIN.TXT", dir / "HARD.LNK");
  std::filesystem::create_symlink("OTHER.TXT", dir / "SOFT.LNK");
  const auto before = FolderContents(dir);
  struct Case {
    std::string Output;   // the output argument
    std::string Input;    // the file read that it is, as the message names it
    bool TreeReadsIt;     // qvtree reads it too (it reads no profile, and its path file elsewhere)
  } cases[] = {
      {"MAIN.TXT", dir / "MAIN.TXT", true},     // the starting file itself
      {"main.txt", dir / "MAIN.TXT", true},     // the same name in other letters
      {"HARD.LNK", dir / "MAIN.TXT", true},     // another name of it
      {"OTHER.TXT", dir / "OTHER.TXT", true},   // a file the walk reads later
      {"SOFT.LNK", dir / "OTHER.TXT", true},    // a link to it
      {"QVPATH.PTH", "QVPATH.PTH", false},      // the search path file
      {"MAIN.pro", dir / "MAIN.pro", false},    // the profile
      {"LOOKUP.LST", dir / "LOOKUP.LST", false},   // the lookup file it names
  };
  for (const char *program : {QVINDEX, QVXREF, QVTREE}) {
    for (const Case &c : cases) {
      if (program == std::string(QVTREE) && !c.TreeReadsIt) continue;
      RunResult run = RunOn(dir, program, c.Output);
      EXPECT_EQ(run.ExitCode, 1) << NameOf(program) << " " << c.Output;
      EXPECT_EQ(run.Err, NameOf(program) + ": cannot write the output file " + c.Output +
                             ": it is the input file " + c.Input + "\n");
      EXPECT_EQ(FolderContents(dir), before) << NameOf(program) << " " << c.Output;
    }
  }
}

TEST(ProgramsRun, TheOutputIsANewFileRenamedOverTheOldOne) {
  ScratchDir dir;
  dir.Write("MAIN.TXT", CrLf({";start(Top)", "~Top~", ";end(Top)"}));
  for (const char *program : {QVINDEX, QVXREF, QVTREE}) {
    ASSERT_EQ(RunOn(dir, program, "fresh.txt").ExitCode, 0);
    const std::string fresh = ReadFile(dir / "fresh.txt");
    std::filesystem::remove(dir / "fresh.txt");
    // The old output is never written: another name of it keeps the old text, as a run
    // killed half way leaves it. The new one keeps the old one's permissions.
    dir.Write("out.txt", "old output");
    std::filesystem::permissions(dir / "out.txt", std::filesystem::perms(0640));
    std::filesystem::create_hard_link(dir / "out.txt", dir / "old.lnk");
    // Through a symbolic link, the file it leads to is replaced and the link stays.
    dir.Write("real.txt", "old output");
    std::filesystem::create_symlink("real.txt", dir / "link.txt");

    EXPECT_EQ(RunOn(dir, program, "out.txt").ExitCode, 0) << NameOf(program);
    EXPECT_EQ(RunOn(dir, program, "link.txt").ExitCode, 0) << NameOf(program);
    EXPECT_EQ(FolderContents(dir), (std::map<std::string, std::string>{
                                       {"MAIN.TXT", ReadFile(dir / "MAIN.TXT")},
                                       {"out.txt", fresh},
                                       {"old.lnk", "old output"},
                                       {"real.txt", fresh},
                                       {"link.txt", "-> real.txt"}}))
        << NameOf(program);
    EXPECT_EQ(std::filesystem::status(dir / "out.txt").permissions(), std::filesystem::perms(0640));
    for (const char *name : {"out.txt", "old.lnk", "real.txt", "link.txt"})
      std::filesystem::remove(dir / name);
  }
}

TEST(ProgramsRun, ARunEndedBySignalLeavesTheOldOutputWhole) {
  // A chain of nodes for qvtree, nested start lines for the others: each writes far more to
  // the console than a pipe holds, so with a console that is never read it stops half way.
  ScratchDir dir;
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += ";start(N" + std::to_string(i) + ")\r\n~N" + std::to_string(i + 1) + "~\r\n;end(N" +
            std::to_string(i) + ")\r\n";
  for (int i = 0; i < 1000; ++i) text += ";start(Open" + std::to_string(i) + ")\r\n";
  dir.Write("MAIN.TXT", text);
  struct Case {
    const char *Program;
    int Signal;
    bool NewFileRemoved;   // a signal that can be caught
  } cases[] = {
      {QVINDEX, SIGINT, true}, {QVXREF, SIGTERM, true}, {QVTREE, SIGHUP, true}, {QVTREE, SIGKILL, false},
  };
  for (const Case &c : cases) {
    dir.Write("out.txt", "old output");
    const auto before = FolderContents(dir);
    int console[2];
    ASSERT_EQ(pipe(console), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    posix_spawn_file_actions_adddup2(&actions, console[1], 1);
    posix_spawn_file_actions_addclose(&actions, console[0]);
    std::vector<std::string> words = {c.Program, "MAIN.TXT", "out.txt"};
    std::vector<char *> argv = CStrings(words);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, c.Program, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(console[1]);
    // Wait for the new file beside the old one: the run is then writing its output.
    std::size_t files = before.size();
    for (int i = 0; i < 1000 && files == before.size(); ++i) {
      usleep(5000);
      files = FolderContents(dir).size();
    }
    EXPECT_EQ(files, before.size() + 1) << NameOf(c.Program);
    usleep(50000);   // well into its console output, which nobody reads
    kill(pid, c.Signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(console[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << NameOf(c.Program) << status;
    EXPECT_EQ(ReadFile(dir / "out.txt"), "old output") << NameOf(c.Program);
    EXPECT_EQ(FolderContents(dir).size(), before.size() + (c.NewFileRemoved ? 0 : 1)) << NameOf(c.Program);
    if (!c.NewFileRemoved) {   // a run killed outright leaves its new file, hidden, beside
      for (const auto &entry : FolderContents(dir))
        if (!before.count(entry.first)) std::filesystem::remove(dir / entry.first);
    }
  }
}
