// The viewer program itself, headless under a script, on documents far from the usual: each
// run must end by itself with exit code 0, and a 200 MB document must not be held in memory.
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

// Runs qvpm on document with a script that writes the state and ends, in a private setting.
Outcome RunViewer(const ScratchDir &dir, const std::string &document) {
  stress::WriteFile((dir / "script.txt"), "state " + (dir / "state.txt") + "\n");
  stress::WriteFile((dir / "lsan.supp"), "leak:libfontconfig.so\n");
  std::vector<std::string> env;
  for (char **e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (v.rfind("QV_SCRIPT=", 0) && v.rfind("HOME=", 0) && v.rfind("XDG_CONFIG_HOME=", 0) &&
        v.rfind("DPATH=", 0) && v.rfind("LSAN_OPTIONS=", 0) && v.rfind("QT_QPA_PLATFORM=", 0))
      env.push_back(v);
  }
  env.push_back("QV_SCRIPT=" + (dir / "script.txt"));
  env.push_back("HOME=" + dir.path());
  env.push_back("XDG_CONFIG_HOME=" + (dir / "config"));
  env.push_back("DPATH=" + dir.path());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("LSAN_OPTIONS=suppressions=" + (dir / "lsan.supp"));
  std::vector<std::string> args = {"timeout", "60", QVPM_PATH, document};
  std::vector<char *> argv, envp;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  Outcome outcome;
  pid_t child = 0;
  if (posix_spawnp(&child, "timeout", nullptr, nullptr, argv.data(), envp.data()) != 0)
    return outcome;
  struct rusage usage {};
  wait4(child, &outcome.status, 0, &usage);
  outcome.peakKiB = usage.ru_maxrss;
  outcome.state = stress::ReadFile((dir / "state.txt"));
  return outcome;
}

// An orderly end: 0, or 1 after the message of a document that gives no first node.
bool EndedCleanly(const Outcome &outcome) {
  return WIFEXITED(outcome.status) && (WEXITSTATUS(outcome.status) == 0 || WEXITSTATUS(outcome.status) == 1);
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
