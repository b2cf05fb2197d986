// The qvinfo program: progress, errors, manuals reached through links; and every manual
// installed on this machine converted and checked with qvxref and qvtree.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "infoconv/infofind.h"
#include "infoconv/infolinks.h"
#include "infoconv/infonames.h"
#include "infoconv/infoparse.h"
#include "infoconv/inforead.h"
#include "infofixture.h"
#include "tests/support/scratch.h"
#include "tests/support/spawn.h"

using infotest::InfoNode;

namespace {

struct ProgramRun {
  int Exit;
  std::string Out, Err;
};

ProgramRun RunProgram(const std::vector<std::string> &Argv, const std::string &InfoPath,
               const qvtest::ScratchDir &Dir) {
  std::vector<std::string> env = qvtest::EnvironWithout({"INFOPATH"});
  env.push_back("INFOPATH=" + InfoPath);
  qvtest::SpawnRequest req;
  req.Argv = Argv;
  req.pEnv = &env;
  req.StdOut = Dir / "stdout";
  req.StdErr = Dir / "stderr";
  qvtest::SpawnResult r = qvtest::SpawnAndWait(req);
  return {r.ExitCode(), qvtest::ReadFile(Dir / "stdout"), qvtest::ReadFile(Dir / "stderr")};
}

std::string Manual(const std::string &Name, const std::string &TopText) {
  return infotest::Preamble(Name) + InfoNode(Name, "Top", "Up: (dir)", TopText) +
         InfoNode(Name, "Foo", "Up: Top", "Foo text.\n");
}

TEST(QvInfoRun, ConvertsTheManualAndTheInstalledManualsItLinksTo) {
  qvtest::ScratchDir dir;
  dir.Write("info/m.info", Manual("m", "*note (n)Foo:: and *note (zz)Bar::\n"));
  dir.Write("info/n.info.gz", infotest::Gzip(Manual("n", "N.\n")));
  ProgramRun r = RunProgram({QVINFO, "m", dir / "out"}, dir / "info", dir);
  EXPECT_EQ(r.Exit, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_NE(r.Out.find("Processing File: " + dir / "info/m.info\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find(dir / "out/m.txt: 2 nodes"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("Processing File: " + dir / "info/n.info.gz\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("zz is not installed"), std::string::npos) << r.Out;
  EXPECT_TRUE(qvtest::FileExists(dir / "out/n.txt"));
  EXPECT_FALSE(qvtest::FileExists(dir / "out/dir.txt")) << "Up: (dir) alone converts no directory";
}

TEST(QvInfoRun, FailuresNameTheFileAndEndWithOne) {
  qvtest::ScratchDir dir;
  dir.Write("info/m.info", Manual("m", "M.\n"));
  std::string notInfo = dir.Write("notinfo.info", "plain text\n");
  std::string aFile = dir.Write("afile", "x");
  struct Case {
    std::vector<std::string> Args;
    const char *pMessage;
  } cases[] = {
      {{QVINFO, "nosuch", dir / "out"}, "qvinfo: cannot find the Info manual nosuch\n"},
      {{QVINFO, notInfo, dir / "out"}, "qvinfo: cannot convert "},
      {{QVINFO, "m", aFile}, "qvinfo: cannot create the output directory "},
  };
  for (const Case &c : cases) {
    ProgramRun r = RunProgram(c.Args, dir / "info", dir);
    EXPECT_EQ(r.Exit, 1) << c.Args[1];
    EXPECT_EQ(r.Err.rfind(c.pMessage, 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find(c.Args[c.Args[1] == "m" ? 2 : 1]), std::string::npos) << r.Err;
  }
  ProgramRun usage = RunProgram({QVINFO}, dir / "info", dir);
  EXPECT_EQ(usage.Exit, 0);
  EXPECT_NE(usage.Out.find("QVINFO <manual or Info file or dir> <output directory>"), std::string::npos);
}

// Every manual of the machine -------------------------------------------------------------

const char *const MachineInfo = "/usr/share/info";

// The names of the "Node:" and "Ref:" entries of the tag table of an Info file, read here on
// their own.
std::set<std::string> TagTableNames(const std::string &Path) {
  std::string text, note;
  ReadInfoBytes(Path.c_str(), text, note);
  std::set<std::string> names;
  std::size_t table = text.find("Tag Table:");
  for (std::size_t at = text.find('\n', table); table != std::string::npos && at != std::string::npos;
       at = text.find('\n', at + 1)) {
    std::size_t colon = text.find(": ", at), del = text.find('\x7f', at);
    if (del == std::string::npos || text.find('\n', at + 1) < del) continue;
    names.insert(FoldedName(text.substr(colon + 2, del - colon - 2)));
  }
  return names;
}

// The "Node:" entries of the tag table of an Info file, counted here on their own; -1 without one.
long TagTableCount(const std::string &Path) {
  std::string text, note;
  ReadInfoBytes(Path.c_str(), text, note);
  std::size_t table = text.find("\x1fTag Table:");
  if (table == std::string::npos) table = text.find("\x1f\nTag Table:");
  if (table == std::string::npos) return -1;
  std::size_t end = text.find('\x1f', table + 2);
  long count = 0;
  for (std::size_t at = text.find("\nNode: ", table); at != std::string::npos && at < end;
       at = text.find("\nNode: ", at + 1))
    ++count;
  return count;
}

struct ConvertedFile {
  std::set<std::string> Names;                       // every node, folded
  std::set<std::string> Titles;                      // titles of the nodes that have text
  std::vector<std::pair<std::string, std::string>> Redirects;   // file tag: file, node
  long TextNodes = 0;                                // nodes that are no redirect
};

ConvertedFile ReadConverted(const std::string &Path) {
  ConvertedFile f;
  for (const auto &[name, lines] : infotest::NodesOf(qvtest::ReadFile(Path))) {
    f.Names.insert(FoldedName(name));
    if (!lines.empty() && lines[0].rfind(";file() ", 0) == 0) {
      std::string param = lines[0].substr(8);
      std::size_t blank = param.find(' ');
      f.Redirects.emplace_back(param.substr(0, blank), param.substr(blank + 1));
      continue;
    }
    ++f.TextNodes;
    if (!lines.empty() && lines[0].rfind(";title() ", 0) == 0) f.Titles.insert(lines[0].substr(9));
  }
  return f;
}

TEST(QvInfoMachine, EveryInstalledManualConvertsAndItsLinksReachNodes) {
  qvtest::ScopedEnv only("INFOPATH", MachineInfo);
  std::vector<std::string> manuals = InstalledManuals();
  if (manuals.empty()) GTEST_SKIP() << "no Info manuals in " << MachineInfo;
  qvtest::ScratchDir dir;
  std::string out = dir / "out/";
  ProgramRun r = RunProgram({QVINFO, "dir", out}, MachineInfo, dir);
  ASSERT_EQ(r.Exit, 0) << r.Err;
  for (const std::string &path : manuals) {   // manuals the directory does not list
    if (!qvtest::FileExists(out + ManualFileName(InfoManualName(path)))) {
      ASSERT_EQ(RunProgram({QVINFO, path, out}, MachineInfo, dir).Exit, 0) << path;
    }
  }

  std::map<std::string, ConvertedFile> files;   // by file name
  for (const std::string &path : manuals) {
    std::string manual = InfoManualName(path);
    files[ManualFileName(manual)] = ReadConverted(out + ManualFileName(manual));
    long listed = TagTableCount(path);
    // The gathered index (and its letter pages) are nodes of ours the Info file does not have.
    std::string index = FoldedName("Index of " + manual), letter = ";;" + index;
    long pages = 0;
    for (const std::string &name : files[ManualFileName(manual)].Names)
      pages += name == index || (name.size() > letter.size() &&
                                 name.compare(name.size() - letter.size(), letter.size(), letter) == 0);
    if (listed >= 0) EXPECT_EQ(files[ManualFileName(manual)].TextNodes - pages, listed) << path;
  }
  files["dir.txt"] = ReadConverted(out + "dir.txt");

  // File tags: into a converted file they reach a node unless the Info manual itself lacks it;
  // outside the converted files the manual is not installed.
  std::set<std::string> titles, names;
  std::set<std::string> elsewhere;   // nodes of manuals not installed, and ones Info itself lacks
  for (const auto &[name, f] : files) {
    titles.insert(f.Titles.begin(), f.Titles.end());
    names.insert(f.Names.begin(), f.Names.end());
    for (const auto &[file, node] : f.Redirects) {
      auto target = files.find(file);
      if (target == files.end()) {
        EXPECT_EQ(FindInfoManual(file.substr(0, file.size() - 4)), "") << name << " -> " << file;
        elsewhere.insert(FoldedName(node));
        continue;
      }
      if (target->second.Names.count(FoldedName(node))) continue;
      std::string info = FindInfoManual(file.substr(0, file.size() - 4));
      EXPECT_FALSE(TagTableNames(info).count(FoldedName(node))) << name << " -> " << file << " " << node;
      elsewhere.insert(FoldedName(node));
      std::printf("a reference of %s to %s in %s, which does not have it\n", name.c_str(), node.c_str(),
                  info.c_str());
    }
  }

  // qvxref: every link names a node of the file it stands in.
  ProgramRun xref = RunProgram({QVXREF, out + "dir.txt", dir / "xref.out"}, MachineInfo, dir);
  ASSERT_EQ(xref.Exit, 0) << xref.Err;
  std::string link;
  std::size_t checked = 0;
  std::string xrefText = qvtest::ReadFile(dir / "xref.out");
  for (std::size_t at = 0, end; at < xrefText.size(); at = end + 2) {
    end = xrefText.find("\r\n", at);
    if (end == std::string::npos) end = xrefText.size();
    std::string line = xrefText.substr(at, end - at);
    if (!line.empty() && line[0] != ' ') {
      link = line;
      continue;
    }
    std::size_t open = line.rfind("  [");
    if (open == std::string::npos || line.back() != ']') continue;
    std::string file = line.substr(open + 3, line.size() - open - 4);
    ASSERT_TRUE(files.count(file)) << file;
    EXPECT_TRUE(files[file].Names.count(FoldedName(link))) << link << " in " << file;
    ++checked;
  }
  EXPECT_GT(checked, manuals.size());

  // qvtree from the directory: every node it reaches is one that exists (a missing node shows
  // its link name where a title stands; a node met again, marked *, its name).
  ProgramRun tree = RunProgram({QVTREE, out + "dir.txt", dir / "tree.out"}, MachineInfo, dir);
  ASSERT_EQ(tree.Exit, 0) << tree.Err;
  std::string treeText = qvtest::ReadFile(dir / "tree.out");
  std::size_t lines = 0;
  for (std::size_t at = 0, end; at < treeText.size(); at = end + 2) {
    end = treeText.find("\r\n", at);
    if (end == std::string::npos) end = treeText.size();
    std::string line = treeText.substr(at, end - at);
    std::size_t title = line.find("  ", line.find_first_not_of(" *"));
    if (title == std::string::npos) continue;
    std::string shown = line.substr(title + 2);
    EXPECT_TRUE(titles.count(shown) || names.count(FoldedName(shown)) ||
                elsewhere.count(FoldedName(shown)))
        << line;
    ++lines;
  }
  EXPECT_GT(lines, manuals.size());
}

}  // namespace
