// startup.cpp - start-up of the viewer and its message loop.
//
// Order: window system and queue, the class "MyClass", options and editor, the program's own
// directory and search path, the settings record, the first window, the first node, the loop.
// Settings are never saved here: only the Save Settings command saves them.
#include "common/qvpath.h"
#include "viewer/window/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/os/os.h"
#include "platform/os/ospath.h"
#include "common/strtable.h"
#include "viewer/model/consent.h"
#include "viewer/model/startfail.h"
#include "viewer/resources/qvres.h"
#include "viewer/window/nodemessages.h"
#include "viewer/window/menucommands.h"
#include "viewer/window/menuids.h"
#include "viewer/window/globals.h"
#include "viewer/window/infodoc.h"
#include "viewer/window/qvpm.h"
#include "viewer/window/settings.h"
#include "viewer/window/geometry.h"
#include "viewer/window/statusline.h"
#include "viewer/window/usage.h"
#include "viewer/window/viewerstate.h"
#include "viewer/features/opendoc.h"


namespace {

constexpr ULONG ViewerFrameFlags = 0xCCFF;  // title, system menu, menu, border, min/max,
                                            // both scroll bars, shell position, task list,
                                            // icon and accelerators

bool OptionIs(PCSZ pArg, PCSZ pOpt) { return strncasecmp(pArg, pOpt, strlen(pOpt)) == 0; }

}  // namespace

void ReadOptions(int argc, char **pArgv) {
  for (int i = 2; i < argc; i++) {
    PCSZ pArg = pArgv[i];
    if (OptionIs(pArg, "/np"))
      GlobalParms |= NoPrint;
    else if (OptionIs(pArg, "/ex"))
      GlobalParms |= Eedit;
    else if (OptionIs(pArg, "/e") && strlen(pArg) == 2)
      GlobalParms |= EditWithLocate;
    else if (OptionIs(pArg, "/p="))
      pQVPathFile = pArgv[i] + 3;
  }
}

void ChooseEditor() {
  Editor[0] = '\0';
  if (!(GlobalParms & (EditWithLocate | Eedit)))
    return;
  // The user's editor ($VISUAL, else $EDITOR; an empty one is unset), else the desktop's own.
  // QVE replaces it, and an empty QVE means no editor. A value too long to keep whole means no
  // editor too: cut, it could name another program.
  snprintf(Editor, sizeof(Editor), "%s", "xdg-open");
  for (PCSZ pName : {"EDITOR", "VISUAL", "QVE"}) {
    PCSZ pValue = nullptr;
    const bool EmptyCounts = strcmp(pName, "QVE") == 0;
    if (DosScanEnv(pName, &pValue) != 0 || !pValue || (pValue[0] == '\0' && !EmptyCounts))
      continue;
    if (strlen(pValue) < sizeof(Editor))
      snprintf(Editor, sizeof(Editor), "%s", pValue);
    else
      Editor[0] = '\0';
  }
}

// The program's directory, ending in a separator; the current directory when it cannot be found.
void FindProgramDirectory(PCSZ pArgv0) {
  QVPMLocation[0] = '\0';
  PSZ pPath = QvProgramPath(pArgv0 ? pArgv0 : "");
  if (!pPath) {
    DisplayError(LocateProgramMsg, HWND_DESKTOP, nullptr);
    return;
  }
  char *pSlash = strrchr(pPath, '/');
  if (pSlash && static_cast<size_t>(pSlash - pPath + 1) < sizeof(QVPMLocation)) {
    pSlash[1] = '\0';
    snprintf(QVPMLocation, sizeof(QVPMLocation), "%s", pPath);
  }
  free(pPath);
}

void Initial(int argc, char **pArgv) {
  ReadOptions(argc, pArgv);
  ChooseEditor();
  FindProgramDirectory(argc > 0 ? pArgv[0] : nullptr);
  LoadQVPath(QVPMLocation);
}

HWND CreateWindow(HAB hab, HWND hWndParent, PCSZ pWindowClass, PCSZ pTitle, HWND *phwdClient,
                  ULONG ResId, WindowData *pWinData) {
  FRAMECDATA fcd = {};
  fcd.cb = sizeof(fcd);
  fcd.flCreateFlags = ViewerFrameFlags;
  fcd.hmodResources = 0;
  fcd.idResources = static_cast<USHORT>(ResId);
  HWND hwndFrame = WinCreateWindow(hWndParent, WC_FRAME, nullptr, 0, 0, 0, 0, 0, hWndParent, HWND_TOP,
                                   ResId, &fcd, nullptr);
  if (!hwndFrame)
    return 0;
  *phwdClient = WinCreateWindow(hwndFrame, pWindowClass, nullptr, 0, 0, 0, 0, 0, hwndFrame, HWND_TOP,
                                FID_CLIENT, pWinData, nullptr);
  SetWindowText(hwndFrame, (pTitle));
  WinAcceptDroppedFiles(*phwdClient);  // a document dropped on it opens in a window of its own
  return hwndFrame;
}

WindowData *NewWindowData(void) {
  auto *pWinData = static_cast<WindowData *>(calloc(1, sizeof(WindowData)));
  if (!pWinData)
    return nullptr;
  pWinData->hNodeObjects = CreateList();
  pWinData->hPosInObject = CreateList();
  pWinData->cb = sizeof(WindowData);
  return pWinData;
}

PCSZ StartDocument(int argc, char **pArgv, char *pBuf, size_t cbBuf) {
  switch (StartInfoDocument(argc, pArgv, pBuf, cbBuf)) {   // --info, or an Info file
    case InfoStart::Ready: return pBuf;
    case InfoStart::Failed: return nullptr;
    case InfoStart::NotInfo: break;
  }
  if (argc > 1)
    return pArgv[1];
  char Where[QvPathBufferSize] = "";
  if (QVPathScan(GuideFileName, Where) != 0)
    return nullptr;
  if (static_cast<size_t>(snprintf(pBuf, cbBuf, "%s%s", Where, GuideFileName)) >= cbBuf)
    return nullptr;
  return pBuf;
}

// The run ends (the last window closed, Close All, a script's end): the place of the window
// in front, else of the first, is kept for the next start.
static void KeepLastGeometry(HWND hwndFirstFrame) {
  HWND hwndFrame = WinQueryActiveWindow(HWND_DESKTOP);
  if (!hwndFrame || !WinWindowFromID(hwndFrame, FID_CLIENT))
    hwndFrame = hwndFirstFrame;
  if (WinIsWindow(hab, hwndFrame))
    SaveWindowGeometry(hwndFrame);
}

int QvpmMain(int argc, char **pArgv) {
  const int InfoResult = InfoOptionResult(argc, pArgv);
  if (InfoResult >= 0)
    return InfoResult;
  StartInfoConversion(argc, pArgv);   // an Info manual converts while the window opens
  hab = WinInitialize(0);
  if (!hab)
    return 0;
  hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq)
    return 0;
  if (!WinRegisterClass(hab, ViewerClass, WindowQVPMWndProc, CS_SIZEREDRAW, 4))
    return 0;
  RegisterViewerResources();
  InstallViewerStateHook();
  InstallOpenStep();
  Initial(argc, pArgv);
  SetBundledDocuments({GuideFileName, HelpFileReader, HelpFileAuthor});  // trusted, never asked about
  GetIniProfile(hab);
  WindowData *pWinData = NewWindowData();
  if (!pWinData)
    return 0;
  pWinData->pDoc = FirstDocument();
  HoldDocument(pWinData->pDoc);
  DocumentInForce InForce(pWinData->pDoc);
  HWND hwndClient = 0;
  HWND hwndFrame = CreateWindow(hab, HWND_DESKTOP, ViewerClass, nullptr, &hwndClient, ID_QVPM, pWinData);
  char Guide[QvPathBufferSize];
  PCSZ pDocument = StartDocument(argc, pArgv, Guide, sizeof(Guide));
  SetStatusDocument(pDocument);
  if (!pDocument && argc < 2)   // an Info manual that cannot be had was reported already
    ReportStartFailure(FileNotFound, GuideFileName, "the bundled guide is not on the search path", HWND_DESKTOP);
  if (!pDocument || !ShowDocument(pDocument, hwndClient)) {
    DropNodeMessages(hwndClient);  // what a first node without a node posted is never handled
    WinDestroyWindow(hwndFrame);  // its client lets go of its record
    return 1;
  }
  QVPMCount = 1;
  QMSG qmsg = {};
  for (;;) {
    while (WinGetMsg(hab, &qmsg, 0, 0, 0))
      WinDispatchMsg(hab, &qmsg);
    if (qmsg.mp2 == nullptr)
      break;
    WinPostMsg(HWNDFROMMP(qmsg.mp2), WM_CLOSE, 0, 0);
  }
  KeepLastGeometry(hwndFrame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
