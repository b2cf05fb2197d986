// Printer and serial ports: redirection to files and commands, the default printer, devices.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/os/os.h"
#include "scratchdir.h"

namespace {

// Checks where DosOpen sends the port names LPT1 to LPT4 and COM1 to COM4. A variable with the
// port's name decides at open: it holds a file name, or a bar and a command that is fed the data.
// Without one, LPT1 goes to lp if PATH has it, and otherwise ports are device files. PrintTo does
// open, write and close as one job, after which the tests read what arrived.
constexpr ULONG kPortFlags = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG kPortMode = OPEN_SHARE_DENYWRITE | OPEN_ACCESS_WRITEONLY;

APIRET OpenPort(const char *name, HFILE *hf) {
  ULONG action;
  return DosOpen(name, hf, &action, 0, FILE_NORMAL, kPortFlags, kPortMode, nullptr);
}

// Opens the port, writes text and closes it; returns the first failing code.
APIRET PrintTo(const char *port, const std::string &text) {
  HFILE hf;
  APIRET rc = OpenPort(port, &hf);
  if (rc != NO_ERROR) return rc;
  ULONG written = 0;
  rc = DosWrite(hf, text.data(), static_cast<ULONG>(text.size()), &written);
  APIRET closed = DosClose(hf);
  return rc != NO_ERROR ? rc : closed;
}

TEST(Ports, VariableRedirectsAPortToAFileThatCollectsEveryJob) {
  ScratchDir dir;
  // The file does not exist yet and kPortFlags say to fail for a new one, yet the redirection
  // creates it. The second job is added after the first.
  std::string file = dir / "printer.out";
  ScopedEnv lpt("LPT1", file.c_str());
  ASSERT_EQ(PrintTo("LPT1", "first\r\n"), NO_ERROR);
  ASSERT_EQ(PrintTo("lpt1", "second\r\n"), NO_ERROR);  // device names ignore letter case
  EXPECT_EQ(qvtest::ReadFile(file), "first\r\nsecond\r\n");
}

TEST(Ports, EveryPortHasItsOwnVariable) {
  ScratchDir dir;
  for (const char *port : {"LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"}) {
    SCOPED_TRACE(port);
    std::string file = dir / port;
    ScopedEnv redirect(port, file.c_str());
    // The text is the port's own name, so output that went to another port's file would show.
    ASSERT_EQ(PrintTo(port, port), NO_ERROR);
    EXPECT_EQ(qvtest::ReadFile(file), port);
  }
}

TEST(Ports, VariableStartingWithABarFeedsACommandRunWithoutAShell) {
  ScratchDir dir;
  std::string out = dir / "piped";
  // The words are split first, with quotes grouping: /bin/sh, -c and the whole cat command. The
  // shell runs only because the variable names it.
  std::string command = "|/bin/sh -c \"cat > " + out + "\"";
  ScopedEnv lpt("LPT2", command.c_str());
  ASSERT_EQ(PrintTo("LPT2", "page one\r\npage two\r\n"), NO_ERROR);
  // DosClose waited for the command, so its output is complete.
  EXPECT_EQ(qvtest::ReadFile(out), "page one\r\npage two\r\n");
}

TEST(Ports, ACommandThatStopsReadingGivesAnErrorNotASignal) {
  ScopedEnv lpt("COM1", "|/bin/true");
  HFILE hf;
  ASSERT_EQ(OpenPort("COM1", &hf), NO_ERROR);
  // 64 blocks of 65536 bytes make 4 MiB. The command exits without reading, so a write must fail
  // before the loop ends; an unhandled SIGPIPE would kill the test program instead.
  std::string block(1 << 16, 'x');
  APIRET rc = NO_ERROR;
  ULONG written;
  for (int i = 0; i < 64 && rc == NO_ERROR; ++i) {  // more than any pipe holds
    rc = DosWrite(hf, block.data(), static_cast<ULONG>(block.size()), &written);
  }
  EXPECT_NE(rc, NO_ERROR);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(Ports, UnstartableCommandsAndReadingArePortErrors) {
  HFILE hf;
  {
    ScopedEnv lpt("LPT3", "|/no/such/spooler -x");
    EXPECT_EQ(OpenPort("LPT3", &hf), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(hf, QV_INVALID_HFILE);
  }
  {
    ScopedEnv lpt("LPT3", "|");
    EXPECT_EQ(OpenPort("LPT3", &hf), ERROR_FILE_NOT_FOUND);
  }
  ScratchDir dir;
  ScopedEnv lpt("LPT4", (dir / "f").c_str());
  EXPECT_EQ(DosOpen("LPT4", &hf, nullptr, 0, FILE_NORMAL, kPortFlags, OPEN_ACCESS_READONLY, nullptr),
            ERROR_ACCESS_DENIED);
}

TEST(Ports, DefaultPrinterIsLpWhenInstalled) {
  ScratchDir dir;
  std::string out = dir / "spooled";
  dir.Write("bin/lp", "#!/bin/sh\necho 'request id is fake-1'\ncat > " + out + "\n");
  chmod((dir / "bin/lp").c_str(), 0755);
  ScopedEnv unset("LPT1", nullptr);
  // The system directories stay in PATH because the script needs cat.
  ScopedEnv path("PATH", (dir.path() + "/bin:/usr/bin:/bin").c_str());
  ASSERT_EQ(PrintTo("LPT1", "to the printer\r\n"), NO_ERROR);
  EXPECT_EQ(qvtest::ReadFile(out), "to the printer\r\n");
}

TEST(Ports, WithoutLpOrVariableThePortsAreDevices) {
  ScratchDir dir;
  ScopedEnv path("PATH", dir.path().c_str());  // no lp here
  const char *ports[] = {"LPT1", "LPT2", "COM4"};
  // Ports count from 1 and devices from 0, so COM4 is /dev/ttyS3.
  const char *devices[] = {"/dev/lp0", "/dev/lp1", "/dev/ttyS3"};
  for (int i = 0; i < 3; ++i) {
    ScopedEnv unset(ports[i], nullptr);
    HFILE hf;
    APIRET rc = OpenPort(ports[i], &hf);
    // Where the device exists, the result depends on the machine and the user's rights, so no code
    // is demanded.
    if (!std::filesystem::exists(devices[i])) {
      EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND) << ports[i];
    } else if (rc == NO_ERROR) {
      DosClose(hf);
    }
  }
}

TEST(Ports, OnlyTheEightNamesArePorts) {
  ScratchDir dir;
  ScopedCwd cwd(dir.path());
  // LPT1 is redirected so that a loose match, such as taking "LPT1X" for LPT1, would create the
  // file checked for below.
  ScopedEnv lpt("LPT1", (dir / "redirected").c_str());
  HFILE hf;
  for (const char *name : {"LPT5", "COM0", "LPT1X", "LPT", "xLPT1"}) {
    EXPECT_EQ(OpenPort(name, &hf), ERROR_FILE_NOT_FOUND) << name;  // ordinary missing files
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "redirected"));
}

}  // namespace
