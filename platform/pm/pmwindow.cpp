// pmwindow.cpp - window classes and windows: creation, destruction, text, position, words,
// enabling and focus.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <cstring>

#include "platform/pm/pmdesktop.h"
#include "platform/pm/pmint.h"
#include "platform/pm/pmwidgets.h"

namespace pm {
namespace {

// Keeps the registered window classes and carries out the calls that create, destroy, size, name,
// enable and focus windows. A window is a record in the handle table plus, usually, a Qt widget;
// the calls find the record by handle, change it and pass the change to the widget. Creation
// copies the class's procedure, style and word count into the record, so the class table is not
// needed afterwards. Window procedures run in the middle of several calls and may destroy the very
// window being worked on, so code after such a point looks the handle up again instead of trusting
// its pointer.
struct WindowClass {
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG cbWords = 0;
};

// Keyed by class name. Registering a name again replaces the entry, but windows already made keep
// the procedure and style they copied.
std::map<std::string, WindowClass> gClasses;  // used on the Qt thread only

// Limits the byte index where a value starts, not where it ends: an 8-byte value at index 1023 is
// accepted and grows the words to 1031 bytes.
constexpr LONG kMaxWordIndex = 1024;

// Client is the answer for a name that is no built-in control; WinCreateWindow turns it into
// PMERR_CLASS_NOT_FOUND for names beginning with '#'.
Kind ControlKind(const std::string &cls) {
  if (cls == WC_BUTTON) return Kind::Button;
  if (cls == WC_STATIC) return Kind::Static;
  if (cls == WC_ENTRYFIELD) return Kind::Entry;
  if (cls == WC_LISTBOX) return Kind::ListBox;
  if (cls == WC_SCROLLBAR) return Kind::ScrollBar;
  return Kind::Client;
}

// Grows the words with zero bytes until the value fits, even past the size the class asked for: 8
// bytes at index 8 need 16. An index out of range gives false and sets no error.
bool EnsureWords(Window *w, LONG index, size_t bytes) {
  if (index < 0 || index >= kMaxWordIndex) return false;
  size_t need = static_cast<size_t>(index) + bytes;
  if (w->words.size() < need) w->words.resize(need, 0);
  return true;
}

// Lookup for the public calls: an unknown handle also records PMERR_INVALID_HWND, which plain
// FindWindow does not.
Window *Live(HWND hwnd) {
  Window *w = FindWindow(hwnd);
  if (!w) SetError(PMERR_INVALID_HWND);
  return w;
}

// Sends WM_DESTROY to the parent first, while its children still exist, then destroys the
// children, and only then takes the window's own resources apart.
void DestroyTree(Window *w) {
  HWND hwnd = w->hwnd;
  CallProc(w, WM_DESTROY, nullptr, nullptr);
  for (Window *child : Children(hwnd)) DestroyTree(child);
  // The procedures just run may have destroyed this window in a nested call; then its clean-up is
  // already done and must not be repeated.
  w = FindWindow(hwnd);
  if (!w) return;
  if (w->kind == Kind::Dialog) w->dismissed = true;
  if (Window *parent = FindWindow(w->parent)) {
    // The frame must forget its client, or later sizing and focus calls would go on looking for a
    // handle that is gone.
    if (parent->client == hwnd) parent->client = 0;
  }
  DestroyWindowPss(hwnd);
  StopWindowTimers(hwnd);
  ClosePainter(w);
  if (w->widget) {
    w->widget->hide();
    // Deletion waits for the event loop, because this may be running inside one of the widget's
    // own event handlers. Hiding takes it off the screen at once.
    w->widget->deleteLater();
  }
  // From here the handle finds nothing, yet the record lives on until the graveyard is freed,
  // since callers further up the stack may still hold the pointer.
  BuryWindow(hwnd);
  DropSendsTo(hwnd);  // a thread waiting to send to it would wait for good
}

// The Qt widget that a new child goes into: the parent's widget, or none for the desktop.
QWidget *ParentWidget(HWND hwndParent) {
  if (hwndParent == HWND_DESKTOP || hwndParent == 0) return nullptr;
  Window *p = FindWindow(hwndParent);
  // A parent without a widget also gives nullptr, and Qt makes a widget with no parent a top-level
  // window.
  return p ? p->widget.data() : nullptr;
}

}  // namespace

QWidget *TopWidget(HWND hwnd) {
  Window *w = FindWindow(hwnd);
  return (w && w->widget) ? w->widget->window() : nullptr;
}

// Climbs parent handles until one is the desktop or 0. If a parent's record is missing, the last
// window found counts as the top; an unknown hwnd gives 0.
HWND TopLevelOf(HWND hwnd) {
  Window *w = FindWindow(hwnd);
  while (w && w->parent != HWND_DESKTOP && w->parent != 0) {
    Window *p = FindWindow(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->hwnd : 0;
}

}  // namespace pm

using namespace pm;

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
  // Names starting with '#' are kept for the built-in controls; WinCreateWindow never looks them
  // up in the class table.
  if (!pszClassName || !*pszClassName || !pfnWndProc || pszClassName[0] == '#') {
    SetError(PMERR_INVALID_PARM);
    return FALSE;
  }
  gClasses[pszClassName] = WindowClass{pfnWndProc, flStyle, cbWindowData};
  return TRUE;
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CLOSE:
      // The quit message goes to no window, so a procedure that wants to stay open must handle
      // WM_CLOSE itself and not pass it on.
      WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);
      return nullptr;
    case WM_PAINT: {
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_SYSCOMMAND:
      // Posted back to the same window rather than quitting here, so its procedure sees WM_CLOSE
      // and can ask or refuse first.
      if (SHORT1FROMMP(mp1) == SC_CLOSE) WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
      return nullptr;
    default:
      return nullptr;
  }
}

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND, ULONG id, PVOID pCtlData,
                     PVOID pPresParams) {
  if (!OnQtThread() || !ThisQueue()) {
    // Having no queue is reported first: a thread other than Qt's gets PMERR_WRONG_THREAD only if
    // it has a queue.
    SetError(ThisQueue() ? PMERR_WRONG_THREAD : PMERR_NO_MSG_QUEUE);
    return 0;
  }
  if (!pszClass) {
    SetError(PMERR_INVALID_PARM);
    return 0;
  }
  // Checked before AddWindow, so that a refused call leaves no record in the table.
  if (hwndParent != HWND_DESKTOP && hwndParent != 0 && !FindWindow(hwndParent)) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  std::string cls = pszClass;
  Window *w = nullptr;
  if (cls == WC_FRAME) {
    w = AddWindow(Kind::Frame);
  } else if (cls[0] == '#') {
    Kind kind = ControlKind(cls);
    if (kind == Kind::Client) {
      SetError(PMERR_CLASS_NOT_FOUND);
      return 0;
    }
    w = AddWindow(kind);
  } else {
    auto it = gClasses.find(cls);
    // An empty class name ends here too, since WinRegisterClass refuses to store one.
    if (it == gClasses.end()) {
      SetError(PMERR_CLASS_NOT_FOUND);
      return 0;
    }
    w = AddWindow(Kind::Client);
    w->proc = it->second.proc;
    w->classStyle = it->second.style;
    w->words.assign(it->second.cbWords, 0);
  }
  w->className = cls;
  w->parent = hwndParent ? hwndParent : HWND_DESKTOP;
  w->owner = hwndOwner;
  w->id = id;
  w->style = flStyle;
  w->text = pszName ? pszName : "";
  w->queue = ThisQueue();
  // Kept apart from the record because WM_CREATE and sizing below can destroy the window; the
  // later steps find it again by this handle.
  HWND hwnd = w->hwnd;

  if (w->kind == Kind::Frame) {
    if (!BuildFrame(w, static_cast<const FRAMECDATA *>(pCtlData), hwndParent)) {
      WinDestroyWindow(hwnd);
      return 0;
    }
  } else if (w->kind == Kind::Client) {
    Window *parent = FindWindow(hwndParent);
    // Only a window with id FID_CLIENT directly in a frame is attached to it; any other client
    // takes the size passed in, negative values counting as 0.
    bool frameClient = parent && parent->kind == Kind::Frame && id == FID_CLIENT;
    auto *client = new ClientWidget(hwnd, ParentWidget(hwndParent));
    w->widget = client;
    if (frameClient) {
      AttachClient(parent, w);
    } else {
      client->resize(cx > 0 ? cx : 0, cy > 0 ? cy : 0);
      ClientResized(w, client->width(), client->height());
    }
    // A nonzero answer to WM_CREATE refuses the window. The procedure may also have destroyed it
    // itself, so that is tested first, and either way the caller gets 0.
    MRESULT refused = CallProc(w, WM_CREATE, pCtlData, pPresParams);
    if (!FindWindow(hwnd)) return 0;
    if (refused) {
      WinDestroyWindow(hwnd);
      return 0;
    }
    // WM_SIZE comes only after WM_CREATE, with the size the window has by then.
    if (Window *again = FindWindow(hwnd)) {
      again->created = true;
      if (!frameClient) {
        QWidget *cw = again->widget;
        // PM measures y upward from the parent's bottom, Qt downward from its top: in a parent 400
        // high, a child 100 high at y 10 goes to 400 - 10 - 100 = 290.
        if (cw && cw->parentWidget()) cw->move(x, cw->parentWidget()->height() - y - cw->height());
      }
      if (again->widget) ClientResized(again, again->widget->width(), again->widget->height());
      if (Window *last = FindWindow(hwnd))
        last->invalid = QRegion(0, 0, last->image.width(), last->image.height());
    }
  } else {
    CreateControlWidget(w, ParentWidget(hwndParent), x, y, cx, cy);
    if (Window *frame = FindWindow(hwndParent); frame && frame->kind == Kind::Frame && id == FID_STATUSLINE)
      AttachStatusLine(frame, w);
  }
  Window *made = FindWindow(hwnd);
  if (!made) return 0;
  if ((flStyle & WS_DISABLED) && made->widget) {
    made->enabled = false;
    made->widget->setEnabled(false);
  }
  // Shown last, after the window has been created, sized and, if asked, disabled.
  if ((flStyle & WS_VISIBLE) && made->widget) made->widget->show();
  return hwnd;
}

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources,
                        HWND *phwndClient) {
  // The casts keep the low 16 bits of the module and resource ids: 0x10001 becomes 1.
  FRAMECDATA fcd{sizeof(FRAMECDATA), pflCreateFlags ? *pflCreateFlags : 0,
                 static_cast<USHORT>(hmod), static_cast<USHORT>(idResources)};
  // WS_VISIBLE is held back so that the frame does not appear before its client is in place; it is
  // applied at the end. The resource id also becomes the frame's window id.
  HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0,
                               0, HWND_TOP, idResources, &fcd, nullptr);
  if (!frame) return 0;
  HWND client = 0;
  if (pszClientClass && *pszClientClass) {
    client = WinCreateWindow(frame, pszClientClass, nullptr, styleClient, 0, 0, 0, 0, frame,
                             HWND_TOP, FID_CLIENT, nullptr, nullptr);
    if (!client) {
      WinDestroyWindow(frame);
      return 0;
    }
  }
  // Set to 0 when no client class was named; on the failure paths above it is left unwritten.
  if (phwndClient) *phwndClient = client;
  if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
  return frame;
}

BOOL WinDestroyWindow(HWND hwnd) {
  Window *w = Live(hwnd);
  if (!w || w->kind == Kind::Desktop) return FALSE;
  DestroyTree(w);
  return TRUE;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
  Window *w = Live(hwnd);
  if (!w) return FALSE;
  // The record keeps the bytes as given, even when there is no widget to show them.
  w->text = pszText ? pszText : "";
  QString text = TextOf(w->text.c_str());
  if (!w->widget) return TRUE;
  switch (w->kind) {
    case Kind::Frame:
    case Kind::Dialog:
      w->widget->setWindowTitle(text);
      break;
    case Kind::Button:
      static_cast<QAbstractButton *>(w->widget.data())->setText(MnemonicText(w->text.c_str()));
      break;
    case Kind::Static:  // a status line shows its text as it is, tildes included
      static_cast<QLabel *>(w->widget.data())->setText(w->id == FID_STATUSLINE ? text : MnemonicText(w->text.c_str()));
      break;
    case Kind::Entry:
      static_cast<QLineEdit *>(w->widget.data())->setText(text);
      break;
    default:
      break;
  }
  return TRUE;
}

// Counts bytes, not characters, without the final zero: an entry field holding "é" gives 2. Entry
// fields are read from the widget because the user may have typed since the text was set.
LONG WinQueryWindowTextLength(HWND hwnd) {
  Window *w = Live(hwnd);
  if (!w) return 0;
  if (w->kind == Kind::Entry && w->widget)
    return static_cast<LONG>(Utf8Of(static_cast<QLineEdit *>(w->widget.data())->text()).size());
  return static_cast<LONG>(w->text.size());
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PSZ pchBuffer) {
  Window *w = Live(hwnd);
  if (!w) {
    // Even a bad handle leaves an empty string, so a caller that ignores the result does not read
    // old buffer contents.
    if (pchBuffer && cchBufferMax > 0) pchBuffer[0] = '\0';
    return 0;
  }
  if (w->kind == Kind::Entry && w->widget)
    return CopyOut(Utf8Of(static_cast<QLineEdit *>(w->widget.data())->text()), cchBufferMax, pchBuffer);
  return CopyOut(w->text, cchBufferMax, pchBuffer);
}

// Applies the flagged parts in a fixed order: size, move, show or hide, raise, activate. Size
// comes first because the bottom-left position depends on the height.
BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  Window *w = Live(hwnd);
  if (!w) return FALSE;
  QWidget *widget = w->widget;
  if (!widget) return TRUE;
  bool topLevel = widget->isWindow();
  if ((fl & SWP_SIZE) && cx >= 0 && cy >= 0) {
    if (w->kind == Kind::Client && !topLevel) {
      // A client follows its frame; only a free child window is sized here.
      Window *parent = FindWindow(w->parent);
      if (!parent || parent->kind != Kind::Frame) {
        widget->resize(cx, cy);
        ClientResized(w, cx, cy);
      }
    } else {
      widget->resize(cx, cy);
      if (w->kind == Kind::Frame) LayoutFrame(w);
      if (w->kind == Kind::Client) ClientResized(w, cx, cy);
    }
  }
  // Resizing can run the window's procedure, which may destroy it; then the answer is FALSE. A
  // window that merely has no widget gives TRUE.
  w = FindWindow(hwnd);
  if (!w || !w->widget) return w != nullptr;
  if (fl & SWP_MOVE) {
    // Uses the requested height when sizing too: on a screen 1080 high, y 100 with cy 300 puts the
    // Qt top at 1080 - 100 - 300 = 680.
    int height = (fl & SWP_SIZE) ? cy : widget->height();
    if (topLevel)
      widget->move(x, ScreenRect().height() - y - height);
    else if (QWidget *pw = widget->parentWidget())
      widget->move(x, pw->height() - y - height);
  }
  if (fl & SWP_SHOW) widget->show();
  if (fl & SWP_HIDE) widget->hide();
  if (fl & (SWP_ZORDER | SWP_ACTIVATE)) RaiseWindow(widget);
  if ((fl & SWP_ACTIVATE) && topLevel) {
    widget->activateWindow();
    // Keys are handled by the client's widget, not the frame's, so activating a frame must hand
    // the focus on.
    if (w->kind == Kind::Frame && w->client)
      if (Window *c = FindWindow(w->client))
        if (c->widget) c->widget->setFocus(Qt::ActiveWindowFocusReason);
  }
  return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
  // The zeros have no effect, as neither SWP_MOVE nor SWP_SIZE is passed.
  return WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

// Searches direct children only, oldest first, so of two with the same id the one created earlier
// is found. No match gives 0 without setting an error.
HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  for (Window *w : Children(hwndParent))
    if (w->id == id) return w->hwnd;
  return 0;
}

HWND WinQueryWindow(HWND hwnd, LONG lCode) {
  Window *w = Live(hwnd);
  if (!w) return 0;
  if (lCode == QW_PARENT) return w->parent;
  if (lCode == QW_OWNER) return w->owner;
  SetError(PMERR_INVALID_PARM);
  return 0;
}

ULONG WinQueryWindowUShortId(HWND hwnd) {
  Window *w = Live(hwnd);
  return w ? w->id : 0;
}

BOOL WinIsWindow(HAB, HWND hwnd) { return hwnd == HWND_DESKTOP || FindWindow(hwnd) ? TRUE : FALSE; }

// Gives the size, not the place: the lower left corner is 0,0, and a window without a widget has
// an empty rectangle.
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
  if (!prcl) {
    SetError(PMERR_INVALID_PARM);
    return FALSE;
  }
  if (hwnd == HWND_DESKTOP) {
    QRect r = ScreenRect();
    *prcl = RECTL{0, 0, r.width(), r.height()};
    return TRUE;
  }
  Window *w = Live(hwnd);
  if (!w) return FALSE;
  LONG cx = 0, cy = 0;
  if (w->widget) {
    cx = w->widget->width();
    cy = w->widget->height();
  }
  *prcl = RECTL{0, 0, cx, cy};
  return TRUE;
}

namespace {

// Window words are bytes: a value of any size is copied in and out at its byte index.
template <typename T>
BOOL StoreWord(HWND hwnd, LONG index, T value) {
  Window *w = Live(hwnd);
  if (!w || !EnsureWords(w, index, sizeof(T))) return FALSE;
  // Copied bytewise because the index need not be aligned for T. Values whose byte ranges overlap
  // overwrite each other.
  std::memcpy(w->words.data() + index, &value, sizeof(T));
  return TRUE;
}

template <typename T>
T LoadWord(HWND hwnd, LONG index) {
  // Starts as zero, so a bad handle or index reads as 0 or nullptr, the same as a word that was
  // never set.
  T value{};
  Window *w = Live(hwnd);
  if (w && EnsureWords(w, index, sizeof(T))) std::memcpy(&value, w->words.data() + index, sizeof(T));
  return value;
}

}  // namespace

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) { return StoreWord(hwnd, index, p); }
PVOID WinQueryWindowPtr(HWND hwnd, LONG index) { return LoadWord<PVOID>(hwnd, index); }
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) { return StoreWord(hwnd, index, ul); }
ULONG WinQueryWindowULong(HWND hwnd, LONG index) { return LoadWord<ULONG>(hwnd, index); }

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
  Window *w = Live(hwnd);
  if (!w) return FALSE;
  w->enabled = fEnable != FALSE;
  if (w->widget) w->widget->setEnabled(w->enabled);
  // Sent after the record and widget have changed, and also when the state was already the one
  // asked for.
  CallProc(w, WM_ENABLE, MPFROMSHORT(w->enabled ? 1 : 0), nullptr);
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  Window *w = Live(hwnd);
  if (!w) return FALSE;
  // With a widget the answer comes from the widget; the record's flag decides only when there is
  // none.
  if (w->widget) return TakesInput(w->widget) ? TRUE : FALSE;
  return w->enabled ? TRUE : FALSE;
}

BOOL WinEnableControl(HWND hwndDlg, ULONG id, BOOL fEnable) {
  HWND item = WinWindowFromID(hwndDlg, id);
  return item ? WinEnableWindow(item, fEnable) : FALSE;
}

BOOL WinSetFocus(HWND, HWND hwnd) {
  Window *w = Live(hwnd);
  if (!w || !w->widget) return FALSE;
  QWidget *target = w->widget;
  // Focus given to a frame goes to its client. If that client has no widget, the call fails
  // instead of falling back to the frame.
  if (w->kind == Kind::Frame && w->client)
    if (Window *c = FindWindow(w->client)) target = c->widget;
  if (!target) return FALSE;
  target->setFocus(Qt::OtherFocusReason);
  return TRUE;
}

HWND WinQueryFocus(HWND) {
  QWidget *focus = QApplication::focusWidget();
  if (!focus) return 0;
  // Only an exact match counts: when the focus is on a widget that no record points to, the answer
  // is 0.
  for (Window *w : AllWindows())
    if (w->widget == focus) return w->hwnd;
  return 0;
}

HWND WinQueryActiveWindow(HWND) {
  QWidget *active = QApplication::activeWindow();
  if (!active) return 0;
  for (Window *w : AllWindows())
    if (w->widget == active) return w->hwnd;
  return 0;
}

LONG WinQuerySysValue(HWND, LONG iSysValue) {
  switch (iSysValue) {
    case SV_CXSCREEN:
      return ScreenRect().width();
    case SV_CYSCREEN:
      return ScreenRect().height();
    case SV_CXVSCROLL:
    case SV_CYHSCROLL:
      return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SV_CYMENU: {
      QMenuBar probe;
      // An item is added before measuring, so the height is that of a bar with text in it, in the
      // current style and font.
      probe.addMenu(QStringLiteral("File"));
      return probe.sizeHint().height();
    }
    case SV_CYTITLEBAR:     // the window manager draws title bars outside our frames
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER:
      return 0;
    case SV_CXDBLCLK:
      return QApplication::startDragDistance();
    // An unknown value gives 0 and sets no error, so it looks the same as a border width of 0.
    default:
      return 0;
  }
}
