// showfile.cpp - the text of a ;show() node: another file's lines, read as they are.
#include <cstring>
#include <string>

#include "common/strtable.h"
#include "listhndl/listhndl.h"
#include "viewer/model/bldnode.h"
#include "viewer/model/consent.h"
#include "viewer/model/document.h"
#include "viewer/model/msgbox.h"
#include "viewer/model/shownfile.h"

USHORT ShowFunc(ULONG hText, PCSZ pShowLine, HWND hwnd) {
  std::string Path, Named;
  if (!LocateShownFile(pShowLine, CurrentDocument().hQVPath, &Path, &Named)) {
    DisplayError(Named.c_str(), hwnd, NotFound);
    return 1;
  }
  if (!DocumentMayRead(hwnd, Path.c_str())) return 1;  // outside its folders: the reader said no
  ULONG hLines = LoadShownFile(Path);
  if (!hLines) return 1;
  if (ListSize(hLines) == 0) {  // a file of zero bytes reads as one empty line
    PSZ pEmpty = strdup("");
    if (pEmpty) AddToEnd(hLines, pEmpty);
  }
  MergeLists(hText, hLines, FRONT_TO_END);
  return 0;
}
