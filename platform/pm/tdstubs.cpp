// Compiling stand-ins for the test driver.
#include "platform/pm/testdriver.h"

namespace pmtest {
static std::vector<ShownBox> gNone;
void TdActivate() {  }
void TdDeactivate() {  }
bool TdIsActive() { return false; }
// The steps are dropped, so TdPendingAnswers gives 0 however many answers a caller has queued.
void TdQueueAnswer(const std::vector<AnswerStep> &steps) {  }
void TdAnswerPress(ULONG id) {  }
void TdAnswerTypeAndPress(ULONG idField, const std::string &text, ULONG idButton) {  }
size_t TdPendingAnswers() { return 0; }
void TdClearAnswers() {  }
void TdClearShown() {  }
void TdStartDrawLog() {  }
void TdStopDrawLog() {  }
std::vector<DrawCall> TdTakeDrawLog() { return {}; }
// False is also what the real driver returns for a handle it cannot find, so a caller such as a
// script step takes its "no window" path.
bool TdSaveWindowImage(HWND hwnd, const std::string &pngPath) { return false; }
ULONG TdPixel(HWND hwnd, LONG x, LONG y) { return 0; }
bool TdKey(HWND hwnd, const std::string &keyName) { return false; }
bool TdClick(HWND hwndClient, LONG x, LONG y, bool doubleClick, bool rightButton) { return false; }
bool TdClickCell(HWND hwndClient, LONG row, LONG col, bool doubleClick) { return false; }
bool TdMenu(HWND hwnd, USHORT idItem) { return false; }
bool TdMenuItemExists(HWND hwndFrame, USHORT idItem) { return false; }
bool TdMenuItemEnabled(HWND hwndFrame, USHORT idItem) { return false; }
std::string TdMenuItemText(HWND hwndFrame, USHORT idItem) { return {}; }
bool TdScrollBarAction(HWND hwndScrollBar, USHORT sbCommand) { return false; }
bool TdScrollBarDrag(HWND hwndScrollBar, const std::vector<LONG> &positions) { return false; }
LONG TdScrollBarPos(HWND hwndScrollBar) { return 0; }
// Nothing is written through the pointers; a caller that reads the values afterwards must have set
// them itself first.
void TdScrollBarRange(HWND hwndScrollBar, LONG *pFirst, LONG *pLast, LONG *pVisible, LONG *pTotal) {  }
bool TdCloseFrame(HWND hwndFrame) { return false; }
bool TdResizeClient(HWND hwndFrame, LONG cx, LONG cy) { return false; }
// Returns at once without pumping a message, and maxMs has no effect. In the real driver false
// likewise means that the queue was not seen to go idle.
bool TdRunUntilIdle(int maxMs) { return false; }
// With no frames to walk, a loop over the result does nothing, and code that takes the last frame
// must check for empty first.
std::vector<HWND> TdFrames() { return {}; }
void TdSetStateHook(StateHook hook) {  }
std::vector<std::string> TdStateLines() { return {}; }
bool TdWriteState(const std::string &path) { return false; }
bool TdRunScriptFile(const std::string &path) { return false; }
void TdRunScriptText(const std::string &text) {  }
bool TdScriptRunning() { return false; }
}  // namespace pmtest
