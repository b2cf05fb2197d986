// getnode.cpp - fetching a node by file, directory and full name.
//
// The node is looked for in its file (found in the given directory or along the search path)
// and, when it is not there, in the one file the lookup table names for it.
#include "viewer/model/getnode.h"

#include <cstdlib>
#include <string>

#include "common/filebuff.h"
#include "common/linktarg.h"
#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/secfile.h"
#include "common/startcache.h"
#include "common/strtable.h"
#include "platform/os/ospath.h"
#include "viewer/model/bldnode.h"
#include "viewer/model/consent.h"
#include "viewer/model/document.h"
#include "viewer/model/interning.h"
#include "viewer/model/msgbox.h"

namespace {

// Where a node's start line was looked for, and the reader left after its start line.
struct NodeSource {
  std::string Dir;                 // directory the file was found in
  std::string File;                // the file's bare name
  std::string LastPath;            // the file searched last ("" when not located)
  PFILEBUFFERINFO pFBI = nullptr;  // open reader, or null
  PSZ pStartLine = nullptr;        // the node's start line, or null when not found
};

// The link name with blanks at both ends removed (short links).
std::string Trimmed(const std::string &Name) {
  size_t First = Name.find_first_not_of(' ');
  if (First == std::string::npos) return {};
  return Name.substr(First, Name.find_last_not_of(' ') - First + 1);
}

// Opens Dir + File just after the node's start line, reached through the file's start-line
// index, which later fetches from the file share.
void ScanFile(NodeSource &Src, const std::string &Link) {
  FBClose(Src.pFBI);
  Src.LastPath = Src.Dir + Src.File;
  Src.pFBI = OpenAtStartLine(Src.LastPath.c_str(), Link.c_str(), &Src.pStartLine);
}

// The node is not in its file: try the file the lookup table names for it.
void ScanLookUpTarget(NodeSource &Src, const std::string &Link, PCSZ dirname) {
  PCSZ pListed = ScanLookUpFile(CurrentDocument().hSecondaryFile, Link.c_str());
  if (!pListed) return;
  std::string Listed(pListed);
  char Found[QvPathBufferSize] = {};
  if (LocateFile(Listed.c_str(), dirname, Found, CurrentDocument().hQVPath) != 0) {
    Src.LastPath.clear();
    return;
  }
  Src.Dir = Found;
  Src.File = Listed;
  ScanFile(Src, Link);
}

// Ties the node to its directory and file as the names are found on disk (a name that opened
// its file without regard to case is spelt as the file is), so that two files whose names
// differ only in case stay two places.
void TieToFileOnDisk(NODEOBJECT *pNodeObj, const NodeSource &Src) {
  PSZ pOnDisk = QvResolvePath((Src.Dir + Src.File).c_str(), FALSE);
  std::string Dir = Src.Dir, File = Src.File;
  if (pOnDisk) {
    const std::string Path(pOnDisk);
    free(pOnDisk);
    const size_t Sep = Path.find_last_of('/');
    Dir = Sep == std::string::npos ? std::string() : Path.substr(0, Sep + 1);
    File = Path.substr(Sep == std::string::npos ? 0 : Sep + 1);
  }
  TieDirFileToNode(pNodeObj, Dir.c_str(), File.c_str());
}

void ShowNodeNotFound(const NodeSource &Src, PCSZ filename, const std::string &Link, HWND hwnd) {
  std::string Msg = Src.LastPath + NewLine + filename + NewLine + Link;
  DisplayError(Msg.c_str(), hwnd, NotFound);
}

}  // namespace

NODEOBJECT *GetNode(PCSZ filename, PCSZ dirname, PCSZ pLinkStr, HMQ hmq, HWND hwnd) {
  if (!filename) filename = "";
  std::string Link(pLinkStr ? pLinkStr : "");
  if (CurrentDocument().ShortLinks) Link = Trimmed(Link);
  char Found[QvPathBufferSize] = {};
  if (LocateFile(filename, dirname, Found, CurrentDocument().hQVPath) != 0) {
    std::string Msg = std::string(NewLine) + filename;
    DisplayError(Msg.c_str(), hwnd, NotFound);
    return nullptr;
  }
  if (!DocumentMayRead(hwnd, (std::string(Found) + filename).c_str()))
    return nullptr;  // outside the document's folders, and the reader said no
  NodeSource Src{Found, filename, {}, nullptr, nullptr};  // a name of any length is looked for whole
  ScanFile(Src, Link);
  if (!Src.pFBI) return nullptr;  // found but not readable: nothing is shown
  if (!Src.pStartLine) ScanLookUpTarget(Src, Link, dirname);
  NODEOBJECT *pNodeObj = nullptr;
  if (Src.pStartLine) {
    pNodeObj = BldNode(hmq, hwnd, Src.Dir.c_str(), Link.c_str(), Src.pFBI);
    if (pNodeObj) TieToFileOnDisk(pNodeObj, Src);
    free(Src.pStartLine);
  } else {
    ShowNodeNotFound(Src, filename, Link, hwnd);
  }
  FBClose(Src.pFBI);
  return pNodeObj;
}

NODEOBJECT *FileFunc(NewFile *pNF, NODEOBJECT *, HMQ hmq, HWND hwnd) {
  if (!pNF) return nullptr;
  NODEOBJECT *pNodeObj = GetNode(pNF->pFileName, pNF->pDirName, pNF->pNodeName, hmq, hwnd);
  if (pNF->DeleteReq) FreeNewFile(pNF);
  return pNodeObj;
}
