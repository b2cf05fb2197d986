// Starting programs with and without waiting, sessions, threads and the end of the process.
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/os/os.h"
#include "scratchdir.h"

namespace {

using namespace std::chrono_literals;

// An argument block: the program, NUL, the parameters, NUL, NUL.
std::string ArgBlock(const std::string &program, const std::string &parameters) {
  return program + std::string(1, '\0') + parameters + std::string(2, '\0');
}

bool WaitFor(const std::function<bool()> &condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// True while pid exists, zombie or not.
bool ProcessExists(PID pid) { return std::filesystem::exists("/proc/" + std::to_string(pid)); }

TEST(DosExecPgm, WaitsAndGivesTheResult) {
  RESULTCODES res = {9, 9};
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, nullptr, nullptr, &res, "/bin/true"), NO_ERROR);
  EXPECT_EQ(res.codeTerminate, 0u);
  EXPECT_EQ(res.codeResult, 0u);

  std::string block = ArgBlock("sh", "-c \"exit 7\"");
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, block.data(), nullptr, &res, "/bin/sh"), NO_ERROR);
  EXPECT_EQ(res.codeResult, 7u);

  ScratchDir dir;
  std::string marker = dir / "done";
  block = ArgBlock("sh", "-c \"sleep 0.2; : > " + marker + "\"");
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, block.data(), nullptr, &res, "sh"), NO_ERROR);
  EXPECT_TRUE(std::filesystem::exists(marker));  // it had ended when the call returned
}

TEST(DosExecPgm, ParametersReachTheProgramUninterpreted) {
  ScratchDir dir;
  std::string out = dir / "out";
  // The script sees $1 and $2 as plain text: nothing of the line is run by a shell.
  std::string block =
      ArgBlock("sh", "-c \"printf '%s|%s' $1 $2 > $0\" " + out + " $HOME;x `id`");
  RESULTCODES res;
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, block.data(), nullptr, &res, "/bin/sh"), NO_ERROR);
  EXPECT_EQ(qvtest::ReadFile(out), "$HOME;x|`id`");
}

TEST(DosExecPgm, MissingProgramsAreReported) {
  RESULTCODES res = {0, 0};
  EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, nullptr, nullptr, &res, "/no/such/program"),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(res.codeTerminate, 2u);
  EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, nullptr, nullptr, &res, "no-such-program-qv"),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, nullptr, nullptr, &res, ""), ERROR_INVALID_PARAMETER);
  // Nothing is appended to the name: "true" is found, "true.exe" would not be.
  EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, nullptr, nullptr, &res, "true"), NO_ERROR);
}

TEST(DosStartSession, ReturnsAtOnceDetachesAndReapsTheChild) {
  ScratchDir dir;
  std::string marker = dir / "started";
  std::string params = "-c \"sleep 1; : > " + marker + "\"";
  STARTDATA sd = {};
  sd.Length = sizeof sd;
  sd.PgmTitle = "sh";
  sd.PgmName = "/bin/sh";
  sd.PgmInputs = params.c_str();
  ULONG session = 0;
  PID pid = 0;
  ASSERT_EQ(DosStartSession(&sd, &session, &pid), NO_ERROR);
  EXPECT_GT(pid, 0u);
  EXPECT_EQ(session, pid);
  EXPECT_FALSE(std::filesystem::exists(marker));  // still sleeping: the call did not wait
  EXPECT_NE(getsid(static_cast<pid_t>(pid)), getsid(0));  // a session of its own
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(marker); }));
  EXPECT_TRUE(WaitFor([&] { return !ProcessExists(pid); }));  // no zombie left behind
}

TEST(DosStartSession, ProgramsThatCannotStartAreReported) {
  STARTDATA sd = {};
  sd.PgmName = "/no/such/editor";
  EXPECT_EQ(DosStartSession(&sd, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  sd.PgmName = nullptr;
  EXPECT_EQ(DosStartSession(&sd, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosStartSession(nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST(DosExecPgm, AsyncStartIsReapedToo) {
  RESULTCODES res = {};
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_ASYNC, nullptr, nullptr, &res, "/bin/true"), NO_ERROR);
  PID pid = res.codeResult;
  ASSERT_GT(pid, 0u);
  EXPECT_TRUE(WaitFor([&] { return !ProcessExists(pid); }));
}

TEST(QvSpawn, WaitsOrNot) {
  char *trueArgv[] = {const_cast<char *>("/bin/true"), nullptr};
  int status = -1;
  EXPECT_GT(QvSpawn(trueArgv, TRUE, &status), 0u);
  EXPECT_EQ(status, 0);
  PID pid = QvSpawn(trueArgv, FALSE, nullptr);
  EXPECT_GT(pid, 0u);
  EXPECT_TRUE(WaitFor([&] { return !ProcessExists(pid); }));
  char *none[] = {nullptr};
  EXPECT_EQ(QvSpawn(none, TRUE, &status), 0u);
  EXPECT_EQ(QvSpawn(nullptr, TRUE, &status), 0u);
}

struct ThreadProbe {
  std::atomic<bool> ran{false};
  std::atomic<bool> pastExit{false};
  std::atomic<std::size_t> stack{0};
  void *arg = nullptr;
};

void MeasureStack(void *p) {
  auto *probe = static_cast<ThreadProbe *>(p);
  pthread_attr_t attr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }
  probe->stack = size;
  probe->ran = true;
}

TEST(QvBeginThread, StacksAreNeverSmallerThanTheMinimum) {
  for (ULONG asked : {8192u, 0u, 1024u * 1024u}) {
    ThreadProbe probe;
    TID tid = QvBeginThread(MeasureStack, asked, &probe);
    ASSERT_NE(tid, 0u);
    ASSERT_TRUE(WaitFor([&] { return probe.ran.load(); }));
    EXPECT_GE(probe.stack.load(), std::max<std::size_t>(asked, QvMinThreadStack)) << asked;
    QvWaitThread(tid);  // threads are joinable: each one is waited for before its probe goes
  }
  EXPECT_EQ(QvBeginThread(nullptr, 0, nullptr), 0u);
}

void FinishLate(void *p) {
  std::this_thread::sleep_for(50ms);
  static_cast<ThreadProbe *>(p)->ran = true;
}

// The print thread's last steps touch shared records: the program waits for it to end.
TEST(QvWaitThread, ReturnsOnlyOnceTheThreadHasEnded) {
  ThreadProbe probe;
  TID tid = QvBeginThread(FinishLate, 0, &probe);
  ASSERT_NE(tid, 0u);
  QvWaitThread(tid);
  EXPECT_TRUE(probe.ran.load());
  QvWaitThread(tid);  // a second wait, or an unknown id, returns at once
  QvWaitThread(0);
}

void EndThreadEarly(void *p) {
  auto *probe = static_cast<ThreadProbe *>(p);
  probe->ran = true;
  DosExit(EXIT_THREAD, 0);
  probe->pastExit = true;  // never reached
}

TEST(DosExit, EndsTheThreadOrTheProcess) {
  ThreadProbe probe;
  TID tid = QvBeginThread(EndThreadEarly, 0, &probe);
  ASSERT_NE(tid, 0u);
  ASSERT_TRUE(WaitFor([&] { return probe.ran.load(); }));
  QvWaitThread(tid);  // the thread has ended by its DosExit
  EXPECT_FALSE(probe.pastExit.load());
  EXPECT_EXIT(DosExit(EXIT_PROCESS, 3), ::testing::ExitedWithCode(3), "");
}

}  // namespace
