// opendoc.cpp - documents opened at start-up and from the File menu, a drop or a script.
#include "viewer/features/opendoc.h"

#include <cstring>
#include <string>

#include "platform/os/ospath.h"
#include "platform/pm/testdriver.h"
#include "viewer/features/bookmarks.h"
#include "viewer/features/places.h"
#include "viewer/features/recent.h"
#include "viewer/window/globals.h"
#include "viewer/window/menuids.h"
#include "viewer/window/nodemessages.h"
#include "viewer/window/qvpm.h"
#include "viewer/window/startup.h"

namespace {

constexpr const char *OpenTitle = "Quorvane/PM: Open Document";
constexpr const char *DocumentFilter = "Documents (*.txt *.TXT *.hlp *.HLP *.doc *.DOC);;All files (*)";

// The directory and bare name of a directory + file path.
void SplitPath(const std::string &Path, std::string &Dir, std::string &File) {
  size_t Sep = Path.rfind('/');
  Dir = Sep == std::string::npos ? std::string() : Path.substr(0, Sep + 1);
  File = Path.substr(Sep == std::string::npos ? 0 : Sep + 1);
}

// The remembered place's node, fetched; null when there is none to show (nothing is shown).
NODEOBJECT *ShowPlace(const QvDocument &Doc, HWND hwnd) {
  Place P;
  if (!UsablePlace(Doc.RealPath, P, hwnd)) return nullptr;
  std::string Dir, File;
  SplitPath(P.Path, Dir, File);
  NODEOBJECT *pNodeObj = GetNode(File.c_str(), Dir.c_str(), P.Node.c_str(), hmq, hwnd);
  if (pNodeObj) WinPostMsg(hwnd, UM_PLACE, MPFROMLONG(P.Row), MPFROMLONG(P.Col));  // after its arrival
  return pNodeObj;
}

// The folder the file dialog shows first: the shown document's.
std::string FolderOf(HWND hwnd) {
  auto *pWinData = static_cast<WindowData *>(WinQueryWindowPtr(hwnd, 0));
  return pWinData && pWinData->pDoc ? pWinData->pDoc->StartDir : std::string();
}

void OpenDropped(PSZ pPath) {
  if (pPath) OpenDocumentWindow(pPath);
  free(pPath);
}

}  // namespace

NODEOBJECT *ShowDocument(PCSZ pPath, HWND hwnd) {
  std::string Dir, File, Name;
  if (!OpenStartingFile(pPath, hwnd, Dir, File, Name)) return nullptr;
  QvDocument &Doc = CurrentDocument();
  NODEOBJECT *pNodeObj = ShowPlace(Doc, hwnd);
  if (!pNodeObj) pNodeObj = GetNode(File.c_str(), Dir.c_str(), Name.c_str(), hmq, hwnd);
  if (pNodeObj) NoteRecentDocument(Doc.RealPath, hwnd);
  return pNodeObj;
}

BOOL OpenDocumentWindow(PCSZ pPath) {
  WindowData *pWinData = NewWindowData();
  QvDocument *pDoc = NewDocument();
  if (!pWinData || !pDoc) {
    ReleaseWindowData(pWinData);
    ReleaseDocument(pDoc);
    return FALSE;
  }
  pWinData->pDoc = pDoc;  // the window holds the document's first holder
  DocumentInForce InForce(pDoc);
  HWND hwndClient = 0;
  HWND hwndFrame = CreateWindow(hab, HWND_DESKTOP, ViewerClass, nullptr, &hwndClient, ID_QVPM, pWinData);
  if (!hwndFrame || !hwndClient) {
    if (hwndFrame) WinDestroyWindow(hwndFrame);
    else ReleaseWindowData(pWinData);
    return FALSE;
  }
  if (!ShowDocument(pPath, hwndClient)) {
    DropNodeMessages(hwndClient);  // what a first node without a node posted is never handled
    WinDestroyWindow(hwndFrame);  // its client lets go of its record and document
    return FALSE;
  }
  QVPMCount += 1;
  return TRUE;
}

void OpenCommand(HWND hwnd) {
  const std::string Folder = FolderOf(hwnd);
  FILEDLG fild = {};
  fild.pszTitle = OpenTitle;
  fild.pszFilter = DocumentFilter;
  fild.pszInitialDir = Folder.c_str();
  if (WinFileDlg(WinQueryWindow(hwnd, QW_PARENT), &fild)) OpenDocumentWindow(fild.szFullFile);
}

void OpenRecentCommand(HWND hwnd, USHORT Id) {
  const std::vector<std::string> Paths = RecentDocuments(hwnd);
  const size_t k = static_cast<size_t>(Id - IDM_RECENT1);
  if (k < Paths.size()) OpenDocumentWindow(Paths[k].c_str());
}

BOOL DocumentCommand(HWND hwnd, WindowData *pWinData, USHORT usCmd) {
  if (usCmd >= IDM_RECENT1 && usCmd < IDM_RECENT1 + RecentMax) {
    OpenRecentCommand(hwnd, usCmd);
    return TRUE;
  }
  switch (usCmd) {
    case IDM_OPEN: OpenCommand(hwnd); return TRUE;
    case IDM_ADDBOOKMARK: AddBookmarkCommand(hwnd, pWinData); return TRUE;
    case IDM_BOOKMARKS: BookmarksCommand(hwnd, pWinData); return TRUE;
    case IDM_REMEMBERPLACES: SetPlacesRemembered(!PlacesRemembered(), hwnd); return TRUE;
    default: return FALSE;
  }
}

void DocumentMenuInit(HWND hwnd, USHORT usMenu) {
  if (usMenu == IDM_RECENTMENU) FillRecentMenu(hwnd);
  if (usMenu == IDM_SETTINGS)
    WinSendMsg(WinWindowFromID(WinQueryWindow(hwnd, QW_PARENT), FID_MENU), MM_SETITEMATTR,
               MPFROM2SHORT(IDM_REMEMBERPLACES, TRUE), MPFROM2SHORT(MIA_CHECKED, PlacesRemembered() ? MIA_CHECKED : 0));
}

MRESULT DocumentMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, WindowData *pWinData) {
  if (msg == UM_PLACE) MoveToPlace(hwnd, pWinData, LONGFROMMP(mp1), LONGFROMMP(mp2));
  if (msg == DM_DROPFILE) OpenDropped(static_cast<PSZ>(PVOIDFROMMP(mp1)));
  return 0;
}

void InstallOpenStep(void) {
  pmtest::TdSetOpenHook([](const std::string &Path) {
    OpenDocumentWindow(Path.c_str());
    return true;  // a document that cannot be opened has said so in its message box
  });
  pmtest::TdSetProgramStateHook([](std::vector<std::string> &Lines) { RecentStateLines(Lines); });
}
