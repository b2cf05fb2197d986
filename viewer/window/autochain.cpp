// autochain.cpp - chains of fetches that a reader's action sets off, stopped at a circle.
#include "viewer/window/autochain.h"

#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "viewer/window/qvpm.h"

namespace {

constexpr PCSZ ChainTitle = "Stopped";  // title word of the message box

struct Place {
  std::string Dir, File, Node;
};

struct Chain {
  std::vector<Place> Fetched;  // the places fetched since the reader's action, in order
  ULONG Pending = 0;           // messages posted by action strings, not yet handled
};

std::map<HWND, Chain> Chains;  // main thread only

bool IsReaderMessage(ULONG msg) {
  switch (msg) {
    case WM_CHAR:
    case WM_BUTTON1CLICK:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_COMMAND:
    case WM_HELP:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_CLOSE:
      return true;
    default:
      return false;
  }
}

bool SamePlace(const Place &a, const Place &b) {
  return a.Dir == b.Dir && strcasecmp(a.File.c_str(), b.File.c_str()) == 0 &&
         strcasecmp(a.Node.c_str(), b.Node.c_str()) == 0;
}

std::string Named(const Place &p) { return p.Node + " (" + p.File + ")"; }

void ShowCircle(HWND hwnd, const std::vector<Place> &Fetched, size_t From, const Place &Again) {
  std::string Text = "The document leads round in a circle:\r\n";
  for (size_t i = From; i < Fetched.size(); i++)
    Text += Named(Fetched[i]) + " -> ";
  Text += Named(Again);
  DisplayError(Text.c_str(), hwnd, ChainTitle);
}

void ShowTooLong(HWND hwnd, const Place &Last) {
  std::string Text = "The document leads on by itself past " + std::to_string(AutoChainMax) +
                     " nodes; it stopped before " + Named(Last);
  DisplayError(Text.c_str(), hwnd, ChainTitle);
}

}  // namespace

void ChainSeeMessage(HWND hwnd, ULONG msg) {
  if (!IsReaderMessage(msg))
    return;
  Chain &C = Chains[hwnd];
  if (C.Pending > 0) {
    C.Pending--;  // posted by an action string: the chain goes on
    return;
  }
  C.Fetched.clear();
}

void ChainActionPosted(HWND hwnd) { Chains[hwnd].Pending++; }

BOOL ChainFetch(HWND hwnd, PCSZ pDir, PCSZ pFile, PCSZ pNode) {
  Chain &C = Chains[hwnd];
  const Place Next{pDir ? pDir : "", pFile ? pFile : "", pNode ? pNode : ""};
  for (size_t i = 0; i < C.Fetched.size(); i++) {
    if (SamePlace(C.Fetched[i], Next)) {
      ShowCircle(hwnd, C.Fetched, i, Next);
      C.Fetched.clear();
      C.Pending = 0;
      return FALSE;
    }
  }
  if (C.Fetched.size() >= AutoChainMax) {
    ShowTooLong(hwnd, Next);
    C.Fetched.clear();
    C.Pending = 0;
    return FALSE;
  }
  C.Fetched.push_back(Next);
  return TRUE;
}

void ChainForget(HWND hwnd) { Chains.erase(hwnd); }
