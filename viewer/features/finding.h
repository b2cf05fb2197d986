// finding.h - the window's commands for finding things across its document, and the way
// forward.
//
//   FindDocCommand          Search document... (20100): the dialog of hits across the document
//   StepHitCommand          Next hit (20103) and Previous hit (20104), across nodes
//   GoToNodeCommand         Go to node... (20101): every node by title and name
//   ForwardCommand          Forward (20102): the node left last by going back
//   PopNodeKeepingForward   one step back that keeps the node left for Forward
//   FindNodeArrived         after a node has arrived: a hit to box, a forward position to restore,
//                           or, for any other node, the way forward cleared
//   NextWithoutWord         Alt+N in a node with no word: the window's last word, else the dialog
//   InstallFindScriptHooks  state lines and the "idle" wait for scripted runs
#pragma once

#include <string>
#include <vector>

#include "viewer/window/windata.h"

void FindDocCommand(HWND hwnd, WindowData *pWinData);
void StepHitCommand(HWND hwnd, WindowData *pWinData, bool bNext);
void GoToNodeCommand(HWND hwnd, WindowData *pWinData);
void ForwardCommand(HWND hwnd, WindowData *pWinData);
void PopNodeKeepingForward(WindowData *pWinData);
void FindNodeArrived(HWND hwnd, WindowData *pWinData);
void NextWithoutWord(HWND hwnd, WindowData *pWinData);
// The state lines of one window: "hits N" / "hit K FILE NODE ROW COL", "names N" /
// "name K NODE", "forward N" / "forward K NAME".
void FindStateLinesOf(const WindowData *pWinData, std::vector<std::string> &Lines);
// Forgets what the window's finding holds (its search, its forward nodes).
void ReleaseFinding(WindowData *pWinData);
BOOL FindBusy(void);
