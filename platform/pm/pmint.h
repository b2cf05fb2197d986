// pmint.h - the layer's own records: queues, windows, presentation spaces (internal).
//
// One mutex (Lock) guards what other threads touch: the handle tables and the queues.
// Everything else in a Window is used only by the thread that owns it (the Qt thread).
#pragma once

#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pm/gpi.h"
#include "platform/pm/pm.h"
#include "platform/pm/pmres.h"

class QPainter;
class QAction;
class QMenu;
class QMenuBar;

namespace pm {

enum class Kind { Desktop, Frame, Client, Dialog, Button, Static, Entry, ListBox, ScrollBar, Menu };

// A message sent from another thread, waiting for its owner to run it.
struct SentMsg {
  HWND hwnd = 0;
  ULONG msg = 0;
  MPARAM mp1 = nullptr;
  MPARAM mp2 = nullptr;
  MRESULT result = nullptr;
  bool done = false;              // set by the owning thread under Lock
  std::uint64_t seq = 0;          // place among the messages posted to the same queue
};

struct Queue {
  HMQ hmq = 0;
  HAB hab = 0;
  std::thread::id thread;         // the owning thread
  bool qtThread = false;          // true: waits by running Qt's event loop
  bool alive = true;
  std::deque<QMSG> posted;        // posted messages, oldest first
  std::deque<std::uint64_t> postedSeq;  // their places, in step with posted
  std::deque<QMSG> input;         // the reader's input (keys, mouse, close), oldest first
  std::deque<std::uint64_t> inputSeq;   // their places, in step with input
  ULONG passedOver = 0;           // posted messages handed out while input waited
  std::deque<SentMsg *> sent;     // sends from other threads, oldest first
  std::condition_variable wake;   // signalled on every post or send (threads without Qt)
};

struct FontChoice {
  int family = 0;                 // 0-2: the three families
  int size = 2;                   // index into the family's list
  bool valid = false;             // false: the default font
};

struct PresSpace {
  HPS hps = 0;
  HWND hwnd = 0;                  // window drawn into
  bool cached = false;            // from WinGetPS / WinBeginPaint without a PS of its own
  LONG color = CLR_NEUTRAL;
  LONG backColor = CLR_BACKGROUND;
  LONG backMix = BM_LEAVEALONE;
  POINTL pos = {0, 0};
  LONG lcid = LCID_DEFAULT;
  std::map<LONG, FontChoice> logFonts;
  bool inPaint = false;           // between WinBeginPaint and WinEndPaint
  QRegion paintClip;              // the update region while painting (Qt coordinates)
};

struct MenuEntry {
  USHORT id = 0;
  USHORT idParent = 0;            // 0: on the bar
  QAction *action = nullptr;      // the item (for a submenu: its menu's action)
  QMenu *submenu = nullptr;       // non-null for a submenu
};

struct Window {
  HWND hwnd = 0;
  Kind kind = Kind::Client;
  std::string className;
  PFNWP proc = nullptr;           // window procedure; null for layer controls
  ULONG classStyle = 0;
  HWND parent = 0;
  HWND owner = 0;
  ULONG id = 0;
  ULONG style = 0;
  std::string text;
  std::vector<unsigned char> words;
  Queue *queue = nullptr;         // the owning thread's queue
  QPointer<QWidget> widget;       // its Qt widget
  ULONG order = 0;                // creation order
  bool enabled = true;

  // Windows of registered classes: the backing image and what is invalid in it.
  QImage image;                   // logical size = the window's size
  QRegion invalid;                // Qt coordinates (origin top left)
  QRegion paintRegion;            // handed to the WM_PAINT now being delivered
  QPainter *painter = nullptr;    // open on image while drawing; closed before it is shown
  HPS cachedPs = 0;
  LONG reportedCx = -1, reportedCy = -1;  // last WM_SIZE
  bool created = false;           // WM_CREATE has returned: WM_SIZE may be sent
  LONG textMargin = 0;            // pels left of the first text cell (QvSetTextMargin)

  // Frames.
  ULONG frameFlags = 0;
  HWND client = 0, menu = 0, vscroll = 0, hscroll = 0;
  const ACCELTABLEDEF *accel = nullptr;

  // Menus (Kind::Menu): the items by id.
  QMenuBar *menuBar = nullptr;
  std::vector<MenuEntry> menuItems;
  HWND menuFrame = 0;

  // Dialogs.
  bool dismissed = false;
  ULONG result = 0;
  ULONG dialogId = 0;
  bool inLoop = false;
  std::vector<HWND> items;        // dialog items in template order
  bool isMessageBox = false;      // a WinMessageBox
  std::string boxText;            // its text
  ULONG boxStyle = 0;             // its MB_* style
  USHORT itemKind = 0;            // DLGC_* for dialog items
};

// ---- tables (pmtable.cpp) ---------------------------------------------------------------

std::mutex &Lock();
// The window, or null when unknown or destroyed. Callers on other threads hold Lock.
Window *FindWindow(HWND hwnd);
Window *FindWindowLocked(HWND hwnd);
// Adds a new window record and gives it a handle.
Window *AddWindow(Kind kind);
// A new record for a part of a frame (menu bar, scroll bar): child and owned by the frame.
Window *AddFramePart(Window *frame, Kind kind, PCSZ className, ULONG id);
// Moves a destroyed window to the graveyard (freed when no procedure runs).
void BuryWindow(HWND hwnd);
void FreeGraveyard();
// Every live window in creation order.
std::vector<Window *> AllWindows();
// The handles of q's top-level windows. Safe from any thread: the records are read under
// the lock, while another thread may free its own windows.
std::vector<HWND> TopWindowsOf(const Queue *q);
// The children of hwnd in creation order.
std::vector<Window *> Children(HWND hwnd);

// ---- errors and threads (pmqueue.cpp) ---------------------------------------------------

void SetError(ERRORID err);
Queue *ThisQueue();               // the calling thread's queue, null when none
bool OnQtThread();                // true on the thread that runs Qt
// Brings a top-level widget to the front (the headless platform has no z-order to change).
void RaiseWindow(QWidget *widget);
int DispatchDepth();              // procedures now running on this thread

// Calls the procedure of w now (same thread).
MRESULT CallProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2);
// Runs sends waiting for this thread; returns true when one ran. In order, only the sends
// made before the oldest posted message run, so a thread's posts and sends to one window
// arrive in the order it made them; all = true runs every waiting send (while this thread
// itself waits for a send, so that two threads never block each other).
bool RunIncomingSends(bool all = false);
// Ends every send from another thread still waiting for hwnd, which is gone: each returns 0.
void DropSendsTo(HWND hwnd);
// One round of the Qt thread's loop without waiting: sends, Qt events.
void PumpQtOnce(bool wait);
// True when the queue has nothing to hand out (no message, no paint).
bool QueueIdle(Queue *q);

// Built-in procedures of the layer's controls (pmcontrols.cpp, pmmenu.cpp, pmdialog.cpp).
MRESULT ControlProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2);
// Posts WM_CONTROL with code to the owner of control hwnd.
void NotifyOwner(HWND hwnd, USHORT code);

// List boxes (pmlistbox.cpp): the widget, its messages, and what the driver reads and sets.
QWidget *MakeListBox(Window *w, QWidget *parent);
MRESULT ListBoxProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2);
int ListBoxCount(Window *w);
bool ListBoxHasSource(Window *w);  // given LM_SETVIRTUALITEMS
std::string ListBoxText(Window *w, int row);
int ListBoxSelection(Window *w);  // -1 when no row is selected
void ListBoxSelect(Window *w, int row);  // -1 or a row past the end: none
MRESULT MenuProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- painting (pmpaint.cpp) -------------------------------------------------------------

// Converts between PM rectangles (origin bottom left) and Qt rectangles of a window h high.
QRect QtRectFromPm(const RECTL &r, int height);
RECTL PmRectFromQt(const QRect &r, int height);
int WindowHeight(Window *w);
// Resizes the backing image (keeping the old pels at the top left) and, once the window is
// created, sends WM_SIZE when the size changed.
void ClientResized(Window *w, int cx, int cy);
// Opens (once) the painter on w's image; closes it again before the image is shown.
QPainter *WindowPainter(Window *w);
void ClosePainter(Window *w);
// Shows what was drawn in the Qt rectangle r.
void ShowDrawn(Window *w, const QRect &r);
// The window with an invalid region that should get WM_PAINT next, 0 when none.
HWND NextWindowToPaint(Queue *q);
// Hands the invalid region to a paint that starts now.
QRegion TakeInvalid(Window *w);
void SetPendingPaint(Window *w, const QRegion &r);

// ---- the desktop (pmdesktop.cpp) -----------------------------------------------------

// The screen's rectangle (Qt coordinates): the primary screen, or the size a scripted run set.
QRect ScreenRect();
void SetScreenSize(int cx, int cy);
// Stops the timers of a window that is destroyed.
void StopWindowTimers(HWND hwnd);

// ---- drawing log (testdriver.cpp) -------------------------------------------------------

bool DrawLogOn();
void LogDraw(int op, HWND hwnd, const PresSpace *ps, const std::string &text, LONG x, LONG y,
             LONG row, LONG col, LONG cells, const RECTL &rect, LONG control, LONG hround,
             LONG vround);

// ---- the test driver's hooks (testdriver.cpp) -------------------------------------------

// A dialog or message box has opened (shown, WM_INITDLG done) / ended with result.
void DriverBoxOpened(HWND hwndDlg);
void DriverBoxClosed(HWND hwndDlg, ULONG result);
// Runs the next step of an open box's answer, else of the script, when the main queue is
// idle; true when one ran.
bool DriverRunStepWhenIdle();
// The lines the program's state hook gives for one frame.
std::vector<std::string> StateHookLines(HWND hwndFrame);
// Starts the QV_SCRIPT driver when the variable is set (once, when the Qt queue is made).
void DriverStartFromEnvironment();

// ---- dialogs (pmdialog.cpp) ---------------------------------------------------------------

// Makes an empty dialog window of inside size cx, cy pels with the given procedure.
Window *NewDialogWindow(HWND hwndOwner, PFNWP proc, PCSZ title, int cx, int cy);
// Adds an item at x, y, cx, cy pels (PM coordinates in the dialog).
HWND AddDialogItem(Window *dlg, USHORT kind, USHORT id, PCSZ text, LONG x, LONG y, LONG cx, LONG cy,
                   ULONG style);

// ---- presentation spaces (gpips.cpp) ----------------------------------------------------

PresSpace *FindPs(HPS hps);
HPS NewPs(HWND hwnd, bool cached);
void DestroyPs(HPS hps);
void DestroyWindowPss(HWND hwnd);
// The metrics of the font a window draws with now (its most recent presentation space).
FONTMETRICS CellMetricsOf(HWND hwnd);

// ---- frames, menus, dialogs (pmframe.cpp, pmmenu.cpp, pmdialog.cpp) --------------------

bool BuildFrame(Window *frame, const FRAMECDATA *pfcd, HWND hwndParent);
void AttachClient(Window *frame, Window *client);
void LayoutFrame(Window *frame);
// A static text made as the frame's FID_STATUSLINE: plain text, laid out under the client.
void AttachStatusLine(Window *frame, Window *line);
bool BuildMenu(Window *frame, ULONG idResources);
MenuEntry *FindMenuEntry(Window *menu, USHORT id, bool searchSubmenus);
QWidget *TopWidget(HWND hwnd);
HWND TopLevelOf(HWND hwnd);

// ---- a modal box's hold on its owner (pmmodal.cpp) ---------------------------------------

// Keeps the top-level window from all input while the box hwndBox (whose window is boxWidget)
// is up; the window made active gives the activation back to the box. Holds stack.
void HoldForModal(QWidget *window, HWND hwndBox, QWidget *boxWidget);
// Ends the latest hold taken for hwndBox; nothing when it has none.
void ReleaseModalHold(HWND hwndBox);
// True when the widget's window (for a popup, the window it was opened from) is held.
bool HeldByModal(const QWidget *widget);
// True when the widget is enabled and its window is not held: it takes the reader's input.
bool TakesInput(const QWidget *widget);

// ---- resources (pmres.cpp) --------------------------------------------------------------

const MENUDEF *FindMenuResource(ULONG id);
const ACCELTABLEDEF *FindAccelResource(ULONG id);
const DLGTEMPLATEDEF *FindDialogResource(ULONG id);
const ICONDEF *FindIconResource(ULONG id);
// "E~xit" -> "E&xit" (Qt's mnemonic form).
QString MnemonicText(PCSZ text);

// ---- text (pmtext.cpp) ------------------------------------------------------------------

// Bytes of the program (UTF-8, else code page 850) as a QString, and a QString as UTF-8.
QString TextOf(const char *s, size_t n);
QString TextOf(PCSZ s);
std::string Utf8Of(const QString &s);
// Copies text into a caller's buffer of cchMax bytes (NUL-terminated); returns bytes copied.
LONG CopyOut(const std::string &text, LONG cchMax, PSZ buffer);

// ---- colours and fonts (gpicolor.cpp, gpifont.cpp) --------------------------------------

// The colour an index is drawn in; CLR_DEFAULT is black as a foreground, white as a background.
QRgb RgbOfIndex(LONG index, bool background);
// The metrics and raw font of a font choice (the default font when not valid).
const FONTMETRICS &FontMetricsOf(const FontChoice &c);
const QRawFont &RawFontOf(const FontChoice &c);
FontChoice DefaultFontChoice();
// The font a FATTRS asks for; *pExact is false when the default had to be taken.
FontChoice MatchFont(const FATTRS &fat, bool *pExact);
// Every listed font, families in order, each largest first.
std::vector<FONTMETRICS> AllFontMetrics();
// Families hidden by the test driver are listed as not installed (takes effect at once).
void HideFontFamily(const std::string &face);
// Draws code point cp, which the window's font primary lacks, from the face fontconfig finds
// for it, inside cell (Qt coordinates) on the baseline; false when no face has it.
bool DrawFallbackGlyph(QPainter *p, const QRawFont &primary, char32_t cp, const QRect &cell, int baseline);

}  // namespace pm
