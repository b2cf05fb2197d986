// showfile.cpp - the text of a ;show() node: another file's lines, read as they are.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/general.h"
#include "common/linelist.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/strtable.h"
#include "listhndl/listhndl.h"
#include "platform/os/chartext.h"
#include "viewer/model/bldnode.h"
#include "viewer/model/consent.h"
#include "viewer/model/document.h"
#include "viewer/model/msgbox.h"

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

USHORT ShowFunc(ULONG hText, PCSZ pShowLine, HWND hwnd) {
  PCSZ pTarget = pSkipBlankCharNStr(pShowLine ? pShowLine : "");
  size_t DirLen = DirPartLength(pTarget);
  std::string Dir(pTarget, DirLen), File(pTarget + DirLen);
  char Found[QvPathBufferSize] = {};
  if (LocateFile(File.c_str(), Dir.c_str(), Found, CurrentDocument().hQVPath) != 0) {
    DisplayError(pTarget, hwnd, NotFound);
    return 1;
  }
  const std::string Path = std::string(Found) + File;
  if (!DocumentMayRead(hwnd, Path.c_str())) return 1;  // outside its folders: the reader said no
  ULONG Offset = 0;
  ULONG hLines = LoadFirstLines(Path.c_str(), FALSE, ShowMaxBytes, ShowMaxLines, &Offset);
  if (!hLines) return 1;
  AddLeftOutLine(hLines, Path, Offset);
  if (ListSize(hLines) == 0) {  // a file of zero bytes reads as one empty line
    PSZ pEmpty = strdup("");
    if (pEmpty) AddToEnd(hLines, pEmpty);
  }
  MergeLists(hText, hLines, FRONT_TO_END);
  return 0;
}
