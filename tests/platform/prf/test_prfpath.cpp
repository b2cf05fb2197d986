// Where the settings profile is looked for: DPATH's directories, the current directory, or
// the user's configuration directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/prf/prf.h"
#include "prftestutil.h"

using prftest::TempDir;

namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, std::optional<std::string> value) : name_(name) {
    if (const char *old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char *name_;
  std::optional<std::string> old_;
};

std::string Locate(const char *name) {
  char path[512];
  EXPECT_EQ(PrfLocateProfile(name, path, sizeof path), 0u);
  return path;
}

void Touch(const std::string &path) { prftest::WriteBytes(path, {'x'}); }

} // namespace

TEST(PrfPath, DpathIsSearchedInOrder) {
  TempDir one, two, three;
  Touch(two.file("QUORVANE.INI"));
  Touch(three.file("QUORVANE.INI"));
  ScopedEnv dpath("DPATH", one.path() + "::" + two.path() + "/:" + three.path());
  EXPECT_EQ(Locate("QUORVANE.INI"), two.file("QUORVANE.INI"));
}

TEST(PrfPath, DpathMatchesTheNameWithoutRegardToCase) {
  TempDir dir;
  Touch(dir.file("quorvane.ini"));
  ScopedEnv dpath("DPATH", dir.path());
  EXPECT_EQ(Locate("QUORVANE.INI"), dir.file("quorvane.ini"));
}

TEST(PrfPath, NameOnNoDpathDirectoryMeansTheCurrentDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("QUORVANE.INI")); // a directory does not count
  const std::string cases[] = {dir.path(), "", "/no/such/dir"};
  for (const std::string &value : cases) {
    ScopedEnv dpath("DPATH", value);
    EXPECT_EQ(Locate("QUORVANE.INI"), "QUORVANE.INI") << "DPATH=" << value;
  }
}

TEST(PrfPath, WithoutDpathTheConfigurationDirectoryIsMade) {
  TempDir dir;
  ScopedEnv dpath("DPATH", std::nullopt);
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.file("cfg"));
    EXPECT_EQ(Locate("QUORVANE.INI"), dir.file("cfg/quorvane/QUORVANE.INI"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("cfg/quorvane")));
  }
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
    ScopedEnv home("HOME", dir.file("home"));
    EXPECT_EQ(Locate("QUORVANE.INI"), dir.file("home/.config/quorvane/QUORVANE.INI"));
  }
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    EXPECT_EQ(Locate("QUORVANE.INI"), "QUORVANE.INI");
  }
}

TEST(PrfPath, ConfigurationDirectoryKeepsAnExistingNameOfOtherCase) {
  TempDir dir;
  ScopedEnv dpath("DPATH", std::nullopt);
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path());
  std::filesystem::create_directory(dir.file("quorvane"));
  Touch(dir.file("quorvane/Quorvane.ini"));
  EXPECT_EQ(Locate("QUORVANE.INI"), dir.file("quorvane/Quorvane.ini"));
}

TEST(PrfPath, LocatedProfileCanBeOpenedAndCreated) {
  TempDir dir;
  ScopedEnv dpath("DPATH", std::nullopt);
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path());
  const std::string path = Locate("QUORVANE.INI");
  const HINI hini = PrfOpenProfile(path.c_str());
  ASSERT_NE(hini, NULLHINI);
  EXPECT_TRUE(PrfCloseProfile(hini));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("quorvane/QUORVANE.INI")));
}

TEST(PrfPath, ResultThatDoesNotFitIsRefused) {
  ScopedEnv dpath("DPATH", "");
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
