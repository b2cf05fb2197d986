// printfix.h - small helpers of the printing tests: documents written byte by byte, outputs
// read back whole, and the title lines the outputs should hold.
#pragma once

#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace qvpt {

// Writes Lines to Path, each ended by CR LF; returns Path.
std::string WriteCrLf(const std::string &Path, const std::vector<std::string> &Lines);
// The whole file as bytes ("" when it cannot be read).
std::string ReadBytes(const std::string &Path);
// Writes Bytes to Path as they are.
void WriteBytes(const std::string &Path, const std::string &Bytes);
// A title line: Title padded with '-' (or cut) to Columns characters, then CR LF.
std::string TitleLine(const std::string &Title, size_t Columns);
using qvtest::CrLf;  // lines joined, each followed by CR LF
// A new private directory under /tmp, ending in '/'.
std::string MakeScratchDir();

}  // namespace qvpt
