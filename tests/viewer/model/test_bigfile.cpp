// Fetching from big files: the node scan passes over lines without copying them, and must
// stop exactly where reading every line would stop, across buffer fills, every kind of line
// end and lines longer than the reader's buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "common/filebuff.h"
#include "common/scanner.h"
#include "modeltest.h"
#include "platform/os/chartext.h"

namespace {

// The scan as the reader's plain use makes it: every line read, compared and freed.
std::string ScanEveryLine(const std::string &Path, const std::string &Name, std::string *pNext) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(Path.c_str());
  std::string Key = ";start(" + Name + ")", Found = "<none>";
  while (!FBDone(pFBI)) {
    PSZ p = GetNextLine(pFBI, nullptr);
    if (!p) continue;
    bool bMatch = QvAsciiNCaseCmp(p, Key.c_str(), Key.size()) == 0;
    if (bMatch) Found = p;
    free(p);
    if (bMatch) break;
  }
  PSZ pAfter = GetNextLine(pFBI, nullptr);
  *pNext = pAfter ? pAfter : "<end>";
  free(pAfter);
  FBClose(pFBI);
  return Found;
}

std::string ScanWithNodeScanner(const std::string &Path, const std::string &Name, std::string *pNext) {
  PFILEBUFFERINFO pFBI = PrimeFileBuffer(Path.c_str());
  PSZ p = NodeScanner(Name.c_str(), pFBI);
  std::string Found = p ? p : "<none>";
  free(p);
  PSZ pAfter = GetNextLine(pFBI, nullptr);
  *pNext = pAfter ? pAfter : "<end>";
  free(pAfter);
  FBClose(pFBI);
  return Found;
}

// A file of random lines: text with semicolons inside, start lines, empty lines, lines longer
// than the reader's buffer, with CR LF, LF and CR ends mixed.
std::string RandomDocument(std::mt19937 &Rng, int Nodes) {
  const char *Ends[] = {"\r\n", "\n", "\r"};
  std::string Doc;
  for (int n = 0; n < Nodes; n++) {
    auto End = [&] { return Ends[Rng() % 3]; };
    Doc += ";start(N" + std::to_string(n) + ") tail" + End();
    int Lines = static_cast<int>(Rng() % 40);
    for (int l = 0; l < Lines; l++) {
      switch (Rng() % 6) {
        case 0: Doc += End(); break;
        case 1: Doc += "text; with ;start(N" + std::to_string(n + 1) + ") inside"; Doc += End(); break;
        case 2: Doc += std::string(Rng() % 70000, 'x') + ";start(N" + std::to_string(n + 2) + ")"; Doc += End(); break;
        default: Doc += "plain line " + std::to_string(l); Doc += End(); break;
      }
    }
  }
  return Doc;
}

TEST(BigFile, NodeScannerStopsWhereReadingEveryLineStops) {
  std::mt19937 Rng(20261222);
  for (int Round = 0; Round < 6; Round++) {
    std::string Path = qvm::WriteFile("big/doc" + std::to_string(Round) + ".txt", RandomDocument(Rng, 120));
    for (const std::string Name : {"N0", "N1", "N7", "N40", "N77", "N119", "N120", "N121", "Absent"}) {
      std::string NextPlain, NextFast;
      std::string Plain = ScanEveryLine(Path, Name, &NextPlain);
      EXPECT_EQ(ScanWithNodeScanner(Path, Name, &NextFast), Plain) << Round << " " << Name;
      EXPECT_EQ(NextFast, NextPlain) << Round << " " << Name;
    }
  }
}

TEST(BigFile, LastNodeOfALargeFileIsFetched) {
  qvm::ResetModel();
  std::string Doc;
  while (Doc.size() < 3000000) Doc += ";start(Node)\r\n;title() T\r\nsome ~link~ text\r\n\r\n;end(Node)\r\n";
  Doc += ";start(Last)\r\nthe end\r\n;end(Last)";
  qvm::WriteFile("big/LARGE.TXT", Doc);
  NODEOBJECT *p = GetNode("LARGE.TXT", (qvm::TempDir() + "big/").c_str(), "Last", qvm::Hmq(), qvm::RecordingWindow());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(qvm::LinesOf(p), (std::vector<std::string>{"the end", "<null>"}));
  qvm::ResetModel();
}

}  // namespace
