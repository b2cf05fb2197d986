// modelfix.cpp - fixture files and views of built nodes for the node model's tests; nothing
// here needs the window system.
#include "listhndl/listhndl.h"
#include "modeltest.h"
#include "tests/support/scratch.h"

namespace qvm {

namespace {

std::string MakeTempDir() {
  const std::string Dir = qvtest::NewProcessTempDir("qvmodeltest.");
  return Dir.empty() ? std::string("/tmp/") : Dir;
}

}  // namespace

const std::string &TempDir() {
  static const std::string Dir = MakeTempDir();
  return Dir;
}

std::string WriteFile(const std::string &Name, const std::string &Bytes) {
  std::string Path = TempDir() + Name;
  qvtest::WriteFileBytes(Path, Bytes);
  return Path;
}

std::vector<std::string> LinesOf(const NODEOBJECT *pNodeObj) {
  std::vector<std::string> Lines;
  for (ULONG i = 0; pNodeObj && i < pNodeObj->MaxLines; i++)
    Lines.push_back(pNodeObj->pLinePtrs[i] ? pNodeObj->pLinePtrs[i] : "<null>");
  return Lines;
}

std::vector<HOTSPOTSTEXT> MarksOf(ULONG hList) {
  std::vector<HOTSPOTSTEXT> Marks;
  for (ULONG i = 1; i <= ListSize(hList); i++) Marks.push_back(*static_cast<HOTSPOTSTEXT *>(GetElement(hList, i)));
  return Marks;
}

}  // namespace qvm
