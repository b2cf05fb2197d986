// File identity and whole-file replacement: which names are replaced through a new file, and
// what the replaced file keeps.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/os.h"
#include "platform/os/osreplace.h"
#include "scratchdir.h"

namespace {

std::string Replaceable(const std::string &Path) {
  PSZ p = QvReplaceableFile(Path.c_str());
  std::string result = p ? p : "(in place)";
  std::free(p);
  return result;
}

}  // namespace

TEST(OsReplace, RegularFilesAndNewNamesAreReplacedOthersWrittenInPlace) {
  ScratchDir dir;
  dir.Write("REAL.TXT", "x");
  dir.Write("sub/inside", "");
  std::filesystem::create_symlink("REAL.TXT", dir / "link.txt");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  const std::string real = std::filesystem::canonical(dir / "REAL.TXT").string();
  struct Case {
    std::string Path;
    std::string Replaced;
  } cases[] = {
      {dir / "REAL.TXT", real},
      {dir / "real.txt", real},                        // found as DosOpen finds it
      {dir.path() + "\\REAL.TXT", real},
      {dir / "link.txt", real},                        // through the link
      {dir / "NEW.TXT", dir / "NEW.TXT"},              // a new name in a folder that exists
      {dir / "SUB/new", dir / "sub/new"},
      {dir / "none/NEW.TXT", "(in place)"},            // DosOpen tells why it cannot be made
      {dir / "sub", "(in place)"},                     // a folder
      {dir / "sub/", "(in place)"},
      {dir / "fifo", "(in place)"},                    // a pipe
      {"/dev/null", "(in place)"},                     // a device
      {"LPT1", "(in place)"},                          // a port
      {"", "(in place)"},
  };
  for (const Case &c : cases) EXPECT_EQ(Replaceable(c.Path), c.Replaced) << c.Path;
}

TEST(OsReplace, TheNewFileTakesTheOldOnesPlaceAndPermissions) {
  ScratchDir dir;
  const std::string target = dir.Write("out.txt", "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  QVFILEID oldId{}, newId{};
  ASSERT_TRUE(QvQueryFileId(target.c_str(), &oldId));

  HFILE hf = QV_INVALID_HFILE;
  PSZ pTemp = nullptr;
  ASSERT_EQ(QvCreateFileBeside(target.c_str(), &hf, &pTemp), NO_ERROR);
  ASSERT_NE(pTemp, nullptr);
  EXPECT_EQ(std::filesystem::path(pTemp).parent_path(), std::filesystem::path(dir.path()));
  ULONG written = 0;
  ASSERT_EQ(DosWrite(hf, "new", 3, &written), NO_ERROR);
  ASSERT_EQ(DosClose(hf), NO_ERROR);
  EXPECT_EQ(qvtest::ReadFile(target), "old");   // untouched until the end

  ASSERT_EQ(QvReplaceFile(pTemp, target.c_str()), NO_ERROR);
  EXPECT_EQ(qvtest::ReadFile(target), "new");
  EXPECT_FALSE(qvtest::FileExists(pTemp));
  ASSERT_TRUE(QvQueryFileId(target.c_str(), &newId));
  EXPECT_FALSE(newId == oldId);
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  std::free(pTemp);

  // A file given up is removed; a name that is missing has no identity.
  ASSERT_EQ(QvCreateFileBeside(target.c_str(), &hf, &pTemp), NO_ERROR);
  DosClose(hf);
  EXPECT_EQ(QvRemoveFile(pTemp), NO_ERROR);
  EXPECT_FALSE(qvtest::FileExists(pTemp));
  std::free(pTemp);
  EXPECT_FALSE(QvQueryFileId((dir / "missing").c_str(), &newId));
  ASSERT_TRUE(QvQueryFileId((dir / "OUT.TXT").c_str(), &oldId));   // letter case as DosOpen
  EXPECT_TRUE(oldId == newId);
}
