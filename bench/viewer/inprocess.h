// inprocess.h - what the viewer's benchmarks share: a viewer window opened on a document in the
// benchmark's own process (the driver active, so dialogs take scripted answers), and the BENCH
// line of one figure.
//
//   OpenViewerWindow   a frame and client showing the document's first node, all work done
//   ReportFigure       prints "BENCH name|figure unit|reference value unit|ratio|goal"
#pragma once

#include <cstdio>
#include <string>

#include "platform/pm/testdriver.h"
#include "viewer/resources/qvres.h"
#include "viewer/window/globals.h"
#include "viewer/window/menuids.h"
#include "viewer/window/qvpm.h"
#include "viewer/window/startup.h"

struct ViewerWindow {
  HWND hwndFrame = 0, hwndClient = 0;
  WindowData *pWinData = nullptr;
};

inline ViewerWindow OpenViewerWindow(const std::string &Doc) {
  ViewerWindow W;
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, ViewerClass, WindowQVPMWndProc, CS_SIZEREDRAW, 4);
  RegisterViewerResources();
  pmtest::TdActivate();
  W.pWinData = NewWindowData();
  W.hwndFrame = CreateWindow(hab, HWND_DESKTOP, ViewerClass, nullptr, &W.hwndClient, ID_QVPM, W.pWinData);
  QVPMCount = 2;
  GetFirstNode(Doc.c_str(), hmq, W.hwndClient);
  pmtest::TdRunUntilIdle(10000);
  return W;
}

inline void ReportFigure(const char *Name, double Figure, const char *Unit, const std::string &RefName, double Ref,
                         const char *Goal) {
  printf("BENCH %s|%.4f %s|%s %.4f %s|%.2f|%s\n", Name, Figure, Unit, RefName.c_str(), Ref, Unit,
         Ref > 0 ? Figure / Ref : 0.0, Goal);
}
