// modeltest.cpp - the shared pieces of the node model's tests.
#include "modeltest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "common/linktarg.h"
#include "listhndl/listhndl.h"

namespace qvm {

namespace {

constexpr PCSZ RecorderClass = "QvModelRecorder";

// Filled by RecorderProc while the queue runs and emptied by Drain, so a message shows up in one
// Drain result and not in the next.
std::vector<Received> &Inbox() {
  static std::vector<Received> Messages;
  return Messages;
}

std::vector<NODEOBJECT *> &HandedOut() {
  static std::vector<NODEOBJECT *> Nodes;
  return Nodes;
}

// Copies what the message points to into strings before freeing it, so a Received stays valid
// however long a test keeps it. DeleteReq decides whether the NewFile record is freed here; it is
// read into R first, because the record is gone afterwards.
Received Take(ULONG msg, MPARAM mp1, MPARAM mp2) {
  Received R{msg, {}, mp1 != nullptr, {}, {}, {}, false, nullptr};
  if (mp1) R.Data1 = static_cast<PCSZ>(mp1);
  if (msg == UM_FILE && mp2) {
    auto *pNF = static_cast<NewFile *>(mp2);
    R.FileDir = pNF->pDirName ? pNF->pDirName : "";
    R.FileName = pNF->pFileName ? pNF->pFileName : "";
    R.FileNode = pNF->pNodeName ? pNF->pNodeName : "";
    R.FileDeleteReq = pNF->DeleteReq;
    if (pNF->DeleteReq) FreeNewFile(pNF);
  }
  if (msg == UM_NEWNODE) {
    R.pNodeObj = static_cast<NODEOBJECT *>(mp2);
    // Remembered here as well as in the result, so that ResetModel can release the node even if
    // the test drops what Drain returned.
    HandedOut().push_back(R.pNodeObj);
  }
  // The text of a UM_FOLLOWLINK message is copied but not freed here. For the others a null mp1
  // needs no test, since free ignores it.
  if (msg != UM_FOLLOWLINK) free(mp1);
  return R;
}

MRESULT EXPENTRY RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg >= WM_USER && msg <= UM_PRINTDONE) {
    Inbox().push_back(Take(msg, mp1, mp2));
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct Layer {
  HAB hab = 0;
  HMQ hmq = 0;
  HWND hwnd = 0;
  Layer() {
    // Set before WinInitialize, so that anything looking up the home, configuration or state
    // folder from here on lands in the test's own folder instead of the user's.
    setenv("HOME", TempDir().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (TempDir() + "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (TempDir() + "state").c_str(), 1);
    unsetenv("QV_SCRIPT");
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, RecorderClass, RecorderProc, 0, 4);
    hwnd = WinCreateWindow(HWND_DESKTOP, RecorderClass, "recorder", 0, 0, 0, 100, 100, 0, HWND_TOP, 1,
                           nullptr, nullptr);
    pmtest::TdActivate();
  }
};

Layer &TheLayer() {
  static Layer L;
  return L;
}

}  // namespace

HAB Hab() { return TheLayer().hab; }
HMQ Hmq() { return TheLayer().hmq; }
HWND RecordingWindow() { return TheLayer().hwnd; }

std::vector<Received> Drain() {
  TheLayer();
  pmtest::TdRunUntilIdle(5000);
  std::vector<Received> Got;
  Got.swap(Inbox());
  return Got;
}

void ResetModel() {
  TheLayer();
  // Runs before the release loop: a node still waiting in the queue enters HandedOut only when its
  // UM_NEWNODE is received. After the loop, node pointers a test kept from earlier are dangling.
  Drain();
  for (NODEOBJECT *p : HandedOut()) ReleaseNodeObject(p);
  HandedOut().clear();
  GetProfile("/nonexistent-folder/", "none", 0);
  CurrentDocument().hQVPath = 0;
  CurrentDocument().StartDir = CurrentDocument().StartFile = CurrentDocument().RealPath = "";
  CurrentDocument().RunAlways = CurrentDocument().ReadOutside = FALSE;
  GlobalParms = 0;
  ResetUserSecurity();
  pmtest::TdClearAnswers();
  pmtest::TdClearShown();
}

std::vector<pmtest::ShownBox> MessageBoxes() {
  std::vector<pmtest::ShownBox> Boxes;
  for (const auto &B : pmtest::TdShown())
    if (B.isMessageBox) Boxes.push_back(B);
  return Boxes;
}

void AnswerPassWord(const std::string &Text, bool bCancel) {
  pmtest::TdAnswerTypeAndPress(PassWordFieldId, Text, bCancel ? DID_CANCEL : DID_OK);
}

}  // namespace qvm
