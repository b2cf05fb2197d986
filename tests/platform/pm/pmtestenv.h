// pmtestenv.h - what every window-system test shares: the layer started once on the main
// thread, the driver active, and a small recording window class.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/gpi.h"
#include "platform/pm/pm.h"
#include "platform/pm/testdriver.h"

namespace pmt {

extern HAB gHab;
extern HMQ gHmq;

// One message as a recording window saw it.
struct Seen {
  HWND hwnd;
  ULONG msg;
  ULONG mp1;
  ULONG mp2;
};

// Messages seen by windows of the class "PmtRecorder" (everything but WM_PAINT), in order.
std::vector<Seen> &Log();
// Messages of one kind from the log; WM_CHAR without the presses of Shift, Ctrl and Alt.
std::vector<Seen> Only(ULONG msg);
// A top-level recording window of cx by cy pels, or a frame with it as client (menu, scroll
// bars, accelerators from resource 1 when flags ask for them).
HWND MakeRecorder(LONG cx, LONG cy);
HWND MakeFrame(ULONG flags, HWND *phwndClient, ULONG idResources = 1);
// Runs the queue until idle.
void Idle();

}  // namespace pmt
