// modeltest.h - what the node model's tests share: a private folder for fixture files, the
// real window-system layer with its test driver, and a window that records what it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/testdriver.h"
#include "tests/support/scratch.h"
#include "viewer/model/model.h"

namespace qvm {

// The private folder of this test program (ends in '/').
const std::string &TempDir();

// Writes Bytes exactly as given to TempDir() + Name (folders made as needed); the full path.
std::string WriteFile(const std::string &Name, const std::string &Bytes);

using qvtest::CrLf;  // lines joined with CR LF, each line ended by one

// One message as the recording window received it; the window took over what it carried.
struct Received {
  ULONG Msg;               // message number
  std::string Data1;       // mp1 as text ("" when null)
  bool bData1;             // mp1 was not null
  std::string FileDir;     // UM_FILE: the target's directory, file and node name
  std::string FileName;
  std::string FileNode;
  bool FileDeleteReq;      // UM_FILE: the record's DeleteReq
  NODEOBJECT *pNodeObj;    // UM_NEWNODE: the node (released by the test's TearDown)
};

// The layer, started once per program, with the driver active.
HAB Hab();
HMQ Hmq();

// A window whose procedure records the viewer's messages; Drain runs the queue until idle
// and returns what arrived since the last call.
HWND RecordingWindow();
std::vector<Received> Drain();

// Puts the model back as at program start: no profile, no password given, options clear, no
// scripted answers or shown boxes left; releases the nodes that Drain handed out.
void ResetModel();

// The message boxes shown since the last ResetModel (or TdClearShown).
std::vector<pmtest::ShownBox> MessageBoxes();

// Answers the next password dialog: types Text and presses OK (or Cancel with bCancel).
void AnswerPassWord(const std::string &Text, bool bCancel = false);

// The display lines of a node, null entries as "<null>".
std::vector<std::string> LinesOf(const NODEOBJECT *pNodeObj);

// The entries of a HotSpotsText list.
std::vector<HOTSPOTSTEXT> MarksOf(ULONG hList);

}  // namespace qvm
