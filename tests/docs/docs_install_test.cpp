// docs_install_test.cpp - `cmake --install` into a fresh prefix puts the help, the guide, the
// search path file, the man pages, the desktop entry and the icon in their places, and the
// installed search path file leads a program started from elsewhere to the guide's folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/docs/doccheck.h"
#include "tests/docs/runprog.h"
#include "tests/docs/viewerrun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QV_SOURCE_DIR;

std::string ReadText(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Relative names of the regular files under dir.
std::set<std::string> FilesUnder(const fs::path &dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_regular_file()) names.insert(fs::relative(it->path(), dir).generic_string());
  return names;
}

class DocsInstalled : public ::testing::Test {
 protected:
  // Each test process installs into a prefix of its own: ctest runs the cases side by side.
  static void SetUpTestSuite() {
    prefix_ = fs::current_path() / ("install-prefix-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(prefix_, ec);
    installed_ = doccheck::RunProgram({QV_CMAKE, "--install", QV_BUILD_DIR, "--prefix",
                                       prefix_.string()},
                                      nullptr) == 0;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(prefix_, ec);
  }
  void SetUp() override { ASSERT_TRUE(installed_) << "cmake --install failed"; }
  static fs::path Share() { return prefix_ / QV_DATADIR / "quorvane"; }

  static fs::path prefix_;
  static bool installed_;
};

fs::path DocsInstalled::prefix_;
bool DocsInstalled::installed_ = false;

TEST_F(DocsInstalled, SearchPathFilesListTheShareFolders) {
  std::vector<std::string> expected = {(Share() / "help").string() + "/",
                                       (Share() / "guide").string() + "/",
                                       (Share() / "guide" / "extras").string() + "/"};
  for (const fs::path &file : {prefix_ / QV_BINDIR / "QVPATH.PTH", Share() / "QVPATH.PTH"}) {
    std::vector<std::string> entries;
    ASSERT_TRUE(doccheck::ReadLines(file.string(), &entries)) << file;
    EXPECT_EQ(entries, expected) << file;
    EXPECT_NE(ReadText(file).find(expected[0] + "\r\n"), std::string::npos) << "CR LF in " << file;
  }
}

TEST_F(DocsInstalled, HelpAndGuideAreComplete) {
  EXPECT_EQ(FilesUnder(Share() / "help"), FilesUnder(kSource / "docs" / "help"));
  std::set<std::string> guide = FilesUnder(kSource / "docs" / "guide");
#ifdef QV_HAVE_QVINDEX
  guide.insert("gindex.txt");
#endif
  EXPECT_EQ(FilesUnder(Share() / "guide"), guide);
}

TEST_F(DocsInstalled, ManPagesDesktopEntryAndIcon) {
  for (const char *page : {"man1/qvpm.1", "man1/qvindex.1", "man1/qvxref.1", "man1/qvtree.1",
                           "man1/qvinfo.1", "man5/qvformat.5"})
    EXPECT_TRUE(fs::is_regular_file(prefix_ / QV_MANDIR / page)) << page;
  std::string desktop = ReadText(prefix_ / QV_DATADIR / "applications" / "quorvane.desktop");
  EXPECT_NE(desktop.find("\nExec=qvpm %f\n"), std::string::npos);
  EXPECT_NE(desktop.find("\nIcon=quorvane\n"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(prefix_ / QV_DATADIR / "icons/hicolor/scalable/apps/quorvane.svg"));
}

#ifdef QV_HAVE_QVTREE
// The installed qvtree reads the installed QVPATH.PTH beside it, whatever the current
// directory, and so reaches the node in the guide's subfolder.
TEST_F(DocsInstalled, InstalledTreeWalkReachesTheSubfolder) {
  fs::path out = fs::current_path() / "installed-guide.tre";
  fs::remove(out);
  int rc = doccheck::RunProgram({(prefix_ / QV_BINDIR / "qvtree").string(),
                                 (Share() / "guide" / "guide.txt").string(), out.string()},
                                nullptr);
  ASSERT_EQ(rc, 0);
  std::string tree = ReadText(out);
  EXPECT_NE(tree.find(" 0  Welcome to Quorvane\r\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("  More in a subdirectory\r\n"), std::string::npos) << tree;
}
#endif

#ifdef QV_HAVE_QVPM
// The installed viewer, started by its full path from a folder that holds no document, opens
// the installed guide, and Help opens the installed reader's help.
TEST_F(DocsInstalled, InstalledViewerFindsItsGuideAndHelp) {
  doccheck::ViewerRun run = doccheck::RunViewer((prefix_ / QV_BINDIR / "qvpm").string(),
                                                (fs::current_path() / "installed-viewer").string(),
                                                {}, {"key F1"});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_TRUE(doccheck::HasLine(run.states[0],
                                "file " + (Share() / "guide" / "guide.txt").string()))
      << doccheck::ShowLines(run.states[0]);
  EXPECT_TRUE(doccheck::HasLine(run.states[1],
                                "file " + (Share() / "help" / "QVPMHELP.HLP").string()))
      << doccheck::ShowLines(run.states[1]);
}
#endif

#if defined(QV_CPACK) && defined(QV_DPKG_DEB)
// CPack makes a Debian package that holds the whole installation, with a search path file
// that names the package's own share directories under /usr.
TEST(DocsPackage, DebianPackageHoldsTheInstallation) {
  fs::path dir = fs::current_path() / "package";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string log;
  int rc = doccheck::RunProgram({QV_CPACK, "-G", "DEB", "--config",
                                 std::string(QV_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                                 dir.string()},
                                &log, true);
  ASSERT_EQ(rc, 0) << log;
  fs::path deb;
  for (const auto &entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << log;
  fs::path root = dir / "root";
  ASSERT_EQ(doccheck::RunProgram({QV_DPKG_DEB, "-x", deb.string(), root.string()}, nullptr), 0);
  std::vector<std::string> files = {"usr/share/quorvane/guide/guide.txt",
                                    "usr/share/quorvane/help/QVPMHELP.HLP",
                                    "usr/share/quorvane/help/QVPMAUTH.HLP",
                                    "usr/share/man/man1/qvpm.1",
                                    "usr/share/man/man5/qvformat.5",
                                    "usr/share/applications/quorvane.desktop",
                                    "usr/share/icons/hicolor/scalable/apps/quorvane.svg"};
#ifdef QV_HAVE_QVTREE
  files.push_back("usr/bin/qvtree");
#endif
#ifdef QV_HAVE_QVPM
  files.push_back("usr/bin/qvpm");
#endif
  for (const std::string &file : files) EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  std::vector<std::string> entries;
  ASSERT_TRUE(doccheck::ReadLines((root / "usr/bin/QVPATH.PTH").string(), &entries));
  EXPECT_EQ(entries, (std::vector<std::string>{"/usr/share/quorvane/help/",
                                               "/usr/share/quorvane/guide/",
                                               "/usr/share/quorvane/guide/extras/"}));
}
#endif

#ifdef QV_GROFF
// Every man page formats without a warning.
TEST(DocsManPages, FormatCleanly) {
  for (const char *page : {"qvpm.1", "qvindex.1", "qvxref.1", "qvtree.1", "qvinfo.1", "qvformat.5"}) {
    std::string out;
    int rc = doccheck::RunProgram({QV_GROFF, "-man", "-Tutf8", "-ww", "-z",
                                   (kSource / "docs" / "man" / page).string()},
                                  &out, true);
    EXPECT_EQ(rc, 0) << page;
    EXPECT_EQ(out, "") << page;
  }
}
#endif

}  // namespace
