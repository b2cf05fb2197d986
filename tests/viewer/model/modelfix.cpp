// modelfix.cpp - fixture files and views of built nodes for the node model's tests; nothing
// here needs the window system.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "listhndl/listhndl.h"
#include "modeltest.h"

namespace qvm {

namespace {

std::string MakeTempDir() {
  char Template[] = "/tmp/qvmodeltest.XXXXXX";
  const char *p = mkdtemp(Template);
  return p ? std::string(p) + "/" : std::string("/tmp/");
}

}  // namespace

const std::string &TempDir() {
  static const std::string Dir = MakeTempDir();
  return Dir;
}

std::string WriteFile(const std::string &Name, const std::string &Bytes) {
  std::string Path = TempDir() + Name;
  for (size_t Sep = Path.find('/', TempDir().size()); Sep != std::string::npos; Sep = Path.find('/', Sep + 1))
    mkdir(Path.substr(0, Sep).c_str(), 0700);
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << Bytes;
  return Path;
}

std::string CrLf(const std::vector<std::string> &Lines) {
  std::string Text;
  for (const auto &L : Lines) Text += L + "\r\n";
  return Text;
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
