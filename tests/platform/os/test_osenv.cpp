// Current directory, environment variables and path search.
#include <gtest/gtest.h>

#include <string>

#include "platform/os/os.h"
#include "scratchdir.h"

namespace {

TEST(DosScanEnv, DefinedEmptyAndMissingVariables) {
  ScopedEnv set("QV_TEST_VAR", "value");
  ScopedEnv empty("QV_TEST_EMPTY", "");
  // A null value here leaves the variable undefined, unlike the empty string above, and the two
  // must give different return codes.
  ScopedEnv unset("QV_TEST_UNSET", nullptr);
  PCSZ value = nullptr;
  ASSERT_EQ(DosScanEnv("QV_TEST_VAR", &value), NO_ERROR);
  EXPECT_STREQ(value, "value");
  ASSERT_EQ(DosScanEnv("QV_TEST_EMPTY", &value), NO_ERROR);  // defined, even when empty
  EXPECT_STREQ(value, "");
  EXPECT_EQ(DosScanEnv("QV_TEST_UNSET", &value), ERROR_ENVVAR_NOT_FOUND);
  EXPECT_EQ(DosScanEnv(nullptr, &value), ERROR_INVALID_PARAMETER);
}

TEST(DosQueryCurrentDir, GivesTheDirectoryWithoutItsLeadingSlash) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "sub");
  ScopedCwd cwd(dir / "sub");
  // Read after the change of directory, so both sides describe the path as the system reports it;
  // substr(1) drops the leading slash.
  std::string expected = std::filesystem::current_path().string().substr(1);
  char buf[4096];
  ULONG size = sizeof buf;
  ASSERT_EQ(DosQueryCurrentDir(0, buf, &size), NO_ERROR);
  EXPECT_EQ(std::string(buf), expected);

  // On input size is the buffer's capacity, and on overflow it becomes the space needed, including
  // the NUL.
  char tiny[4];
  size = sizeof tiny;
  EXPECT_EQ(DosQueryCurrentDir(0, tiny, &size), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, expected.size() + 1);

  // The root is nothing but its slash, so the result is empty.
  ScopedCwd root("/");
  size = sizeof buf;
  ASSERT_EQ(DosQueryCurrentDir(0, buf, &size), NO_ERROR);
  EXPECT_STREQ(buf, "");
}

TEST(DosQueryCurrentDisk, HasNoDriveLetters) {
  // Starting from 7 shows that both outputs are really set to 0.
  ULONG disk = 7, logical = 7;
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &logical), NO_ERROR);
  EXPECT_EQ(disk, 0u);
  EXPECT_EQ(logical, 0u);
}

// The folders overlap on purpose: both.txt is in all three, with the folder's mark as its content,
// so the path returned tells which was searched first, while here.txt and only2.txt each exist in
// one place.
class SearchPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("cwd/here.txt", "c");
    dir_.Write("cwd/both.txt", "c");
    dir_.Write("one/both.txt", "1");
    dir_.Write("two/both.txt", "2");
    dir_.Write("two/only2.txt", "2");
    dir_.Write("two/Mixed.Ini", "2");
    std::filesystem::create_directories(dir_ / "one/adir.txt");
    list_ = dir_ / "one" + ":" + dir_ / "two";
  }

  // Folds path and return code into one string so that a test compares a single value; failure
  // reads "rc=2" for file not found. pathOrName is a variable's name with SEARCH_ENVIRONMENT,
  // otherwise the directory list itself.
  std::string Search(ULONG flags, const char *pathOrName, const char *file) {
    char buf[4096];
    APIRET rc = DosSearchPath(flags, pathOrName, file, buf, sizeof buf);
    return rc == NO_ERROR ? std::string(buf) : "rc=" + std::to_string(rc);
  }

  ScratchDir dir_;
  std::string list_;
};

TEST_F(SearchPathTest, CurrentDirectoryThenTheVariablesDirectories) {
  ScopedCwd cwd(dir_ / "cwd");
  ScopedEnv var("QV_TEST_PATH", list_.c_str());
  std::string cwdPath = std::filesystem::current_path().string();
  const ULONG flags = SEARCH_CUR_DIRECTORY | SEARCH_ENVIRONMENT;  // 3
  EXPECT_EQ(Search(flags, "QV_TEST_PATH", "both.txt"), cwdPath + "/both.txt");
  EXPECT_EQ(Search(flags, "QV_TEST_PATH", "here.txt"), cwdPath + "/here.txt");
  EXPECT_EQ(Search(flags, "QV_TEST_PATH", "only2.txt"), dir_ / "two/only2.txt");
  // The name matches without regard to case, and the result carries the spelling on disk.
  EXPECT_EQ(Search(flags, "QV_TEST_PATH", "MIXED.INI"), dir_ / "two/Mixed.Ini");
  EXPECT_EQ(Search(flags, "QV_TEST_PATH", "adir.txt"), "rc=2");  // a directory is no file
  EXPECT_EQ(Search(flags, "QV_TEST_PATH", "nowhere.txt"), "rc=2");
  EXPECT_EQ(Search(flags, "QV_TEST_UNDEFINED", "only2.txt"), "rc=2");
  // Without SEARCH_CUR_DIRECTORY the copy in cwd is passed over, and one wins because it precedes
  // two in the list.
  EXPECT_EQ(Search(SEARCH_ENVIRONMENT, "QV_TEST_PATH", "both.txt"), dir_ / "one/both.txt");
}

TEST_F(SearchPathTest, PlainListsWithEmptyEntriesAndAbsoluteNames) {
  ScopedCwd cwd(dir_ / "cwd");
  std::string cwdPath = std::filesystem::current_path().string();
  EXPECT_EQ(Search(SEARCH_PATH, list_.c_str(), "both.txt"), dir_ / "one/both.txt");
  // The empty entry between the two colons stands for the current directory, the one place that
  // has here.txt.
  std::string withEmpty = dir_ / "two" + "::" + dir_ / "one";
  EXPECT_EQ(Search(SEARCH_PATH, withEmpty.c_str(), "here.txt"), cwdPath + "/here.txt");
  std::string absolute = dir_ / "two/only2.txt";
  // An absolute name is taken as it is, so the useless list does not matter.
  EXPECT_EQ(Search(SEARCH_PATH, "/nowhere", absolute.c_str()), absolute);
}

TEST_F(SearchPathTest, ResultMustFitTheBuffer) {
  char small[8];
  // The file is found, but "/two/only2.txt" alone is 14 characters and cannot fit in 8 bytes.
  EXPECT_EQ(DosSearchPath(SEARCH_PATH, list_.c_str(), "only2.txt", small, sizeof small),
            ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosSearchPath(SEARCH_PATH, list_.c_str(), nullptr, small, sizeof small),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosSearchPath(SEARCH_PATH, list_.c_str(), "", small, sizeof small),
            ERROR_INVALID_PARAMETER);
}

}  // namespace
