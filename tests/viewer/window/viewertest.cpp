// viewertest.cpp - the headless viewer used by the window tests.
#include "viewertest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "tests/support/scratch.h"
#include "viewer/resources/qvres.h"
#include "viewer/window/fonts.h"
#include "viewer/window/menuids.h"
#include "viewer/window/fonts.h"
#include "viewer/window/qvpm.h"
#include "viewer/window/startup.h"

// fontconfig keeps caches it never frees; they are not ours to report.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace qvt {

namespace {

// The directory name must end in a slash, since callers append file names to it directly. The
// fallback keeps to that.
std::string MakeTempDir() {
  const std::string Dir = qvtest::NewProcessTempDir("qvviewertest.");
  return Dir.empty() ? std::string("/tmp/") : Dir;
}

// Record and target text share one allocation, so a single free releases both. Len counts just the
// visible part: "Intro" with the hidden ";;N1" gives Len 5 and a HotSpot of 9 characters plus the
// NUL.
HOTSPOTSTEXT *NewMark(const Link &L) {
  std::string Target = L.Text + L.Hidden;
  auto *pHS = static_cast<HOTSPOTSTEXT *>(calloc(1, sizeof(HOTSPOTSTEXT) + Target.size() + 1));
  pHS->Row = L.Row;
  pHS->Col = L.Col;
  pHS->Len = static_cast<USHORT>(L.Text.size());
  pHS->HotSpot = reinterpret_cast<PSZ>(pHS + 1);  // stored with the record, as the builder does
  memcpy(pHS->HotSpot, Target.c_str(), Target.size() + 1);
  return pHS;
}

// Without marks no list is created, and the node gets 0 as its handle.
ULONG MarkList(const std::vector<Link> &Marks) {
  if (Marks.empty())
    return 0;
  ULONG h = CreateList();
  for (const Link &L : Marks)
    AddToEnd(h, NewMark(L));
  return h;
}

// An empty name gives a null pointer, meaning no index or contents link. The directory and file
// are those MakeNode() ties its nodes to, so the target lies in the same document.
NEWFILE *Target(const std::string &Node) {
  if (Node.empty())
    return nullptr;
  auto *p = static_cast<NEWFILE *>(calloc(1, sizeof(NEWFILE)));
  p->pDirName = strdup(TempDir().c_str());
  p->pFileName = strdup("test.txt");
  p->pNodeName = strdup(Node.c_str());
  p->DeleteReq = FALSE;
  return p;
}

}  // namespace

// The directory is made on the first call and stays the same for the rest of the process.
const std::string &TempDir() {
  static const std::string Dir = MakeTempDir();
  return Dir;
}

// Runs once per process, however many windows are opened. Home, configuration, state and DPATH are
// pointed at the temporary directory first, so that lookups through them stay there. The window
// class must be registered before OpenViewer() creates a window of it.
void StartLayer() {
  static bool Started = false;
  if (Started)
    return;
  Started = true;
  setenv("HOME", TempDir().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (TempDir() + "config").c_str(), 1);
  setenv("XDG_STATE_HOME", (TempDir() + "state").c_str(), 1);
  setenv("DPATH", TempDir().c_str(), 1);
  unsetenv("QV_SCRIPT");
  if (chdir(TempDir().c_str()) != 0)  // a settings file not found on DPATH is made here
    ADD_FAILURE() << "cannot enter " << TempDir();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, ViewerClass, WindowQVPMWndProc, CS_SIZEREDRAW, 4);
  RegisterViewerResources();
  pmtest::TdActivate();
  QVPMCount = 1000;  // closing a test window destroys it instead of ending the program
}

NODEOBJECT *MakeNode(const NodeParts &Parts) {
  NODEOBJECT *p = NewNodeObject(Parts.Name.c_str());
  p->Title = strdup(Parts.Title.c_str());
  p->UseCount = 1;
  p->MaxLines = static_cast<ULONG>(Parts.Lines.size());
  // The extra entry leaves a null after the last line and keeps the array allocated for a node
  // without lines.
  p->pLinePtrs = static_cast<PSZ *>(calloc(Parts.Lines.size() + 1, sizeof(PSZ)));
  ULONG Longest = 0;
  for (size_t i = 0; i < Parts.Lines.size(); i++) {
    p->pLinePtrs[i] = strdup(Parts.Lines[i].c_str());
    // Lengths are counted in bytes, so a line with UTF-8 characters makes LongestLine larger than
    // its columns. Plain text of 200 characters gives 201.
    Longest = std::max<ULONG>(Longest, static_cast<ULONG>(Parts.Lines[i].size()));
  }
  p->LongestLine = Longest + 1;
  p->NOA = {5, -1, 6, -1, 6, 5, -2};  // the default colours, whatever a profile set before
  p->hHotSpots = MarkList(Parts.Links);
  p->hHighLights = MarkList(Parts.Highlights);
  p->NodeType = 1;
  p->pLastUpDate = Parts.LastUpdate.empty() ? nullptr : strdup(Parts.LastUpdate.c_str());
  p->pIndex = Target(Parts.IndexTarget);
  p->pToc = Target(Parts.TocTarget);
  TieDirFileToNode(p, TempDir().c_str(), "test.txt");
  return p;
}

// Each line carries its own number from 0, so a drawn text tells which row of the node it came
// from.
NODEOBJECT *MakeLongNode(ULONG Count, const std::string &Name) {
  NodeParts Parts;
  Parts.Name = Name;
  Parts.Title = Name;
  Parts.Lines.reserve(Count);
  for (ULONG i = 0; i < Count; i++)
    Parts.Lines.push_back("line " + std::to_string(i));
  return MakeNode(Parts);
}

void Idle() { pmtest::TdRunUntilIdle(5000); }

// The message is only queued by the post. Until Idle() has run, the window still shows the
// previous node.
void Viewer::Show(NODEOBJECT *pNodeObj) {
  WinPostMsg(hwndClient, UM_NEWNODE, 0, MPFROMP(pNodeObj));
  Idle();
}

void Viewer::Key(const std::string &Name) {
  pmtest::TdKey(hwndClient, Name);
  Idle();
}

void Viewer::Command(USHORT usCmd) {
  WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(usCmd), MPFROMSHORT(CMDSRC_OTHER));
  Idle();
}

// The handler has finished when WinSendMsg returns; Idle() then deals with what it left in the
// queue, such as repaints.
void Viewer::Send(ULONG msg, MPARAM mp1, MPARAM mp2) {
  WinSendMsg(hwndClient, msg, mp1, mp2);
  Idle();
}

std::string Viewer::Title() const {
  char Buf[512] = "";
  WinQueryWindowText(hwndFrame, sizeof(Buf), Buf);
  return Buf;
}

bool Viewer::MenuEnabled(USHORT usId) const { return pmtest::TdMenuItemEnabled(hwndFrame, usId); }
bool Viewer::MenuExists(USHORT usId) const { return pmtest::TdMenuItemExists(hwndFrame, usId); }

void Viewer::Resize(LONG cx, LONG cy) {
  pmtest::TdResizeClient(hwndFrame, cx, cy);
  Idle();
}

void Viewer::FixedGrid(USHORT Rows, USHORT Cols) {
  pWinData->Font = MONO;
  pWinData->pfm = &pfmMonospaced[NumofMonospaced > 2 ? 2 : 0];
  // The cell size in Ch has to belong to the new font before the window size is worked out from
  // it. Sending the message makes sure the handler has run by then.
  WinSendMsg(hwndClient, UM_SETFONT, 0, 0);
  // The height is one pixel more than Rows - 1 full rows, so the last row counts although it is
  // barely visible. For 19 rows of 16 pixels that is 18 * 16 + 1 = 289.
  Resize(TextMargin(pWinData->Ch.xChar) + static_cast<LONG>(Cols) * pWinData->Ch.xChar,
         static_cast<LONG>(Rows - 1) * pWinData->Ch.yChar + 1);
}

void Viewer::Close() {
  // The window may already be gone if the test closed it by other means, and after a first Close()
  // the handle is 0.
  if (hwndClient && WinIsWindow(hab, hwndClient))
    WinSendMsg(hwndClient, WM_CLOSE, 0, 0);
  Idle();
  hwndClient = hwndFrame = 0;
  pWinData = nullptr;
}

// The viewer and the window share the same window data, so tests can read and change the live
// state through pWinData. The caller has to end with Close().
Viewer OpenViewer() {
  StartLayer();
  Viewer V;
  V.pWinData = NewWindowData();
  V.hwndFrame = CreateWindow(hab, HWND_DESKTOP, ViewerClass, nullptr, &V.hwndClient, ID_QVPM, V.pWinData);
  QVPMCount++;
  Idle();
  V.Resize(632, 294);
  return V;
}

// Name is relative to the temporary directory. A folder named in it must be made beforehand.
std::string WriteFile(const std::string &Name, const std::string &Bytes) {
  std::string Path = TempDir() + Name;
  qvtest::WriteFileBytes(Path, Bytes);
  return Path;
}

}  // namespace qvt
