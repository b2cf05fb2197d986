// viewertest.h - a headless viewer for tests: the real layer, real windows, hand-made nodes.
//
// The layer starts once per test program, with HOME, XDG_CONFIG_HOME and DPATH pointing into a
// private temporary folder, so no test touches the user's settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pm/testdriver.h"
#include "viewer/window/globals.h"
#include "viewer/window/windata.h"

namespace qvt {

struct Link {
  ULONG Row;            // from 1
  USHORT Col;           // from 0
  std::string Text;     // shown text (its length is Len) ...
  std::string Hidden;   // ... and a hidden part appended to the target
};

struct NodeParts {
  std::string Name = "Start";           // FullNodeName
  std::string Title = "Start";
  std::vector<std::string> Lines;       // display lines
  std::vector<Link> Links;              // in text order
  std::vector<Link> Highlights;         // in text order
  std::string LastUpdate;               // empty: none
  std::string IndexTarget;              // node name of an index target; empty: none
  std::string TocTarget;                // node name of a table-of-contents target; empty: none
};

// The private folder of this test program (ends in '/').
const std::string &TempDir();

// Starts the layer (once), registers the viewer's class and resources, activates the driver.
void StartLayer();

// A node built as the node builder builds one: every part malloc'ed, UseCount 1, default colours.
NODEOBJECT *MakeNode(const NodeParts &Parts);
// A node of Count lines "line N", with no links.
NODEOBJECT *MakeLongNode(ULONG Count, const std::string &Name = "Long");

// One viewer window, as start-up makes it; Close sends WM_CLOSE.
struct Viewer {
  HWND hwndFrame = 0;
  HWND hwndClient = 0;
  WindowData *pWinData = nullptr;
  void Show(NODEOBJECT *pNodeObj);             // posts UM_NEWNODE and runs until idle
  void Key(const std::string &Name);           // a key press, then runs until idle
  void Command(USHORT usCmd);                  // posts WM_COMMAND, then runs until idle
  void Send(ULONG msg, MPARAM mp1, MPARAM mp2);  // sends a message, then runs until idle
  PositionWithinNode *Pos() const { return pWinData->pPWN; }
  NODEOBJECT *Node() const { return pWinData->pCurNodeObj; }
  std::string Title() const;
  bool MenuEnabled(USHORT usId) const;
  bool MenuExists(USHORT usId) const;
  void Resize(LONG cx, LONG cy);
  // Fixes the font (System Monospaced, third size) and sizes the client to Rows rows, Cols columns.
  void FixedGrid(USHORT Rows, USHORT Cols = 80);
  void Close();
};

// A new viewer window with client size 632 x 294 pels, counted in QVPMCount.
Viewer OpenViewer();

// A test with a viewer window of its own, closed after it; with Rows set, on a fixed text grid
// of Rows rows and Cols columns.
template <USHORT Rows = 0, USHORT Cols = 80>
class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    V = OpenViewer();
    if (Rows != 0)
      V.FixedGrid(Rows, Cols);
  }
  void TearDown() override { V.Close(); }
  Viewer V;
};

// Runs the queue until it is idle.
void Idle();

// Writes a text file (bytes as given) under TempDir(); returns its full path.
std::string WriteFile(const std::string &Name, const std::string &Bytes);

}  // namespace qvt
