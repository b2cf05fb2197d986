// shownfile.cpp - locating a ;show() file and taking its first part.
#include "viewer/model/shownfile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "common/general.h"
#include "common/linelist.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "listhndl/listhndl.h"

namespace {

bool IsDirEnd(char c) { return c == '/' || c == '\\' || c == ':'; }

// Length of the directory part: up to the last separator or colon of the first word.
size_t DirPartLength(PCSZ pTarget) {
  size_t WordLen = iLocateBlankCharNStr(pTarget), DirLen = 0;
  for (size_t i = 0; i < WordLen; i++)
    if (IsDirEnd(pTarget[i])) DirLen = i + 1;
  return DirLen;
}

// Says so in a last line when the file goes on past what was taken of it.
void AddLeftOutLine(ULONG hLines, const std::string &Path, ULONG Offset) {
  struct stat St {};
  if (stat(Path.c_str(), &St) != 0 || static_cast<unsigned long long>(St.st_size) <= Offset) return;
  char Line[200];
  snprintf(Line, sizeof(Line), ShowLeftOutText, static_cast<unsigned long>(ListSize(hLines)),
           static_cast<unsigned long>(Offset), static_cast<unsigned long long>(St.st_size));
  PSZ pLine = strdup(Line);
  if (pLine) AddToEnd(hLines, pLine);
}

}  // namespace

bool LocateShownFile(PCSZ pShowParm, ULONG hSearchPath, std::string *pPath, std::string *pNamed) {
  PCSZ pTarget = pSkipBlankCharNStr(pShowParm ? pShowParm : "");
  if (pNamed) *pNamed = pTarget;
  const size_t DirLen = DirPartLength(pTarget);
  const std::string Dir(pTarget, DirLen), File(pTarget + DirLen);
  char Found[QvPathBufferSize] = {};
  if (LocateFile(File.c_str(), Dir.c_str(), Found, hSearchPath) != 0) return false;
  *pPath = std::string(Found) + File;
  return true;
}

ULONG LoadShownFile(const std::string &Path) {
  ULONG Offset = 0;
  ULONG hLines = LoadFirstLines(Path.c_str(), FALSE, ShowMaxBytes, ShowMaxLines, &Offset);
  if (hLines) AddLeftOutLine(hLines, Path, Offset);
  return hLines;
}
