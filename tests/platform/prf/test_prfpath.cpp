// Where the settings profile is looked for: DPATH's directories, the current directory, or
// the user's configuration directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/prf/prf.h"
#include "prftestutil.h"


namespace {

// Fixes where PrfLocateProfile and PrfLocateConfigFile place a file, using scratch directories and
// temporary values of DPATH, XDG_CONFIG_HOME and HOME. When DPATH is set, its directories are
// searched in order and the bare name is the fallback; when it is unset, the configuration
// directory is used and created if needed. Locate wraps the profile call and expects it to return
// zero. The environment belongs to the whole process, so each ScopedEnv must stay alive while the
// call it affects runs.
std::string Locate(const char *name) {
  char path[512];
  EXPECT_EQ(PrfLocateProfile(name, path, sizeof path), 0u);
  return path;
}

void Touch(const std::string &path) { prftest::WriteBytes(path, {'x'}); }

} // namespace

TEST(PrfPath, DpathIsSearchedInOrder) {
  ScratchDir one, two, three;
  Touch((two / "QUORVANE.INI"));
  Touch((three / "QUORVANE.INI"));
  // The first directory lacks the file, the double colon makes an empty element, and the second
  // directory ends in a slash; none of these may disturb the result.
  ScopedEnv dpath("DPATH", (one.path() + "::" + two.path() + "/:" + three.path()).c_str());
  EXPECT_EQ(Locate("QUORVANE.INI"), (two / "QUORVANE.INI"));
}

TEST(PrfPath, DpathMatchesTheNameWithoutRegardToCase) {
  ScratchDir dir;
  Touch((dir / "quorvane.ini"));
  ScopedEnv dpath("DPATH", dir.path().c_str());
  // The path comes back with the spelling found on disk, not the one asked for.
  EXPECT_EQ(Locate("QUORVANE.INI"), (dir / "quorvane.ini"));
}

TEST(PrfPath, NameOnNoDpathDirectoryMeansTheCurrentDirectory) {
  ScratchDir dir;
  std::filesystem::create_directory((dir / "QUORVANE.INI")); // a directory does not count
  // An empty DPATH still counts as set, so it leads to the bare name and not to the configuration
  // directory.
  const std::string cases[] = {dir.path(), "", "/no/such/dir"};
  for (const std::string &value : cases) {
    ScopedEnv dpath("DPATH", value.c_str());
    EXPECT_EQ(Locate("QUORVANE.INI"), "QUORVANE.INI") << "DPATH=" << value;
  }
}

TEST(PrfPath, WithoutDpathTheConfigurationDirectoryIsMade) {
  ScratchDir dir;
  ScopedEnv dpath("DPATH", nullptr);
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    EXPECT_EQ(Locate("QUORVANE.INI"), (dir / "cfg/quorvane/QUORVANE.INI"));
    EXPECT_TRUE(std::filesystem::is_directory((dir / "cfg/quorvane")));
  }
  {
    // A relative XDG_CONFIG_HOME is passed over, and .config under HOME is used instead.
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
    ScopedEnv home("HOME", (dir / "home").c_str());
    EXPECT_EQ(Locate("QUORVANE.INI"), (dir / "home/.config/quorvane/QUORVANE.INI"));
  }
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(Locate("QUORVANE.INI"), "QUORVANE.INI");
  }
}

TEST(PrfPath, ConfigurationDirectoryKeepsAnExistingNameOfOtherCase) {
  ScratchDir dir;
  ScopedEnv dpath("DPATH", nullptr);
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().c_str());
  std::filesystem::create_directory((dir / "quorvane"));
  Touch((dir / "quorvane/Quorvane.ini"));
  // Keeping the spelling on disk avoids starting a second profile beside the existing one.
  EXPECT_EQ(Locate("QUORVANE.INI"), (dir / "quorvane/Quorvane.ini"));
}

TEST(PrfPath, LocatedProfileCanBeOpenedAndCreated) {
  ScratchDir dir;
  ScopedEnv dpath("DPATH", nullptr);
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().c_str());
  const std::string path = Locate("QUORVANE.INI");
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  EXPECT_TRUE(PrfCloseProfile(hini));
  // Nothing was stored, yet opening and closing must leave a file behind.
  EXPECT_TRUE(std::filesystem::is_regular_file((dir / "quorvane/QUORVANE.INI")));
}

TEST(PrfPath, ResultThatDoesNotFitIsRefused) {
  ScopedEnv dpath("DPATH", "");
  // The name has 12 characters and needs 13 bytes with its terminator, so this buffer is one short
  // and fits is exact. On refusal the buffer becomes an empty string, not a cut-off name.
  char path[12] = "untouched";
  EXPECT_NE(PrfLocateProfile("QUORVANE.INI", path, sizeof path), 0u);
  EXPECT_STREQ(path, "");
  char fits[13];
  EXPECT_EQ(PrfLocateProfile("QUORVANE.INI", fits, sizeof fits), 0u);
  EXPECT_NE(PrfLocateProfile(nullptr, fits, sizeof fits), 0u);
  EXPECT_NE(PrfLocateProfile("", fits, sizeof fits), 0u);
  EXPECT_NE(PrfLocateProfile("a", nullptr, 10), 0u);
  EXPECT_NE(PrfLocateProfile("a", fits, 0), 0u);
}

// A configuration file that a document must not be able to supply: DPATH and the current
// directory are never searched for it, even when they hold a file of its name.
TEST(PrfPath, ConfigurationFilesLiveOnlyInTheConfigurationDirectory) {
  ScratchDir dir;
  std::filesystem::create_directory((dir / "doc"));
  Touch((dir / "doc/trust"));
  ScopedEnv dpath("DPATH", (dir / "doc").c_str());
  char path[4096] = "";
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    ASSERT_EQ(PrfLocateConfigFile("trust", path, sizeof path), 0u);
    EXPECT_EQ(std::string(path), (dir / "cfg/quorvane/trust"));
    EXPECT_TRUE(std::filesystem::is_directory((dir / "cfg/quorvane")));
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_NE(PrfLocateConfigFile("trust", path, sizeof path), 0u);  // no folder: nothing, not "trust"
  // The buffer still held the path from the successful call above, so the failure must have
  // emptied it.
  EXPECT_STREQ(path, "");
}
