// Print All's output, written in large blocks: the bytes put are the bytes written, in order,
// whatever their pieces; a failed write is reported and the rest dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/os.h"
#include "printfix.h"
#include "viewer/print/printall.h"
#include "viewer/print/printout.h"
#include "viewer/window/inimap.h"

namespace {

const std::string &Dir() {
  static const std::string D = qvpt::MakeScratchDir();
  return D;
}

HFILE OpenFor(const std::string &Path) {
  APIRET rc = 1;
  HFILE h = OpenOutPut(Path.c_str(), FILEDEST, &rc);
  EXPECT_EQ(rc, NO_ERROR) << Path;
  return h;
}

// Pieces of sizes that fall short of a block, fill it exactly, and span several, each piece of
// its own bytes so that a piece lost, doubled or moved shows.
TEST(PrintOutput, WhatIsPutIsWrittenInOrder) {
  const std::size_t B = PrintBlockSize;
  const std::vector<std::vector<std::size_t>> Cases = {
      {},
      {1, 2, 3},
      {B},
      {B - 1, 1, B},
      {B - 2, 5, 3 * B + 7, 0, 1},
      {4 * B + 11},
  };
  for (std::size_t c = 0; c < Cases.size(); c++) {
    const std::string Path = Dir() + "out" + std::to_string(c) + ".prn";
    const HFILE h = OpenFor(Path);
    std::string Expected;
    {
      PrintOutput Out(h);
      for (std::size_t i = 0; i < Cases[c].size(); i++) {
        std::string Piece(Cases[c][i], static_cast<char>('a' + (c * 7 + i) % 26));
        if (!Piece.empty())
          Piece.back() = '\n';
        Out.Put(Piece);
        Expected += Piece;
      }
      EXPECT_EQ(Out.Close(), NO_ERROR) << c;
      Out.Put("after the close");  // dropped
    }
    DosClose(h);
    EXPECT_EQ(qvpt::ReadBytes(Path), Expected) << "case " << c;
  }
}

// A full device fails the first block; Close says so, again when called twice, and nothing is
// written for an output that is not open.
TEST(PrintOutput, AFailedWriteIsKeptAndNoOutputWritesNothing) {
  const HFILE hFull = OpenFor("/dev/full");
  {
    PrintOutput Out(hFull);
    for (int i = 0; i < 3; i++)
      Out.Put(std::string(PrintBlockSize, 'x'));
    EXPECT_NE(Out.Close(), NO_ERROR);
    EXPECT_NE(Out.Close(), NO_ERROR);
  }
  DosClose(hFull);

  PrintOutput None(QV_INVALID_HFILE);
  None.Put(std::string(2 * PrintBlockSize + 1, 'y'));
  EXPECT_EQ(None.Close(), NO_ERROR);
}

}  // namespace
