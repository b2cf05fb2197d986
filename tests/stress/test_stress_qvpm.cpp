// The viewer program itself, headless under a script, on documents far from the usual: each
// run must end by itself with exit code 0, and a 200 MB document must not be held in memory.
// Print All many times in several viewers at once, and a Print All of a million nodes that
// the reader cancels after a second.
#include <gtest/gtest.h>

#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "stressdata.h"

extern char **environ;


namespace {

struct Outcome {
  int status = -1;       // as from waitpid
  long peakKiB = 0;      // the child's peak resident set
  std::string state;     // what the script's "state" step wrote ("" when it never ran)
};

// Starts qvpm on document with a script, in a private setting; the child's id, 0 on failure.
pid_t StartViewer(const ScratchDir &dir, const std::string &document, const std::string &script) {
  stress::WriteFile((dir / "script.txt"), script);
  stress::WriteFile((dir / "lsan.supp"), "leak:libfontconfig.so\n");
  std::vector<std::string> env;
  for (char **e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (v.rfind("QV_SCRIPT=", 0) && v.rfind("HOME=", 0) && v.rfind("XDG_CONFIG_HOME=", 0) &&
        v.rfind("XDG_STATE_HOME=", 0) && v.rfind("DPATH=", 0) && v.rfind("LSAN_OPTIONS=", 0) && v.rfind("QT_QPA_PLATFORM=", 0))
      env.push_back(v);
  }
  env.push_back("QV_SCRIPT=" + (dir / "script.txt"));
  env.push_back("HOME=" + dir.path());
  env.push_back("XDG_CONFIG_HOME=" + (dir / "config"));
  env.push_back("XDG_STATE_HOME=" + (dir / "state"));
  env.push_back("DPATH=" + dir.path());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("LSAN_OPTIONS=suppressions=" + (dir / "lsan.supp"));
  std::vector<std::string> args = {"timeout", "120", QVPM_PATH, document};
  std::vector<char *> argv, envp;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Each viewer runs in its own folder: a settings file not yet on DPATH is made in the current
  // directory, and viewers started side by side must not share one.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  pid_t child = 0;
  const int rc = posix_spawnp(&child, "timeout", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? child : 0;
}

Outcome WaitForViewer(const ScratchDir &dir, pid_t child) {
  Outcome outcome;
  if (child == 0) return outcome;
  struct rusage usage {};
  wait4(child, &outcome.status, 0, &usage);
  outcome.peakKiB = usage.ru_maxrss;
  outcome.state = stress::ReadFile((dir / "state.txt"));
  return outcome;
}

// Runs qvpm on document with a script that ends with writing the state.
Outcome RunViewer(const ScratchDir &dir, const std::string &document, const std::string &steps = "") {
  return WaitForViewer(dir, StartViewer(dir, document, steps + "state " + (dir / "state.txt") + "\n"));
}

// Script steps that send Print All to the file out.
std::string PrintToFile(const std::string &out) {
  return "answer check 459\nanswer type 460 " + out + "\nanswer press 1\nmenu 20032\n";
}

// A chain of count nodes N0 -> N1 -> ... in one file.
void WriteChain(const std::string &path, std::size_t count) {
  std::size_t n = 0;
  stress::WriteFile(path, [&](std::string &piece) {
    for (int i = 0; i < 1000 && n < count; ++i, ++n) {
      const std::string name = "N" + std::to_string(n);
      piece += ";start(" + name + ")\r\nNode " + std::to_string(n) + " ~N" + std::to_string(n + 1) + "~\r\n;end(" +
               name + ")\r\n";
    }
    return n < count;
  });
}

constexpr const char *kPrinted = "-\r\nNode ";  // a title line and a printed node's text

std::size_t CountOf(const std::string &text, const std::string &what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// An orderly end: 0, or 1 after the message of a document that gives no first node.
bool EndedCleanly(const Outcome &outcome) {
  return WIFEXITED(outcome.status) && (WEXITSTATUS(outcome.status) == 0 || WEXITSTATUS(outcome.status) == 1);
}

bool EndedWithZero(const Outcome &outcome) {
  return WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0;
}

} // namespace

TEST(StressQvpm, BadDocumentsEndTheProgramCleanly) {
  std::mt19937 random(7);
  std::string binary(1 << 20, '\0');
  for (char &c : binary) c = static_cast<char>(random());
  const struct {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"an empty file", ""},
      {"a binary file", binary},
      {"a node without its end line", ";start(Top)\r\n;title(Top) Top\r\ntext ~link"},
      {"a file without any line end", ";start(Top)"},
      {"a first node that yields no node, with messages for the window",
       ";start(Top)\r\n;action() cd,pd\r\n;return(Top)\r\n;file(Top) GONE.TXT Away\r\n;end(Top)\r\n"},
      {"a line of 10 MB", ";start(Top)\r\n" + std::string(10 << 20, 'x') + "\r\n;end(Top)\r\n"},
  };
  for (const auto &c : cases) {
    ScratchDir dir;
    stress::WriteFile((dir / "DOC.TXT"), c.bytes);
    const Outcome outcome = RunViewer(dir, (dir / "DOC.TXT"));
    EXPECT_TRUE(EndedCleanly(outcome)) << c.what << ": status " << outcome.status;
  }
}

TEST(StressQvpm, TwoHundredMegabyteDocumentIsNotHeldInMemory) {
  ScratchDir dir;
  const std::string path = (dir / "BIG.TXT");
  constexpr std::size_t kNodes = 40000; // of about 5 kB each
  std::string body;
  for (int line = 0; line < 50; ++line) body += std::string(98, 'a' + line % 26) + "\r\n";
  std::size_t nodes = 0;
  stress::WriteFile(path, [&](std::string &piece) {
    for (int i = 0; i < 200; ++i, ++nodes) {
      const std::string name = "N" + std::to_string(nodes);
      piece += ";start(" + name + ")\r\n;title(" + name + ") " + name + "\r\n";
      piece += body;
      piece += "See ~N" + std::to_string(nodes + 1) + "~\r\n;end(" + name + ")\r\n";
    }
    return nodes < kNodes;
  });
  ASSERT_GT(std::filesystem::file_size(path), 200u * 1000 * 1000);
  const Outcome outcome = RunViewer(dir, path);
  EXPECT_TRUE(EndedCleanly(outcome)) << "status " << outcome.status;
  EXPECT_NE(outcome.state.find("N0"), std::string::npos) << outcome.state;
  if (stress::MemoryIsMeasurable())
    EXPECT_LT(outcome.peakKiB, 150 * 1024) << "the viewer holds its node, not its file";
}

// Print All's thread takes down its queue after its dialog has gone; the program must not end
// under it. Several viewers at once, each printing a small tree many times and then ending.
TEST(StressQvpm, PrintAllManyTimesInSeveralViewersAtOnce) {
  constexpr int kViewers = 8;
  constexpr int kRounds = 2;
  constexpr int kPrintsPerRun = 20;
  std::string perRun;
  for (int i = 0; i < kPrintsPerRun; ++i) perRun += "answer wait 60\nmenu 20044\n";
  for (int round = 0; round < kRounds; ++round) {
    std::vector<ScratchDir> dirs(kViewers);
    std::vector<pid_t> children;
    for (ScratchDir &dir : dirs) {
      WriteChain((dir / "DOC.TXT"), 5);
      children.push_back(StartViewer(dir, (dir / "DOC.TXT"), PrintToFile((dir / "TREE.PRN")) + perRun));
    }
    for (int v = 0; v < kViewers; ++v) {
      const Outcome outcome = WaitForViewer(dirs[v], children[v]);
      EXPECT_TRUE(EndedWithZero(outcome)) << "round " << round << " viewer " << v << ": status " << outcome.status;
      EXPECT_EQ(CountOf(stress::ReadFile((dirs[v] / "TREE.PRN")), kPrinted), 5u);
    }
  }
}

// A million nodes, printed until the reader presses Cancel a second after the dialog opened:
// the walk stops after a whole node and the program ends by itself, with its memory bounded.
TEST(StressQvpm, MillionNodePrintAllIsCancelledAfterASecond) {
  constexpr std::size_t kNodes = 1000000;
  ScratchDir dir;
  WriteChain((dir / "DOC.TXT"), kNodes);
  const std::string out = (dir / "TREE.PRN");
  const Outcome outcome = RunViewer(dir, (dir / "DOC.TXT"), PrintToFile(out) + "answer wait 1\nmenu 20044\n");
  EXPECT_TRUE(EndedWithZero(outcome)) << "status " << outcome.status;
  const std::string printed = stress::ReadFile(out);
  const std::size_t nodes = CountOf(printed, kPrinted);
  EXPECT_GT(nodes, 0u);
  EXPECT_LT(nodes, kNodes) << "Cancel did not stop the walk";
  EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n") << "the output ends inside a node";
  EXPECT_NE(outcome.state.find("dialog 2 id 500"), std::string::npos) << outcome.state;
  if (stress::MemoryIsMeasurable())
    EXPECT_LT(outcome.peakKiB, 200 * 1024) << "the walk's memory stays bounded";
}
