// showfile.cpp - the text of a ;show() node: another file's lines, read as they are.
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
#include "viewer/model/document.h"
#include "viewer/model/msgbox.h"

namespace {

bool IsDirEnd(char c) { return c == '/' || c == '\\' || c == ':'; }

// Length of the directory part: up to the last separator or colon of the first word.
size_t DirPartLength(PCSZ pSpec) {
  size_t WordLen = iLocateBlankCharNStr(pSpec), DirLen = 0;
  for (size_t i = 0; i < WordLen; i++)
    if (IsDirEnd(pSpec[i])) DirLen = i + 1;
  return DirLen;
}

}  // namespace

USHORT ShowFunc(ULONG hText, PCSZ pShowLine, HWND hwnd) {
  PCSZ pSpec = pSkipBlankCharNStr(pShowLine ? pShowLine : "");
  size_t DirLen = DirPartLength(pSpec);
  std::string Dir(pSpec, DirLen), File(pSpec + DirLen);
  char Found[QvPathBufferSize] = {};
  if (LocateFile(File.c_str(), Dir.c_str(), Found, CurrentDocument().hQVPath) != 0) {
    DisplayError(pSpec, hwnd, NotFound);
    return 1;
  }
  ULONG hLines = LoadLinesToList((std::string(Found) + File).c_str(), FALSE);
  if (!hLines) return 1;
  if (ListSize(hLines) == 0) {  // a file of zero bytes reads as one empty line
    PSZ pEmpty = strdup("");
    if (pEmpty) AddToEnd(hLines, pEmpty);
  }
  MergeLists(hText, hLines, FRONT_TO_END);
  return 0;
}
