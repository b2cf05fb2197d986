// printfix.cpp - helpers of the printing tests.
#include "printfix.h"

namespace qvpt {

// Writes the printing tests' documents, reads outputs back and builds expected title lines,
// leaving the file access to qvtest.
void WriteBytes(const std::string &Path, const std::string &Bytes) { qvtest::WriteFileBytes(Path, Bytes); }

std::string WriteCrLf(const std::string &Path, const std::vector<std::string> &Lines) {
  WriteBytes(Path, CrLf(Lines));
  return Path;
}

std::string ReadBytes(const std::string &Path) { return qvtest::ReadFile(Path); }

std::string TitleLine(const std::string &Title, size_t Columns) {
  std::string Line = Title.substr(0, Columns);
  // The cut above keeps this count from going below zero; "One" at 77 columns gets 74 dashes.
  Line.append(Columns - Line.size(), '-');
  return Line + "\r\n";
}

std::string MakeScratchDir() {
  const std::string Dir = qvtest::NewProcessTempDir("qvprinttest.");
  return Dir.empty() ? std::string("/tmp/") : Dir;
}

}  // namespace qvpt
