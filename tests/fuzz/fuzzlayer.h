// fuzzlayer.h - the window-system layer started headless for the viewer's fuzz targets, with
// a window that takes every message the node model posts and frees what it carries.
#pragma once

#include <cstdlib>

#include "common/linktarg.h"
#include "platform/pm/testdriver.h"
#include "viewer/model/model.h"

namespace qvfuzz {

inline MRESULT EXPENTRY SinkProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg < WM_USER || msg > UM_PRINTDONE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (msg == UM_FILE && mp2 != nullptr) {
    auto *target = static_cast<NewFile *>(mp2);
    if (target->DeleteReq) FreeNewFile(target);
  }
  if (msg == UM_NEWNODE) ReleaseNodeObject(static_cast<NODEOBJECT *>(mp2));
  if (msg != UM_FOLLOWLINK) std::free(mp1);
  return nullptr;
}

struct Layer {
  HAB hab = 0;
  HMQ hmq = 0;
  HWND hwnd = 0;
};

// The layer, started on first use: offscreen, the test driver answering every dialog and
// message box at once, and the sink window.
inline const Layer &TheLayer() {
  static const Layer layer = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    unsetenv("QV_SCRIPT");
    Layer l;
    l.hab = WinInitialize(0);
    l.hmq = WinCreateMsgQueue(l.hab, 0);
    WinRegisterClass(l.hab, "QvFuzzSink", SinkProc, 0, 4);
    l.hwnd = WinCreateWindow(HWND_DESKTOP, "QvFuzzSink", "sink", 0, 0, 0, 100, 100, 0, HWND_TOP,
                             1, nullptr, nullptr);
    pmtest::TdActivate();
    return l;
  }();
  return layer;
}

// Hands every queued message to its window, without waiting for Qt's events.
inline void DrainQueue() {
  QMSG message;
  while (WinPeekMsg(TheLayer().hab, &message, 0, 0, 0, PM_REMOVE))
    WinDispatchMsg(TheLayer().hab, &message);
}

} // namespace qvfuzz
