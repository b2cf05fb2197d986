// testdriver.h - driving the window system without a person: scripted answers, records of
// what was shown, a log of drawing calls, window images, simulated input and the QV_SCRIPT
// runner.
//
// Tests run the real layer with QT_QPA_PLATFORM=offscreen. While the driver is active
// (TdActivate, or QV_SCRIPT set when WinInitialize starts the layer), every dialog and message
// box is recorded when it opens and answered from the queue of scripted answers; one without
// an answer is closed at once as Esc would close it (a message box with its first button), so
// a test never hangs on a modal loop; the script's next step waits until such a box has gone
// (a box that closes once work elsewhere stops), within the bound of a wait. The steps of an answer are applied one at a time, each
// when the box's queue is idle, so that the notifications of one step (a radio button that
// refills a list) have run before the next, as with a person's successive actions. A step
// left when the box has closed is dropped. Main thread only.
//
// QV_SCRIPT names a plain-text file of steps, one a line ('#' starts a comment). Each step runs
// when the main queue is idle (no message queued, nothing left to paint):
//   key Alt+Down            a key press on the active window (Ctrl+, Alt+, Shift+ and a key
//                           name: Enter, PadEnter, Esc, Tab, Up, Down, Left, Right, PageUp,
//                           PageDown, Home, End, F1-F12, Space, or one character)
//   click ROW COL           a click at the text cell ROW, COL (from 0 at the top left) of
//   dblclick ROW COL        the active window's client, in the cell size of its current font
//   menu ID                 the menu command ID, as chosen with the mouse: WM_INITMENU first;
//                           a disabled or missing item does nothing
//   answer type ID TEXT     for the next dialog: type TEXT into entry field ID
//   answer choose ID N      for the next dialog: select item N (from 0) of list box ID
//   answer check ID         for the next dialog: click radio button ID
//   answer idle             for the next dialog: wait until the program's work in other threads
//                           has ended (a list the dialog fills from a thread) before the next step
//   answer rows ID N        for the next dialog: wait until list box ID has N rows, or until the
//                           program's work in other threads has ended, before the next step
//   answer press ID         press button ID (DID_OK = 1, DID_CANCEL = 2, MBID_* for message
//                           boxes, or a button text such as OK); ends this answer
//   answer wait [SECONDS]   leave the next dialog open until it ends by itself (a progress
//                           dialog that closes when its work is done); the script's following
//                           steps wait for it. After SECONDS (1 to 86400, default 60) it is
//                           closed as Esc would close it and the script goes on. Ends this
//                           answer, like press
//   resize CX CY            sets the active frame's client size in pels
//   wheel ROW COL NOTCHES [Shift|Ctrl]  turns the wheel over a text cell of the active client;
//                           positive NOTCHES turn it toward the reader (the text moves up)
//   drag ROW1 COL1 ROW2 COL2  drags with the left button from one text cell to another
//   screen CX CY            the screen's size for the run; taken when the script is read, so
//                           before the first window
//   idle                    waits until the queue is idle (every step does so anyway) and
//                           the program's work in other threads has ended (TdSetBusyHook)
//   snapshot FILE.png       saves the active frame as shown on the screen
//   state FILE              writes the state lines (below)
// The answer lines before a press or wait are applied in their order, each after the box's
// queue has become idle again. The script ends the program (WM_QUIT) when it runs out. Errors
// in a line are written to standard error and the line is skipped.
//
// State lines: for each frame, in creation order, "window N title TEXT", "geometry X Y CX CY"
// (the frame's place and size, origin at the bottom left of the screen), then the lines the
// state hook adds for it; then "clipboard TEXT" (line ends shown as \n); then "messagebox N caption TEXT" and "messagebox N text TEXT" (line
// ends shown as \n) for every message box shown so far, and "dialog N id ID title TEXT" and
// "dialog N place X Y CX CY" (where it was shown, as geometry) for every dialog, with
// "dialog N cut ID" for each of its items whose text does not fit the item.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pm/gpi.h"
#include "platform/pm/pm.h"
#include "platform/pm/pmdesktop.h"

namespace pmtest {

// ---- activation -------------------------------------------------------------------------

// Turns the driver on (recording, answering, drawing log off) and clears its records.
void TdActivate();
// Turns it off: dialogs and message boxes wait for real input again.
void TdDeactivate();
bool TdIsActive();

// ---- scripted answers -------------------------------------------------------------------

struct AnswerStep {
  enum Kind { Type, Choose, Check, Press, Wait, Idle, Rows, Key };
  Kind kind;                      // what to do
  ULONG id;                       // item id (Press: button id or MBID_*; 0 with text: by text)
  std::string text;               // Type: the text; Press: a button text when id is 0; Key: its name
  LONG index;                     // Choose: list item from 0; Wait: the bound in seconds; Rows: rows
};

inline constexpr LONG kWaitDefaultSeconds = 60;   // bound of a wait step given without one
inline constexpr LONG kWaitMaxSeconds = 86400;    // longest bound a wait step may ask for

// Appends one answer for the next dialog or message box that opens. Its steps are applied in
// order once the box has opened, each when the queue is idle; the last should be a Press, or a
// Wait, which leaves the box open until it ends by itself (script steps held meanwhile) or the
// bound has passed, then closes it as Esc would. An empty answer leaves that box open for the
// script's following steps (keys typed into it).
void TdQueueAnswer(const std::vector<AnswerStep> &steps);
// Shorthands: press a button / type into a field then press, as one answer each.
void TdAnswerPress(ULONG id);
void TdAnswerTypeAndPress(ULONG idField, const std::string &text, ULONG idButton);
// Answers not yet used.
size_t TdPendingAnswers();
void TdClearAnswers();

// ---- what was shown ---------------------------------------------------------------------

struct ShownItem {
  ULONG id;                       // item id
  USHORT kind;                    // DLGC_*
  std::string text;               // caption or field text ("" for a hidden entry field)
  bool enabled;                   // enabled when the answer was applied
  bool checked;                   // radio button state
  std::vector<std::string> items; // list box items
  LONG selection;                 // list box selection (-1 none)
  bool cut;                       // a static text or caption wider or taller than its control
  LONG closedSelection = -1;      // list box selection as the box closed (-1 none, or still open)
};

struct ShownBox {
  bool isMessageBox;              // true: WinMessageBox; false: a dialog
  ULONG dialogId;                 // dialog template id (0 for a message box)
  std::string caption;            // title bar / caption
  std::string text;               // message box text
  ULONG style;                    // message box style (MB_*)
  HWND owner;                     // owner window
  bool ownerDisabled;             // the owner was disabled while it was open
  std::vector<ShownItem> items;   // dialog items as they were after WM_INITDLG
  ULONG result;                   // the value it ended with
  bool answered;                  // true: a scripted answer was used
  SWP place;                      // where it was shown (screen pels from the bottom left)
};

// Every box opened since TdActivate / TdClearShown, in order.
const std::vector<ShownBox> &TdShown();
void TdClearShown();

// ---- drawing log ------------------------------------------------------------------------

struct DrawCall {
  enum Op { Text, Fill, Box, Scroll };
  Op op;                          // what was drawn
  HWND hwnd;                      // window drawn in
  std::string text;               // Text: the characters, as UTF-8
  LONG x, y;                      // Text: baseline start; Box: first corner; Fill, Scroll: 0
  LONG row, col;                  // Text: cell from the top left in the current font's cell size
  LONG cells;                     // Text: characters drawn
  LONG fg, bg, mix;               // colour indices and background mix in force
  RECTL rect;                     // Fill: the rectangle; Box: both corners; Scroll: the area
  LONG control, hround, vround;   // Box: DRO_* and corner rounding; Scroll: dx in hround, dy in vround
  bool inPaint;                   // drawn between WinBeginPaint and WinEndPaint
};

// Starts (clearing) or stops the log of drawing calls of every window.
void TdStartDrawLog();
void TdStopDrawLog();
// Takes the calls logged so far (the log is emptied).
std::vector<DrawCall> TdTakeDrawLog();

// ---- images -----------------------------------------------------------------------------

// Saves the window's backing image (a client window) or, for a frame, the frame as shown on
// the screen, as PNG. Returns false when the window is unknown or the file cannot be written.
bool TdSaveWindowImage(HWND hwnd, const std::string &pngPath);
// The colour (0xRRGGBB) of the client pel (x, y), PM coordinates; 0xFF000000 when outside.
ULONG TdPixel(HWND hwnd, LONG x, LONG y);

// ---- input ------------------------------------------------------------------------------

// A key press (and release) on hwnd's top-level window as Qt would deliver it ("Alt+S",
// "Enter", "Ctrl+PageDown", "a"); returns false for a key name that is not known.
bool TdKey(HWND hwnd, const std::string &keyName);
// Mouse clicks on a client window at PM pel (x, y), or at a text cell (row, col from the top
// left) in the cell size of the window's current font.
bool TdClick(HWND hwndClient, LONG x, LONG y, bool doubleClick = false, bool rightButton = false);
bool TdClickCell(HWND hwndClient, LONG row, LONG col, bool doubleClick = false);
// A menu choice as the mouse makes it: WM_INITMENU for its submenu, then WM_COMMAND when the
// item exists and is enabled. hwnd is the frame or its client. Returns false otherwise.
bool TdMenu(HWND hwnd, USHORT idItem);
// The text, existence and enabled state of a menu item of a frame.
bool TdMenuItemExists(HWND hwndFrame, USHORT idItem);
bool TdMenuItemEnabled(HWND hwndFrame, USHORT idItem);
std::string TdMenuItemText(HWND hwndFrame, USHORT idItem);
// What an entry field shows the reader: its text, or for a hidden entry one mask character per
// character typed. "" when hwnd is no entry field.
std::string TdEntryShownText(HWND hwndEntry);
// Scroll bar use as the mouse makes it: a click on an arrow or the page area (SB_LINE* /
// SB_PAGE*), or a drag of the slider through positions to a release at the last one.
bool TdScrollBarAction(HWND hwndScrollBar, USHORT sbCommand);
bool TdScrollBarDrag(HWND hwndScrollBar, const std::vector<LONG> &positions);
// Position and range of a scroll bar, as set by the program.
LONG TdScrollBarPos(HWND hwndScrollBar);
void TdScrollBarRange(HWND hwndScrollBar, LONG *pFirst, LONG *pLast, LONG *pVisible, LONG *pTotal);
// The close box of a frame (WM_CLOSE to its client).
bool TdCloseFrame(HWND hwndFrame);
// A click on push button idButton of a dialog, as the mouse makes it; false when it is not
// there or disabled.
bool TdClickButton(HWND hwndDlg, ULONG idButton);
// Runs input the next time Qt handles its events, as the window system delivers what the
// reader does meanwhile: TdFromQt([=] { TdKey(hwnd, "Esc"); }).
void TdFromQt(std::function<void()> input);
// Sets the client size of a frame in pels (WM_SIZE follows).
bool TdResizeClient(HWND hwndFrame, LONG cx, LONG cy);

// ---- today's desktop (tddesktop.cpp) ----------------------------------------------------

// The wheel turned over a text cell of a client by eighths of a degree (120 a notch), positive
// toward the reader, with Shift or Ctrl held.
bool TdWheelCell(HWND hwndClient, LONG row, LONG col, LONG eighths, bool shift = false, bool ctrl = false);
// A drag with the left button from one text cell to another, through a few moves between.
bool TdDragCells(HWND hwndClient, LONG row1, LONG col1, LONG row2, LONG col2);
// The screen's size for the rest of the run (before the first window is made).
void TdSetScreenSize(LONG cx, LONG cy);
// "geometry X Y CX CY" of a frame (screen pels, origin at the bottom left); "" when unknown.
std::string TdGeometryLine(HWND hwndFrame);

// ---- running ----------------------------------------------------------------------------

// Dispatches messages and Qt events of the main thread until the queue is idle (nothing
// queued, nothing to paint) or maxMs milliseconds have passed; returns false on the timeout.
// WM_QUIT stays queued for the program's own loop and ends the wait.
bool TdRunUntilIdle(int maxMs = 5000);
// Lists the font family face (e.g. "System Vio") as not installed from now on.
void TdHideFontFamily(const std::string &face);
// Frames that exist, in creation order.
std::vector<HWND> TdFrames();

// ---- state and scripts ------------------------------------------------------------------

// Lines a program adds to "state" for one frame (shown node, back stack ...).
using StateHook = std::function<void(HWND hwndFrame, std::vector<std::string> &lines)>;
void TdSetStateHook(StateHook hook);
// Lines about the whole program, written after every window's lines.
using ProgramStateHook = std::function<void(std::vector<std::string> &lines)>;
void TdSetProgramStateHook(ProgramStateHook hook);
// What the step "open PATH" does: the program opens the document PATH as its own Open command
// would. FALSE when it has no such command.
using OpenHook = std::function<bool(const std::string &path)>;
void TdSetOpenHook(OpenHook hook);
// The state lines now / written to a file; false when it cannot be written.
std::vector<std::string> TdStateLines();
// The program hook's lines; the open hook's answer for path.
void TdProgramStateLines(std::vector<std::string> &lines);
bool TdOpenDocument(const std::string &path);
bool TdWriteState(const std::string &path);

// Tells whether the program still has work going on in other threads (a walk that will post
// its results): the step "idle" waits while it returns true. The work must post a message to
// the main queue once the hook turns false.
using BusyHook = std::function<bool()>;
void TdSetBusyHook(BusyHook hook);
bool TdProgramBusy();  // the hook's answer; false without a hook

// Runs script steps (the QV_SCRIPT language) inside the program's own message loop: they are
// taken one by one whenever the main queue is idle (in a dialog's loop too); WM_QUIT is posted
// after the last one unless quitAtEnd is false. Returns false when the file cannot be read.
bool TdRunScriptFile(const std::string &path, bool quitAtEnd = true);
void TdRunScriptText(const std::string &text, bool quitAtEnd = true);
// Whether script steps are still waiting.
bool TdScriptRunning();
// Applies the next step of the answer of the innermost open box; true when one was applied.
// The layer's message loop calls it (through the script runner) whenever the queue is idle.
bool TdRunAnswerStepWhenIdle();
// True while the innermost open box was answered with Wait and its bound has not passed:
// script steps are held until it has closed.
bool TdWaitingForBox();

}  // namespace pmtest
