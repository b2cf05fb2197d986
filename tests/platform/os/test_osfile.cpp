// Files: open actions, reading, writing, positions, closing, letter case and `\` in names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/os/os.h"
#include "scratchdir.h"

namespace {

// Exercises DosOpen, and the calls that take its handles, on real files in a ScratchDir set up by
// each test or table row. Opens usually go through Open, which fills in the arguments the tests do
// not vary, and writes go through WriteAll. Each outcome is checked from two sides: the returned
// code, action and handle, and then what is really on disk, read with qvtest::ReadFile or
// std::filesystem. Some tests also pass the handle to fcntl as a plain file descriptor.
constexpr ULONG kOpenExisting = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG kReplaceOrCreate = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS;
constexpr ULONG kOpenOrCreate = OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG kReadMode = OPEN_SHARE_DENYWRITE | OPEN_ACCESS_READONLY;
constexpr ULONG kWriteMode = OPEN_SHARE_DENYNONE | OPEN_ACCESS_WRITEONLY;

// With no `action` given, the result goes into a local, so callers that do not care can leave it
// out. The initial size is fixed at 0 here; a test that needs another size calls DosOpen directly.
APIRET Open(const std::string &name, ULONG flags, ULONG mode, HFILE *hf, ULONG *action = nullptr) {
  ULONG ignored = 0;
  return DosOpen(name.c_str(), hf, action ? action : &ignored, 0, FILE_NORMAL, flags, mode,
                 nullptr);
}

// ASSERT_EQ returns only from this helper, which is why it is void. After a failed write the
// calling test carries on, already marked as failed.
void WriteAll(HFILE hf, const std::string &text) {
  ULONG written = 0;
  ASSERT_EQ(DosWrite(hf, text.data(), static_cast<ULONG>(text.size()), &written), NO_ERROR);
  ASSERT_EQ(written, text.size());
}

// One row of the table: whether the file is there beforehand, how it is opened, and what must come
// back. `action` is compared only when `rc` is NO_ERROR, so the 0 in the failing rows is never
// looked at.
struct ActionCase {
  const char *what;
  bool exists;
  ULONG flags;
  ULONG mode;
  APIRET rc;
  ULONG action;
  const char *contentAfterWritingX;  // null: not opened for writing
};

TEST(DosOpen, ActionsFollowTheOpenFlags) {
  // Where a file exists it holds "old text". Replacing empties it first, so writing "X" leaves
  // just "X"; opening it as it is overwrites only the first byte at position 0 and leaves "Xld
  // text".
  const ActionCase cases[] = {
      {"read an existing file", true, kOpenExisting, kReadMode, NO_ERROR, FILE_EXISTED, nullptr},
      {"read a missing file", false, kOpenExisting, kReadMode, ERROR_FILE_NOT_FOUND, 0, nullptr},
      {"replace an existing file", true, kReplaceOrCreate, kWriteMode, NO_ERROR, FILE_TRUNCATED,
       "X"},
      {"create a missing file", false, kReplaceOrCreate, kWriteMode, NO_ERROR, FILE_CREATED, "X"},
      {"open existing for writing keeps the old tail", true, kOpenOrCreate, kWriteMode, NO_ERROR,
       FILE_EXISTED, "Xld text"},
      {"fail if it exists", true, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS,
       kWriteMode, ERROR_OPEN_FAILED, 0, nullptr},
  };
  for (const ActionCase &c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each row, so that a file created by one row cannot turn the next "missing
    // file" row into an existing one.
    ScratchDir dir;
    std::string file = dir / "f.txt";
    if (c.exists) dir.Write("f.txt", "old text");
    HFILE hf = 0;
    ULONG action = 0;
    // The code is checked before anything else, because a wrong result would leave no usable
    // handle for the write below. A mismatch ends the whole test, not just this row.
    ASSERT_EQ(Open(file, c.flags, c.mode, &hf, &action), c.rc);
    if (c.rc != NO_ERROR) {
      EXPECT_EQ(hf, QV_INVALID_HFILE);
      continue;
    }
    EXPECT_EQ(action, c.action);
    if (c.contentAfterWritingX != nullptr) WriteAll(hf, "X");
    EXPECT_EQ(DosClose(hf), NO_ERROR);
    if (c.contentAfterWritingX != nullptr) {
      EXPECT_EQ(qvtest::ReadFile(file), c.contentAfterWritingX);
    }
  }
}

TEST(DosOpen, ReadsSeeksAndReportsTheSize) {
  ScratchDir dir;
  std::string file = dir.Write("data.bin", std::string("0123456789", 10));
  HFILE hf;
  ASSERT_EQ(Open(file, kOpenExisting, kReadMode, &hf), NO_ERROR);
  // Starts at a value no step below expects, so the checks pass only if the call really stores the
  // position.
  ULONG pos = 99;
  // Moving by 0 from the end gives the size, 10. The pointer really moves, so it has to go back to
  // 0 before the first read.
  ASSERT_EQ(DosSetFilePtr(hf, 0, FILE_END, &pos), NO_ERROR);
  EXPECT_EQ(pos, 10u);
  ASSERT_EQ(DosSetFilePtr(hf, 0, FILE_BEGIN, &pos), NO_ERROR);
  EXPECT_EQ(pos, 0u);
  char buf[16] = {};
  ULONG got = 0;
  ASSERT_EQ(DosRead(hf, buf, 4, &got), NO_ERROR);
  EXPECT_EQ(std::string(buf, got), "0123");
  // Reading 4 bytes left the position at 4, and 2 more make 6. The next read asks for 16 bytes but
  // only 4 remain: it succeeds with a short count, and the one after it succeeds with 0.
  ASSERT_EQ(DosSetFilePtr(hf, 2, FILE_CURRENT, &pos), NO_ERROR);
  EXPECT_EQ(pos, 6u);
  ASSERT_EQ(DosRead(hf, buf, 16, &got), NO_ERROR);
  EXPECT_EQ(std::string(buf, got), "6789");
  ASSERT_EQ(DosRead(hf, buf, 16, &got), NO_ERROR);
  EXPECT_EQ(got, 0u);  // the end of the file
  // 7 is none of FILE_BEGIN, FILE_CURRENT and FILE_END.
  EXPECT_EQ(DosSetFilePtr(hf, 0, 7, &pos), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosOpen, CreatedFileGetsTheAskedSize) {
  ScratchDir dir;
  HFILE hf;
  // Nothing is written, so the 100 bytes found on disk can only come from the size argument. The
  // null action pointer must be accepted too.
  ASSERT_EQ(DosOpen((dir / "sized").c_str(), &hf, nullptr, 100, FILE_NORMAL, kReplaceOrCreate,
                    kWriteMode, nullptr),
            NO_ERROR);
  DosClose(hf);
  EXPECT_EQ(std::filesystem::file_size(dir / "sized"), 100u);
}

TEST(DosOpen, MatchesNamesWithoutRegardToCaseAndTakesBackslashes) {
  ScratchDir dir;
  dir.Write("docs/Sub/main.txt", "hello");
  const std::string names[] = {
      dir / "docs/Sub/main.txt",  dir / "DOCS/SUB/MAIN.TXT", dir / "docs\\sub\\Main.Txt",
      dir / "Docs\\SUB/main.TXT",
  };
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    HFILE hf;
    ASSERT_EQ(Open(name, kOpenExisting, kReadMode, &hf), NO_ERROR);
    char buf[8];
    ULONG got = 0;
    // The return code is not checked, but `got` starts at 0, so a failed read shows up as an empty
    // string in the comparison below.
    DosRead(hf, buf, sizeof buf, &got);
    EXPECT_EQ(std::string(buf, got), "hello");
    DosClose(hf);
  }
  HFILE hf;
  EXPECT_EQ(Open(dir / "DOCS/SUB/OTHER.TXT", kOpenExisting, kReadMode, &hf), ERROR_FILE_NOT_FOUND);
}

TEST(DosOpen, WritingThroughAnotherCaseReusesTheExistingNames) {
  ScratchDir dir;
  dir.Write("out/report.txt", "old");
  HFILE hf;
  ASSERT_EQ(Open(dir / "OUT\\REPORT.TXT", kReplaceOrCreate, kWriteMode, &hf), NO_ERROR);
  WriteAll(hf, "new");
  DosClose(hf);
  EXPECT_EQ(qvtest::ReadFile(dir / "out/report.txt"), "new");
  // Would catch a second directory made under the asked spelling. This check needs a file system
  // that tells letter case apart; on another one "OUT" would be found as "out".
  EXPECT_FALSE(std::filesystem::exists(dir / "OUT"));

  // A new file goes into the existing directory, with its name as written.
  ASSERT_EQ(Open(dir / "OUT\\Fresh.txt", kReplaceOrCreate, kWriteMode, &hf), NO_ERROR);
  DosClose(hf);
  EXPECT_TRUE(std::filesystem::exists(dir / "out/Fresh.txt"));

  // A missing directory gives ERROR_PATH_NOT_FOUND even though the flags allow creating: only the
  // last name may be new.
  EXPECT_EQ(Open(dir / "missing/new.txt", kReplaceOrCreate, kWriteMode, &hf), ERROR_PATH_NOT_FOUND);
}

// The name as written is tried first: where the directory exists as written and only the
// file's letter case differs, every action must still reach the existing file, never make a
// second file beside it.
TEST(DosOpen, AnotherSpellingOfAnExistingFileIsNeverATwin) {
  // Unlike in ActionCase, the content is compared in every row, including the refused one, where
  // the file must still hold "old".
  struct Case {
    const char *what;
    ULONG flags;
    ULONG mode;
    APIRET rc;
    ULONG action;
    const char *contentAfter;  // of out/report.txt, after writing "X" when opened for writing
  };
  const Case cases[] = {
      {"read", kOpenExisting, kReadMode, NO_ERROR, FILE_EXISTED, "old"},
      {"replace", kReplaceOrCreate, kWriteMode, NO_ERROR, FILE_TRUNCATED, "X"},
      {"open or create", kOpenOrCreate, kWriteMode, NO_ERROR, FILE_EXISTED, "Xld"},
      {"create only if new", OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS, kWriteMode,
       ERROR_OPEN_FAILED, 0, "old"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("out/report.txt", "old");
    HFILE hf;
    ULONG action = 0;
    ASSERT_EQ(Open(dir / "out/REPORT.TXT", c.flags, c.mode, &hf, &action), c.rc);
    if (c.rc == NO_ERROR) {
      EXPECT_EQ(action, c.action);
      // The "read" row has no write access, so it skips the write and expects the old content.
      if (c.mode == kWriteMode) WriteAll(hf, "X");
      DosClose(hf);
    }
    EXPECT_EQ(qvtest::ReadFile(dir / "out/report.txt"), c.contentAfter);
    EXPECT_FALSE(std::filesystem::exists(dir / "out/REPORT.TXT"));
  }
}

TEST(DosOpen, DanglingLinkIsNotFoundAndNotWrittenThrough) {
  ScratchDir dir;
  // The target is never created, so the link points at nothing.
  std::filesystem::create_symlink(dir / "target.txt", dir / "link.txt");
  HFILE hf;
  EXPECT_EQ(Open(dir / "link.txt", kOpenExisting, kReadMode, &hf), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Open(dir / "LINK.TXT", kOpenExisting, kReadMode, &hf), ERROR_FILE_NOT_FOUND);
  // A plain POSIX open with O_CREAT follows such a link and creates its target. The test fixes
  // only that the open fails, not with which code, and then that no target appeared.
  EXPECT_NE(Open(dir / "link.txt", kReplaceOrCreate, kWriteMode, &hf), NO_ERROR);
  EXPECT_FALSE(std::filesystem::exists(dir / "target.txt"));
}

// Opens never block, but what they hand out must: a device or an output file left
// non-blocking would make reads and writes fail with "try again".
TEST(DosOpen, DevicesAndWrittenFilesAreHandedOutBlocking) {
  ScratchDir dir;
  HFILE hf;
  ASSERT_EQ(Open("/dev/null", kOpenExisting, kReadMode, &hf), NO_ERROR);
  // If fcntl failed it would return -1, which has every bit set, so this check would fail then
  // too.
  EXPECT_FALSE(fcntl(static_cast<int>(hf), F_GETFL) & O_NONBLOCK);
  DosClose(hf);
  ASSERT_EQ(Open(dir / "out.txt", kReplaceOrCreate, kWriteMode, &hf), NO_ERROR);
  EXPECT_FALSE(fcntl(static_cast<int>(hf), F_GETFL) & O_NONBLOCK);
  DosClose(hf);
}

TEST(DosOpen, RefusesDirectoriesAndPipesForReadingWithoutBlocking) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "sub");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  HFILE hf;
  // Nobody has the FIFO open for writing, so an ordinary blocking open for reading would wait for
  // a writer and hang the test. The refusal has to come back at once, with the same code as for a
  // directory.
  EXPECT_EQ(Open(dir / "sub", kOpenExisting, kReadMode, &hf), ERROR_ACCESS_DENIED);
  EXPECT_EQ(hf, QV_INVALID_HFILE);
  EXPECT_EQ(Open(dir / "fifo", kOpenExisting, kReadMode, &hf), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Open(dir / "sub", kReplaceOrCreate, kWriteMode, &hf), ERROR_ACCESS_DENIED);
}

// The one open a reader makes tells what the file is, so that nothing asks again: a file
// found through another letter case is the same file, with the same stamp and identity as
// the queries by name give; what DosOpen refuses for reading is refused alike.
TEST(QvOpenForReading, TellsKindStampAndIdentityOfWhatItOpens) {
  ScratchDir dir;
  HFILE hf = QV_INVALID_HFILE;
  ASSERT_EQ(Open(dir / "topic.txt", kReplaceOrCreate, kWriteMode, &hf), NO_ERROR);
  WriteAll(hf, "seven b");
  DosClose(hf);
  std::filesystem::create_directory(dir / "sub");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The reference values are taken after the write and the close, when size and modification time
  // are settled. The stamp comes from QvQueryPathStamp, device and inode from stat, so the open is
  // compared with two separate sources.
  FILESTAMP byName{};
  ASSERT_EQ(QvQueryPathStamp((dir / "topic.txt").c_str(), &byName), NO_ERROR);
  struct stat st = {};
  ASSERT_EQ(stat((dir / "topic.txt").c_str(), &st), 0);
  for (const std::string name : {dir / "topic.txt", dir / "TOPIC.TXT"}) {
    SCOPED_TRACE(name);
    QVOPENEDFILE seen{};
    ASSERT_EQ(QvOpenForReading(name.c_str(), &hf, &seen), NO_ERROR);
    EXPECT_EQ(seen.Type, HANDTYPE_FILE);
    EXPECT_EQ(seen.Stamp.Size, 7u);
    EXPECT_EQ(seen.Stamp.ModifiedNs, byName.ModifiedNs);
    EXPECT_EQ(seen.Device, static_cast<std::uint64_t>(st.st_dev));
    EXPECT_EQ(seen.Inode, static_cast<std::uint64_t>(st.st_ino));
    // One byte larger than the 7 that are read, and zeroed, so that the text is terminated for
    // EXPECT_STREQ.
    char text[8] = {};
    ULONG got = 0;
    EXPECT_EQ(DosRead(hf, text, 7, &got), NO_ERROR);
    EXPECT_STREQ(text, "seven b");  // read from the start
    DosClose(hf);
  }
  QVOPENEDFILE seen{};
  ASSERT_EQ(QvOpenForReading("/dev/null", &hf, &seen), NO_ERROR);
  EXPECT_EQ(seen.Type, HANDTYPE_DEVICE);
  DosClose(hf);
  const struct {
    std::string name;
    APIRET rc;
  } refused[] = {{dir / "sub", ERROR_ACCESS_DENIED},
                 {dir / "fifo", ERROR_ACCESS_DENIED},
                 {dir / "missing.txt", ERROR_FILE_NOT_FOUND}};
  for (const auto &c : refused) {
    SCOPED_TRACE(c.name);
    // A valid-looking handle, set again for every row, so the check below proves that this refusal
    // overwrote it.
    hf = 1;
    EXPECT_EQ(QvOpenForReading(c.name.c_str(), &hf, &seen), c.rc);
    EXPECT_EQ(hf, QV_INVALID_HFILE);
  }
}

TEST(DosQueryHType, TellsFilesDevicesAndPipesApart) {
  ScratchDir dir;
  HFILE file = QV_INVALID_HFILE, device = QV_INVALID_HFILE;
  ASSERT_EQ(Open(dir / "plain.txt", kReplaceOrCreate, kWriteMode, &file), NO_ERROR);
  ASSERT_EQ(Open("/dev/zero", kOpenExisting, kReadMode, &device), NO_ERROR);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const struct {
    HFILE handle;
    ULONG type;
  } cases[] = {{file, HANDTYPE_FILE}, {device, HANDTYPE_DEVICE}, {static_cast<HFILE>(ends[0]), HANDTYPE_PIPE}};
  for (const auto &c : cases) {
    // Both start at 99, so the call must store both values, the attribute 0 included.
    ULONG type = 99, attr = 99;
    EXPECT_EQ(DosQueryHType(c.handle, &type, &attr), NO_ERROR);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(attr, 0u);
  }
  DosClose(file);
  DosClose(device);
  close(ends[0]);
  close(ends[1]);
  ULONG type = 0;
  EXPECT_EQ(DosQueryHType(QV_INVALID_HFILE, &type, nullptr), ERROR_INVALID_HANDLE);
  // `file` is already closed by now, so this also fixes the order of the checks: the null type
  // pointer is reported before the bad handle.
  EXPECT_EQ(DosQueryHType(file, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST(DosOpen, FailedOpenLeavesAHandleThatTouchesNothing) {
  HFILE hf = 1;  // would be standard output if the failure left it alone
  EXPECT_NE(Open("/nonexistent/dir/file", kOpenExisting, kReadMode, &hf), NO_ERROR);
  EXPECT_EQ(hf, QV_INVALID_HFILE);
  // Starts at 5 to show that a failing write still sets the count to 0.
  ULONG written = 5;
  EXPECT_EQ(DosWrite(hf, "x", 1, &written), ERROR_INVALID_HANDLE);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(DosClose(hf), ERROR_INVALID_HANDLE);
  // A null name is a wrong parameter, while the empty name below counts as a file that is not
  // found.
  EXPECT_EQ(DosOpen(nullptr, &hf, nullptr, 0, 0, kOpenExisting, kReadMode, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Open("", kOpenExisting, kReadMode, &hf), ERROR_FILE_NOT_FOUND);
}

TEST(DosOpen, HandlesAreNotInheritedByStartedPrograms) {
  ScratchDir dir;
  std::string file = dir.Write("f", "x");
  HFILE hf;
  ASSERT_EQ(Open(file, kOpenExisting, kReadMode, &hf), NO_ERROR);
  // Looks at the close-on-exec flag instead of starting a program: with it set, the system closes
  // the descriptor when a child runs exec.
  EXPECT_TRUE(fcntl(static_cast<int>(hf), F_GETFD) & FD_CLOEXEC);
  DosClose(hf);
}

}  // namespace
