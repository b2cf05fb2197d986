// The console programs on large documents: 1,000 files joined by file tags, and a cycle of
// 10,000 nodes each linking to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "stressdata.h"
#include "tools/index.h"
#include "tools/tree.h"
#include "tools/xref.h"


namespace {

std::string FileName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d.TXT", i);
  return name;
}

std::string NodeName(int i) { return "Node" + std::to_string(i); }

// File i holds node i, which links to node i+1, and a node whose file tag leads to file i+1.
void WriteChainOfFiles(const ScratchDir &dir, int count) {
  for (int i = 0; i < count; ++i) {
    std::string text = ";start(" + NodeName(i) + ")\r\n;title(" + NodeName(i) + ") Node " +
                       std::to_string(i) + "\r\n";
    if (i + 1 < count) text += "On to ~" + NodeName(i + 1) + "~.\r\n";
    text += ";end(" + NodeName(i) + ")\r\n";
    if (i + 1 < count) {
      const std::string next = NodeName(i) + " next";
      text += ";start(" + next + ")\r\n;file(" + next + ") " + FileName(i + 1) + " " +
              NodeName(i + 1) + "\r\n;end(" + next + ")\r\n";
    }
    stress::WriteFile((dir / FileName(i)), text);
  }
}

std::string PathOption(const ScratchDir &dir) { return "/p=" + (dir / "QVPATH.PTH"); }

std::size_t CountOf(const std::string &text, const std::string &what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

} // namespace

TEST(StressTools, ThousandFilesJoinedByFileTags) {
  ScratchDir dir;
  constexpr int kFiles = 1000;
  WriteChainOfFiles(dir, kFiles);
  const std::string start = (dir / FileName(0));

  const std::string index = (dir / "INDEX.TXT");
  EXPECT_EQ(stress::RunQuietly(QvIndexMain, {"qvindex", start, index, PathOption(dir)}), 0);
  const std::string indexText = stress::ReadFile(index);
  for (int i : {0, 1, 500, kFiles - 1})
    EXPECT_NE(indexText.find("^" + NodeName(i) + "^\r\n"), std::string::npos) << NodeName(i);
  EXPECT_EQ(CountOf(indexText, ";start("), kFiles + 1) << "the index node and one stub per node";

  const std::string xref = (dir / "XREF.TXT");
  EXPECT_EQ(stress::RunQuietly(QvXrefMain, {"qvxref", start, xref, PathOption(dir)}), 0);
  const std::string xrefText = stress::ReadFile(xref);
  EXPECT_NE(xrefText.find(NodeName(kFiles - 1) + "\r\n"), std::string::npos)
      << "the link in the next-to-last file was reached";
}

TEST(StressTools, TreeOfTenThousandNodeLinkCycle) {
  ScratchDir dir;
  constexpr int kNodes = 10000;
  const std::string path = (dir / "CYCLE.TXT");
  int written = 0;
  stress::WriteFile(path, [&](std::string &piece) {
    for (int n = 0; n < 500 && written < kNodes; ++n, ++written) {
      const std::string name = NodeName(written);
      piece += ";start(" + name + ")\r\n;title(" + name + ") " + name + "\r\nNext: ~" +
               NodeName((written + 1) % kNodes) + "~\r\n;end(" + name + ")\r\n";
    }
    return written < kNodes;
  });

  const std::string tree = (dir / "CYCLE.TRE");
  EXPECT_EQ(stress::RunQuietly(QvTreeMain, {"qvtree", path, tree, PathOption(dir)}), 0);
  const std::string treeText = stress::ReadFile(tree);
  EXPECT_EQ(CountOf(treeText, "\r\n"), std::size_t(kNodes) + 1)
      << "each node once, then the first node met again";
  EXPECT_EQ(treeText.rfind(" *" + std::to_string(kNodes) + "  " + NodeName(0) + "\r\n"),
            treeText.size() - std::to_string(kNodes).size() - NodeName(0).size() - 6)
      << "the cycle closes at depth " << kNodes;
}

// A chain of 100,000 nodes, each linking to the next and the last back to the first: every
// line stays within its limit, the levels count on past 65535, the file stays small.
TEST(StressTools, TreeOfAHundredThousandNodeChainKeepsItsLinesShort) {
  ScratchDir dir;
  constexpr int kNodes = 100000;
  const std::string path = (dir / "CHAIN.TXT");
  int written = 0;
  stress::WriteFile(path, [&](std::string &piece) {
    for (int n = 0; n < 1000 && written < kNodes; ++n, ++written) {
      const std::string name = NodeName(written);
      piece += ";start(" + name + ")\r\n;title() A rather long title for node " + name +
               ", long enough to be cut once the indentation is deep\r\nNext: ~" +
               NodeName((written + 1) % kNodes) + "~\r\n;end(" + name + ")\r\n";
    }
    return written < kNodes;
  });
  const std::string tree = (dir / "CHAIN.TRE");
  ASSERT_EQ(stress::RunQuietly(QvTreeMain, {"qvtree", path, tree, PathOption(dir)}), 0);
  const std::string text = stress::ReadFile(tree);
  EXPECT_LT(text.size(), std::size_t{kNodes + 1} * 199);
  std::size_t at = 0, longest = 0;
  for (long level = 0; at < text.size(); ++level) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(at, end - at);
    longest = std::max(longest, line.size() + 2);
    const std::size_t mark = line.find_first_not_of(' ');
    ASSERT_NE(mark, std::string::npos) << level;
    const bool last = level == kNodes;
    const std::string shown = (last ? "*" : "") + std::to_string(level) + "  ";   // the mark is a blank
    ASSERT_EQ(line.compare(mark, shown.size(), shown), 0) << "line " << level << ": " << line;
    EXPECT_LE(line.size() + 2, last ? 499u : 199u) << level;
    at = end + 2;
    if (last) {
      EXPECT_EQ(at, text.size());
    }
  }
  EXPECT_EQ(longest, 199u) << "deep lines are cut to the limit";
}

TEST(StressTools, NestedStartLinesShowProgressWithoutHoldingIt) {
  // 10,000 start lines one inside the other and never ended: each node's scan runs to the end
  // of the file, 50 million lines scanned in all, each shown as a progress dot.
  ScratchDir dir;
  constexpr int kNodes = 10000;
  const std::string path = (dir / "NESTED.TXT");
  int written = 0;
  stress::WriteFile(path, [&](std::string &piece) {
    for (int n = 0; n < 1000 && written < kNodes; ++n, ++written)
      piece += ";start(" + NodeName(written) + ")\r\n";
    if (written == kNodes) piece += "the innermost text\r\n";
    return written < kNodes;
  });
  const long peakBefore = stress::PeakResidentKiB();
  EXPECT_EQ(stress::RunQuietly(QvIndexMain, {"qvindex", path, (dir / "INDEX.TXT")}), 0);
  EXPECT_EQ(stress::RunQuietly(QvXrefMain, {"qvxref", path, (dir / "XREF.TXT")}), 0);
  EXPECT_EQ(stress::ReadFile((dir / "INDEX.TXT")), ";start(Index)\r\n;end(Index)\r\n\r\n");
  if (stress::MemoryIsMeasurable()) {
    // The file's lines and names; its 50 MB of dots are not kept.
    EXPECT_LT(stress::PeakResidentKiB() - peakBefore, 16 * 1024);
  }
}
