// printfix.cpp - helpers of the printing tests.
#include "printfix.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qvpt {

std::string CrLf(const std::vector<std::string> &Lines) {
  std::string Out;
  for (const std::string &L : Lines)
    Out += L + "\r\n";
  return Out;
}

void WriteBytes(const std::string &Path, const std::string &Bytes) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

std::string WriteCrLf(const std::string &Path, const std::vector<std::string> &Lines) {
  WriteBytes(Path, CrLf(Lines));
  return Path;
}

std::string ReadBytes(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

std::string TitleLine(const std::string &Title, size_t Columns) {
  std::string Line = Title.substr(0, Columns);
  Line.append(Columns - Line.size(), '-');
  return Line + "\r\n";
}

std::string MakeScratchDir() {
  char Template[] = "/tmp/qvprinttest.XXXXXX";
  const char *p = mkdtemp(Template);
  return p ? std::string(p) + "/" : std::string("/tmp/");
}

}  // namespace qvpt
