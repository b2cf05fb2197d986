// Print All's tree walk on a cycle of 10,000 nodes: each node is printed once and the walk
// ends when the cycle closes.
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "common/linktarg.h"
#include "stressdata.h"
#include "viewer/print/printwalk.h"


// The walk finds each node by scanning its file from the top, so the cycle is spread over 100
// files of 100 nodes; the last node of each file links to a node whose file tag leads on.
TEST(StressPrintAll, TenThousandNodeLinkCycleIsPrintedOnce) {
  ScratchDir dir;
  constexpr int kFiles = 100;
  constexpr int kPerFile = 100;
  constexpr int kNodes = kFiles * kPerFile;
  auto fileName = [](int f) { return "C" + std::to_string(f) + ".TXT"; };
  for (int f = 0; f < kFiles; ++f) {
    std::string text;
    for (int j = 0; j < kPerFile; ++j) {
      const int n = f * kPerFile + j;
      const std::string name = "N" + std::to_string(n);
      const std::string next = j + 1 < kPerFile ? "N" + std::to_string(n + 1) : "Onward";
      text += ";start(" + name + ")\r\n;title(" + name + ") Node " + std::to_string(n) +
              "\r\nNext: ~" + next + "~\r\n;end(" + name + ")\r\n";
    }
    const int nextFile = (f + 1) % kFiles;
    text += ";start(Onward)\r\n;file(Onward) " + fileName(nextFile) + " N" +
            std::to_string(nextFile * kPerFile) + "\r\n;end(Onward)\r\n";
    stress::WriteFile((dir / fileName(f)), text);
  }

  const std::string out = (dir / "ALL.PRN");
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string where = dir.path() + "/";
  NEWFILE *first = CreateNewFile("C0.TXT N0", "N0", where.c_str(), TRUE);
  ASSERT_NE(first, nullptr);
  const std::atomic<USHORT> quit{0};
  const ULONG printed = PrintTree(first, static_cast<HFILE>(fd), &quit, nullptr, nullptr);
  close(fd);

  EXPECT_GE(printed, ULONG(kNodes));
  const std::string text = stress::ReadFile(out);
  std::size_t titles = 0;
  for (std::size_t at = text.find("Node "); at != std::string::npos; at = text.find("Node ", at + 1))
    ++titles;
  EXPECT_EQ(titles, std::size_t(kNodes)) << "every node once, the cycle not followed again";
  EXPECT_NE(text.find("Node " + std::to_string(kNodes - 1) + "-"), std::string::npos)
      << "the last node was printed";
}
