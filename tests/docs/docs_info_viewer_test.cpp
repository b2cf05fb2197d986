// docs_info_viewer_test.cpp - the built viewer reads Info manuals: qvpm --info opens the
// directory, a manual converts when it is first reached, Sections > Index opens its index, a
// reference leads into another manual and Esc comes back. Headless, driven by a QV_SCRIPT file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/docs/viewerrun.h"
#include "tests/infoconv/infofixture.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

using doccheck::HasLine;
using doccheck::ShowLines;
using infotest::InfoNode;

// The directory lists m and n; m has an index and a reference into n.
void WriteManuals(const qvtest::ScratchDir &Dir) {
  // Em stands first in the menu because the first test presses Enter on the freshly opened
  // directory and expects manual m. The entry "(m)" names no node, so the manual opens at its Top.
  Dir.Write("info/dir", "This is the dir file.\n" +
                            InfoNode("dir", "Top", "", "* Menu:\n\nTest\n* Em: (m).   The m manual.\n"
                                                       "* En: (n).   The n manual.\n"));
  // The index marker holds NUL bytes, so its length of 11 is passed explicitly; without it the
  // string would end at the first NUL, before any text. A changed marker needs a new count. The
  // entry is written "usage" while the node is "Usage", so following it also exercises a match
  // that ignores case.
  Dir.Write("info/m.info.gz",
            infotest::Gzip(infotest::Preamble("m") +
                           InfoNode("m", "Top", "Up: (dir)", "* Menu:\n\n* Usage::   Using it.\n* Index::\n") +
                           InfoNode("m", "Usage", "", "See *note (n)Foo:: for more.\n") +
                           InfoNode("m", "Index", "Up: Top",
                                    std::string("\0\b[index\0\b]", 11) +
                                        "\n* Menu:\n\n* usage:   Usage.   (line 1)\n")));
  // Compressed with xz where m uses gzip, so following the reference covers a second format. Foo
  // is not the first node, so landing there shows that the node part of "(n)Foo" was used.
  Dir.Write("info/n.info.xz", infotest::Xz(infotest::Preamble("n") +
                                           InfoNode("n", "Top", "", "N.\n") +
                                           InfoNode("n", "Foo", "Up: Top", "Foo of n.\n")));
}

TEST(DocsInfoViewer, DirectoryManualIndexAndAnotherManualAndBack) {
  qvtest::ScratchDir dir;
  WriteManuals(dir);
  // Both variables must be set before the viewer starts: one leads it to the manuals above, the
  // other puts the converted text under the scratch directory, where the expected paths point.
  qvtest::ScopedEnv infopath("INFOPATH", (dir / "info").c_str());
  qvtest::ScopedEnv cache("XDG_CACHE_HOME", (dir / "cache").c_str());
  const std::string cached = dir / "cache/quorvane/info/";
  // The answer comes before the menu command because it has to be waiting when the index dialog
  // opens.
  doccheck::ViewerRun run = doccheck::RunViewer(
      QV_QVPM, fs::current_path() / "viewer-info", {"--info"},
      {"key Enter", "answer press 1", "menu 20022", "key Enter", "key Enter", "key Esc"});
  EXPECT_EQ(run.exitCode, 0);
  // Six steps give seven states: states[0] is the view before any step and states[i] the view
  // after step i, so states[3] follows the menu command. The assertion also guards the indexing
  // below.
  ASSERT_EQ(run.states.size(), 7u);
  EXPECT_TRUE(HasLine(run.states[0], "node Top")) << ShowLines(run.states[0]);
  EXPECT_TRUE(HasLine(run.states[0], "file " + cached + "dir.txt")) << ShowLines(run.states[0]);
  EXPECT_TRUE(HasLine(run.states[1], "file " + cached + "m.txt")) << ShowLines(run.states[1]);
  EXPECT_TRUE(HasLine(run.states[1], "node Top")) << ShowLines(run.states[1]);
  EXPECT_TRUE(HasLine(run.states[3], "node Index of m")) << ShowLines(run.states[3]);
  // The index entry "usage" leads to the node Usage, spelled as the entry spells it.
  EXPECT_TRUE(HasLine(run.states[4], "node usage")) << ShowLines(run.states[4]);
  EXPECT_TRUE(HasLine(run.states[5], "node Foo")) << ShowLines(run.states[5]);
  EXPECT_TRUE(HasLine(run.states[5], "file " + cached + "n.txt")) << ShowLines(run.states[5]);
  EXPECT_TRUE(HasLine(run.states[6], "node usage")) << ShowLines(run.states[6]);
  EXPECT_TRUE(HasLine(run.states[6], "file " + cached + "m.txt")) << ShowLines(run.states[6]);
  for (const std::string &line : run.states.back())
    EXPECT_EQ(line.rfind("messagebox", 0), std::string::npos) << line;
}

TEST(DocsInfoViewer, AnInfoFileOpensByItsContentAndAnUnknownManualFailsToStart) {
  qvtest::ScratchDir dir;
  WriteManuals(dir);
  qvtest::ScopedEnv infopath("INFOPATH", (dir / "info").c_str());
  qvtest::ScopedEnv cache("XDG_CACHE_HOME", (dir / "cache").c_str());
  // The copy is still gzip data but has lost its extension, so only the content can tell what it
  // is.
  fs::copy_file(dir / "info/m.info.gz", dir / "manual-without-a-telling-name");
  doccheck::ViewerRun byPath =
      doccheck::RunViewer(QV_QVPM, fs::current_path() / "viewer-info-path", {dir / "manual-without-a-telling-name"}, {});
  EXPECT_EQ(byPath.exitCode, 0);
  ASSERT_FALSE(byPath.states.empty());
  // The converted file takes its name from the opened file, not from the manual name m in its
  // preamble.
  EXPECT_TRUE(HasLine(byPath.states[0], "file " + dir / "cache/quorvane/info/manual-without-a-telling-name.txt"))
      << ShowLines(byPath.states[0]);
  doccheck::ViewerRun unknown =
      doccheck::RunViewer(QV_QVPM, fs::current_path() / "viewer-info-none", {"--info", "nosuch"}, {});
  EXPECT_EQ(unknown.exitCode, 1);
}

}  // namespace
