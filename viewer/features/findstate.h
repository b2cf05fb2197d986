// findstate.h - what the document search, Go to node and Forward keep per viewer window.
//
// The state lives beside the window's WindowData, keyed by it, from the first command that
// needs it until the window lets go of everything (ReleaseFindState).
//
//   FindStateOf         the window's state, made on first use
//   ReleaseFindState    stops the window's search and lets go of its forward nodes
//   RememberWindowWord  the window's last word (for Alt+N in a node without a word)
//   DocStartOf          where the window's document starts, for the walk
//   FindStateLines      the state lines of the window (hits, names, forward)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "viewer/features/findjob.h"
#include "viewer/window/windata.h"

// A node left by going back, with its position, waiting for Forward.
struct ForwardStep {
  NODEOBJECT *pNodeObj;          // one hold on the node
  PositionWithinNode *pPWN;      // its position, owned
};

// A hit to show once its node has arrived.
struct PendingHit {
  std::string NodeName;          // the node asked for
  ULONG Row = 0, Col = 0, Len = 0;
  std::string Text;              // the matched text
};

struct WindowFind {
  std::string LastWord;                  // the word searched for last in this window
  bool MatchCase = false;                // the search dialog's check boxes as left
  bool Regex = false;
  std::shared_ptr<HitList> Hits;         // the document search's last list of hits
  std::unique_ptr<FindJob> Job;          // the search filling Hits, while it runs
  std::unique_ptr<FindJob> EarlyWalk;    // the walk begun as the search dialog opens
  std::shared_ptr<HitList> Finished;     // the last search that ran to its end, for a repeat
  long Current = -1;                     // the hit shown last
  bool HasPending = false;
  PendingHit Pending;
  std::vector<ForwardStep> Forward;      // newest last
  NODEOBJECT *pForwardArriving = nullptr;  // the node Forward has posted
  PositionWithinNode *pForwardPos = nullptr;
  std::vector<std::string> Names;        // the go-to dialog's last list, in its order
  bool NamesListed = false;              // the go-to dialog has run in this window
};

WindowFind &FindStateOf(const WindowData *pWinData);
void ReleaseFindState(WindowData *pWinData);
void RememberWindowWord(const WindowData *pWinData, PCSZ pWord);
// FALSE when the window shows no node of a file.
BOOL DocStartOf(const WindowData *pWinData, DocWalkStart *pStart);
void FindStateLines(const WindowData *pWinData, std::vector<std::string> &Lines);
// After a node has arrived: the hit waiting for it (finddoc.cpp), the forward step (forward.cpp).
void FindHitArrived(HWND hwnd, WindowData *pWinData);
void ForwardNodeArrived(HWND hwnd, WindowData *pWinData);
// Frees a position record with its word and shadow list.
void FreePosition(PositionWithinNode *pPWN);
