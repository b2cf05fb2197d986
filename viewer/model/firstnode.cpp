// firstnode.cpp - the start of a run: the starting file, the document's profile and the first
// node of the file.
#include <cstdlib>
#include <string>

#include "common/locfile.h"
#include "common/qvpath.h"
#include "common/startfile.h"
#include "common/strtable.h"
#include "platform/os/ospath.h"
#include "viewer/model/document.h"
#include "viewer/model/getnode.h"
#include "viewer/model/msgbox.h"
#include "viewer/model/profile.h"
#include "viewer/model/startfail.h"

namespace {

// Records where the document's starting file was found, and its one real path.
void NoteStartingFile(QvDocument &Doc, const std::string &Found, const std::string &File) {
  Doc.StartDir = Found;
  Doc.StartFile = File;
  PSZ pReal = QvRealPath((Found + File).c_str());
  Doc.RealPath = pReal ? pReal : Found + File;
  free(pReal);
}

}  // namespace

NODEOBJECT *GetFirstNode(PCSZ pCmdLine, HMQ hmq, HWND hwnd) {
  std::string Dir, File, Name;
  if (!OpenStartingFile(pCmdLine, hwnd, Dir, File, Name)) return nullptr;
  return GetNode(File.c_str(), Dir.c_str(), Name.c_str(), hmq, hwnd);
}

bool OpenStartingFile(PCSZ pCmdLine, HWND hwnd, std::string &Dir, std::string &File, std::string &Name) {
  SplitStartingFile(pCmdLine, Dir, File);
  QvDocument &Doc = CurrentDocument();
  Doc.hQVPath = hQVPath;  // the program's search path serves every document
  char Found[QvPathBufferSize] = {};
  if (File.empty() || LocateFile(File.c_str(), Dir.c_str(), Found, Doc.hQVPath) != 0) {
    ReportStartFailure(FileNotFound, pCmdLine, StartFailureReason((Dir + File).c_str(), ReasonNoSuchFile), hwnd);
    return false;
  }
  const std::string Path = std::string(Found) + File;
  // A folder, a device or a pipe is never read: a pipe would block the start.
  PCSZ pReason = StartFailureReason(Path.c_str(), nullptr);
  if (pReason) {
    ReportStartFailure(pReason == ReasonEmpty ? StartNotFound : FileNotFound, pCmdLine, pReason, hwnd);
    return false;
  }
  NoteStartingFile(Doc, Found, File);
  GetProfile(Found, File.c_str(), hwnd);
  pReason = FirstNodeOf(Path.c_str(), Name);
  if (pReason == ReasonNoStartLine) {
    ReportStartFailure(StartNotFound, pCmdLine, StartFailureReason(Path.c_str(), ReasonNoStartLine), hwnd);
    return false;
  }
  if (pReason) {
    ReportStartFailure(FileIOError, pCmdLine, pReason, hwnd);
    return false;
  }
  return true;
}
