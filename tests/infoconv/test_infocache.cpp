// The cache of converted manuals, finding manuals along INFOPATH, and the viewer's start on one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include "common/locfile.h"
#include "infoconv/infocache.h"
#include "infoconv/infofind.h"
#include "infoconv/infostart.h"
#include "infofixture.h"
#include "tests/support/scratch.h"

using infotest::HasLine;
using infotest::HasShownLine;
using infotest::InfoNode;
using infotest::NodesOf;

namespace {

// Builds a manual of two nodes. Invoking has the same body, "Run it.", whatever the name, so a
// test can follow a link such as (sed)Invoking and recognise the result by that line.
std::string Manual(const std::string &Name, const std::string &TopText) {
  return infotest::Preamble(Name) + InfoNode(Name, "Top", "Up: (dir)", TopText) +
         InfoNode(Name, "Invoking", "Up: Top", "Run it.\n");
}

// Each menu line has a label and a bare manual in parentheses, as in "* sed: (sed).   The sed
// manual.". No node is named, so a link made from it has to lead to the manual's Top node.
std::string DirFile(const std::vector<std::string> &Manuals) {
  std::string menu = "* Menu:\n\nBasics\n";
  for (const std::string &m : Manuals) menu += "* " + m + ": (" + m + ").   The " + m + " manual.\n";
  return "This is the dir file.\n" + InfoNode("dir", "Top", "", "Directory\n\n" + menu);
}

// Points both the cache and the manual search path into one scratch directory, so the tests depend
// on no manual installed on the machine and write no file into the user's own cache.
class InfoCache : public testing::Test {
 protected:
  // Must stay the first data member: the initialisers of cache and infopath below call dir.path(),
  // and members are initialised in the order of their declaration.
  qvtest::ScratchDir dir;
  std::string infoDir() const { return dir.path() + "/info/"; }
  std::string cacheDir() const { return dir.path() + "/cache/quorvane/info/"; }
  qvtest::ScopedEnv cache{"XDG_CACHE_HOME", (dir.path() + "/cache").c_str()};
  qvtest::ScopedEnv infopath{"INFOPATH", (dir.path() + "/info").c_str()};
};

TEST_F(InfoCache, ConvertsOnceAndAgainWhenTheInfoFileChanges) {
  std::string path = dir.Write("info/sed.info.gz", infotest::Gzip(Manual("sed", "Old.\n")));
  ASSERT_EQ(InfoCacheDir(), cacheDir());
  InfoConversion result;
  EXPECT_EQ(PrepareInfoManual(path, cacheDir(), result), InfoPrepared::Converted);
  EXPECT_EQ(result.OutputPath, cacheDir() + "sed.txt");
  EXPECT_EQ(PrepareInfoManual(path, cacheDir(), result), InfoPrepared::UpToDate);
  dir.Write("info/sed.info.gz", infotest::Gzip(Manual("sed", "New text.\n")));
  // A fixed time in 2033 makes the file's times differ from those of the first write, even when
  // both writes fall within the same tick of the file system's clock.
  struct utimbuf later = {2000000000, 2000000000};
  utime(path.c_str(), &later);
  EXPECT_EQ(PrepareInfoManual(path, cacheDir(), result), InfoPrepared::Converted);
  EXPECT_TRUE(HasLine(NodesOf(qvtest::ReadFile(result.OutputPath))["Top"], "New text."));
  // A new piece beside a manual is part of its state too.
  std::string before = InfoSourceStamp(path);
  dir.Write("info/sed.info-1.gz", infotest::Gzip(Manual("sed", "Piece.\n")));
  EXPECT_NE(InfoSourceStamp(path), before);
}

TEST_F(InfoCache, LinkedManualIsConvertedWhenALinkFirstReachesIt) {
  dir.Write("info/grep.info", Manual("grep", "See *note (sed)Invoking::.\n"));
  dir.Write("info/sed.info.xz", infotest::Xz(Manual("sed", "Sed.\n")));
  InfoConversion result;
  ASSERT_EQ(PrepareInfoManual(infoDir() + "grep.info", InfoCacheDir(), result), InfoPrepared::Converted);
  // sed comes from the reference in the text, dir from the "Up: (dir)" of the Top node's header.
  // Both are only reported here; the next check shows that sed has not been converted along with
  // grep.
  EXPECT_EQ(result.OtherManuals, std::set<std::string>({"sed", "dir"}));
  EXPECT_FALSE(qvtest::FileExists(cacheDir() + "sed.txt"));
  // From here on LocateFile can have a missing sed.txt made in the cache folder while it looks for
  // it, which is why the same lookup succeeds and the file can be read afterwards.
  SetLocateProvider(ProvideInfoFile);
  char found[300] = {};
  EXPECT_EQ(LocateFile("sed.txt", cacheDir().c_str(), found), 0u);
  // The buffer receives only the folder, with its closing slash, and not the file name.
  EXPECT_EQ(std::string(found), cacheDir());
  EXPECT_TRUE(HasLine(NodesOf(qvtest::ReadFile(cacheDir() + "sed.txt"))["Invoking"], "Run it."));
  // Names that are no manual, and other folders, are left alone.
  EXPECT_NE(LocateFile("nosuch.txt", cacheDir().c_str(), found), 0u);
  // grep has a manual and was converted above, so this lookup fails because of the folder asked
  // for and not because of the name.
  EXPECT_NE(LocateFile("grep.txt", (dir.path() + "/").c_str(), found), 0u);
  // The provider outlives the test, so it is taken out again. The one ASSERT of this test stands
  // before it is set and so cannot leave it behind.
  SetLocateProvider(nullptr);
}

TEST_F(InfoCache, DirectoryMergesTheDirFilesOrListsTheManuals) {
  dir.Write("info/dir", DirFile({"sed"}));
  dir.Write("more/dir", DirFile({"grep"}));
  qvtest::ScopedEnv both("INFOPATH", (dir.path() + "/info:" + dir.path() + "/more").c_str());
  InfoConversion result;
  ASSERT_EQ(PrepareInfoDirectory(InfoCacheDir(), result), InfoPrepared::Converted);
  auto nodes = NodesOf(qvtest::ReadFile(result.OutputPath));
  auto top = nodes["Top"];
  // The description keeps its column: "* sed: (sed)." has 13 characters and 3 spaces follow, so it
  // starts at column 16, as it does after the 5 characters of the bullet, a space and "sed" and 11
  // spaces.
  EXPECT_TRUE(HasShownLine(top, "\u2022 sed           The sed manual.")) << testing::PrintToString(top);
  EXPECT_TRUE(HasShownLine(top, "\u2022 grep            The grep manual.")) << testing::PrintToString(top);
  EXPECT_TRUE(HasLine(nodes["sed;;(sed)"], ";file() sed.txt Top"));
  EXPECT_EQ(PrepareInfoDirectory(InfoCacheDir(), result), InfoPrepared::UpToDate);

  // This folder has no dir file, so the directory has to be made from the manuals found there. It
  // also replaces a result that was up to date for the former path.
  qvtest::ScopedEnv none("INFOPATH", (dir.path() + "/bare").c_str());
  dir.Write("bare/zed.info.gz", infotest::Gzip(Manual("zed", "Z.\n")));
  dir.Write("bare/zed.info-1.gz", infotest::Gzip(Manual("zed", "Z.\n")));
  ASSERT_EQ(PrepareInfoDirectory(InfoCacheDir(), result), InfoPrepared::Converted);
  top = NodesOf(qvtest::ReadFile(result.OutputPath))["Top"];
  EXPECT_TRUE(HasShownLine(top, "\u2022 zed")) << testing::PrintToString(top);
  // zed.info-1.gz is a piece of zed and must not be listed as a manual of its own.
  EXPECT_EQ(InstalledManuals(), std::vector<std::string>({dir.path() + "/bare/zed.info.gz"}));
}

TEST_F(InfoCache, InfoPathEntriesAndTheStandardDirectories) {
  // One entry lacks the closing slash and one has it; both come back with exactly one.
  qvtest::ScopedEnv path("INFOPATH", "/a:/b/");
  EXPECT_EQ(InfoSearchDirs(), std::vector<std::string>({"/a/", "/b/"}));
  // The empty entry after the last colon stands for the standard directories, which follow the
  // named ones.
  qvtest::ScopedEnv open("INFOPATH", "/a:");
  std::vector<std::string> dirs = InfoSearchDirs();
  ASSERT_GT(dirs.size(), 1u);
  EXPECT_EQ(dirs[0], "/a/");
  EXPECT_NE(std::find(dirs.begin(), dirs.end(), "/usr/share/info/"), dirs.end());
}

TEST_F(InfoCache, FindsManualsByNameAndCompression) {
  // The contents are neither Info nor compressed data, so these lookups can succeed only by file
  // name.
  dir.Write("info/sed.info.gz", "x");
  dir.Write("info/Bash.info.xz", "x");
  dir.Write("info/plain", "x");
  EXPECT_EQ(FindInfoManual("sed"), infoDir() + "sed.info.gz");
  EXPECT_EQ(FindInfoManual("sed.info"), infoDir() + "sed.info.gz");
  EXPECT_EQ(FindInfoManual("Bash"), infoDir() + "Bash.info.xz");
  EXPECT_EQ(FindInfoManual("plain"), infoDir() + "plain");
  EXPECT_EQ(FindInfoManual("nosuch"), "");
}

TEST_F(InfoCache, ViewerStartTellsInfoFromOtherFiles) {
  dir.Write("info/dir", DirFile({"sed"}));
  dir.Write("info/sed.info.gz", infotest::Gzip(Manual("sed", "Sed.\n")));
  std::string odd = dir.Write("notes", Manual("notes", "Notes.\n"));   // Info without the name
  std::string text = dir.Write("plain.txt", ";start(Top)\r\nx\r\n;end(Top)\r\n");
  // Path is empty unless a document is ready. The "/np" cases check that a switch after --info is
  // not taken for a manual's name and that one after the name does no harm.
  struct Case {
    std::vector<std::string> Args;
    InfoStart Expected;
    std::string Path;
  } cases[] = {
      {{"qvpm", "--info"}, InfoStart::Ready, cacheDir() + "dir.txt"},
      {{"qvpm", "--info", "/np"}, InfoStart::Ready, cacheDir() + "dir.txt"},
      {{"qvpm", "--info", "sed", "/np"}, InfoStart::Ready, cacheDir() + "sed.txt"},
      {{"qvpm", "--info", "nosuch"}, InfoStart::Failed, ""},
      {{"qvpm", odd}, InfoStart::Ready, cacheDir() + "notes.txt"},
      {{"qvpm", text}, InfoStart::NotInfo, ""},
      {{"qvpm"}, InfoStart::NotInfo, ""},
  };
  for (Case &c : cases) {
    std::vector<char *> argv;
    // argv points into the strings of the case itself, so the loop takes the cases by non-const
    // reference and they outlive the call.
    for (std::string &a : c.Args) argv.push_back(a.data());
    std::string path, reason;
    EXPECT_EQ(InfoStartDocument(static_cast<int>(argv.size()), argv.data(), path, reason), c.Expected)
        << c.Args.back() << ": " << reason;
    EXPECT_EQ(path, c.Path) << c.Args.back();
    // The reason has to name the manual that was asked for; "nosuch" is the only failing case in
    // the table.
    if (c.Expected == InfoStart::Failed) EXPECT_NE(reason.find("nosuch"), std::string::npos);
  }
}

}  // namespace
