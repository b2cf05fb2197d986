// testdriver.cpp - the test driver: answers for dialogs and message boxes, records of what
// they showed, the drawing log, window images, simulated input and running until idle.
//
// Simulated input goes through Qt as real input does (key events with Qt's shortcut pass,
// mouse events to the widget, scroll bar actions), so the layer's own translation is what is
// tested. A hidden entry field is recorded with an empty text: typed secrets never reach a
// record.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <deque>
#include <fstream>

#include "platform/pm/pmint.h"
#include "platform/pm/pmwidgets.h"
#include "platform/pm/testdriver.h"

namespace pmtest {
namespace {

// A box now open with the answer it was given: the steps still to apply, one per idle queue.
struct OpenBox {
  HWND hwnd = 0;
  unsigned serial = 0;            // tells the box apart from a later one with the same handle
  std::deque<AnswerStep> steps;   // still to apply
  bool waiting = false;           // a Wait step was reached and its bound has not passed
};

// The driver's whole state for the process. An answer moves from answers to open when a box
// appears; the box's record goes into shown at the same moment and stays there after the box has
// closed.
struct Driver {
  bool active = false;
  // Each entry is the complete answer for one box, and boxes take them in the order they open.
  std::deque<std::vector<AnswerStep>> answers;
  std::vector<OpenBox> open;      // answered boxes now open, innermost last
  // TdActivate does not reset this, so a timer left from before an activation cannot match a box
  // opened after it.
  unsigned nextSerial = 1;
  std::vector<ShownBox> shown;
  // Holds positions, not pointers, because shown may move its records as it grows. An entry lives
  // only while its box is open.
  std::map<HWND, size_t> shownIndex;  // open boxes -> their record
  bool logging = false;
  std::vector<DrawCall> log;
  StateHook hook;
};

// The state is built on the first call, so code that runs during static initialization can use it
// too.
Driver &D() {
  static Driver driver;
  return driver;
}

using pm::FindWindow;
using pm::Kind;
using pm::Window;

// Whether a static text or a button's caption needs more room than its control has at the
// control's own font: a caption a reader sees cut off.
bool CaptionIsCut(Window *w) {
  QWidget *widget = w->widget;
  const QString text = pm::PlainText(w->text.c_str());
  if (text.isEmpty() || (w->kind != Kind::Static && w->kind != Kind::Button)) return false;
  // Flag 0 lets Qt break at newlines, so a caption of several lines is measured by its widest line
  // and its full height.
  QSize need = widget->fontMetrics().size(0, text);
  if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)) {
    // The indicator takes room beside the text, so the widget's own size hint replaces the bare
    // text size.
    need = widget->sizeHint();
  } else if (qobject_cast<QPushButton *>(widget)) {
    // The style's margin counts on both sides: a text 50 wide with a margin of 4 needs 58.
    need.rwidth() += 2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
  }
  return need.width() > widget->width() || need.height() > widget->height();
}

ShownItem RecordItem(Window *w) {
  // An item without a widget is returned with just these starting values, where -1 stands for no
  // selection.
  ShownItem item{w->id, w->itemKind, std::string(), true, false, {}, -1, false};
  if (!w->widget) return item;
  item.enabled = pm::TakesInput(w->widget);
  if (w->kind == Kind::Entry) {
    if (!(w->style & ES_UNREADABLE))
      item.text = pm::Utf8Of(static_cast<QLineEdit *>(w->widget.data())->text());
  } else if (w->kind == Kind::ListBox) {
    // A list whose rows come from a source is recorded without them: asking for every row
    // would cost what the source saves.
    for (int i = 0; !pm::ListBoxHasSource(w) && i < pm::ListBoxCount(w); ++i) item.items.push_back(pm::ListBoxText(w, i));
    // This is the selection as the box opens; DriverBoxClosed adds the one at closing as
    // closedSelection.
    item.selection = pm::ListBoxSelection(w);
  } else {
    item.text = w->text;
    if (w->kind == Kind::Button) item.checked = static_cast<QAbstractButton *>(w->widget.data())->isChecked();
    item.cut = CaptionIsCut(w);
  }
  return item;
}

// Finds an item by id, or, only when the id is 0, a button by its caption without regard to case.
// The first match in item order wins. From a script, "press 1" arrives with id 1, and "press OK"
// with id 0 and the text "OK".
Window *ItemOf(Window *dlg, ULONG id, const std::string &text) {
  for (HWND h : dlg->items) {
    Window *w = FindWindow(h);
    if (!w) continue;
    if (id && w->id == id) return w;
    if (!id && !text.empty() && w->kind == Kind::Button &&
        pm::PlainText(w->text.c_str()).compare(pm::TextOf(text.c_str()), Qt::CaseInsensitive) == 0)
      return w;
  }
  return nullptr;
}

// The cancel command is posted, not sent, so it is handled once the box's own loop takes it from
// the queue. DriverBoxOpened relies on this when it closes a box nobody answers.
void Escape(HWND hwndDlg) {
  WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// Applies one step to the box. A step whose item is missing or disabled is skipped, but a press
// that finds no usable button cancels the box, since otherwise nothing in the answer would end it.
void ApplyStep(HWND hwndDlg, const AnswerStep &step) {
  Window *dlg = FindWindow(hwndDlg);
  if (!dlg || dlg->dismissed) return;
  if (step.kind == AnswerStep::Key) {  // typed where the box's focus is
    TdKey(hwndDlg, step.text);
    return;
  }
  // Only a press may look up by caption. A Type step carries the field's text in the same member,
  // and with id 0 that text could match a button.
  Window *item = ItemOf(dlg, step.id, step.kind == AnswerStep::Press ? step.text : std::string());
  if (!item || !pm::TakesInput(item->widget)) {
    if (step.kind == AnswerStep::Press) Escape(hwndDlg);
    return;
  }
  switch (step.kind) {
    case AnswerStep::Type:
      // Replaces the whole content in one go. Qt emits textChanged for this but not textEdited,
      // unlike real typing.
      if (item->kind == Kind::Entry) static_cast<QLineEdit *>(item->widget.data())->setText(pm::TextOf(step.text.c_str()));
      break;
    case AnswerStep::Choose:
      if (item->kind == Kind::ListBox) pm::ListBoxSelect(item, static_cast<int>(step.index));
      break;
    case AnswerStep::Check:
      // A check box already ticked stays ticked; a radio button is clicked.
      if (item->kind == Kind::Button && !((item->style & BS_AUTOCHECKBOX) &&
                                          static_cast<QAbstractButton *>(item->widget.data())->isChecked()))
        static_cast<QAbstractButton *>(item->widget.data())->click();
      break;
    case AnswerStep::Press:
      if (item->kind == Kind::Button) static_cast<QAbstractButton *>(item->widget.data())->click();
      break;
    // Key has returned above, and TdRunAnswerStepWhenIdle deals with the other three itself, so
    // there is nothing to do here.
    case AnswerStep::Wait:
    case AnswerStep::Idle:
    case AnswerStep::Rows:
    case AnswerStep::Key:
      break;
  }
}

// The pointer holds only until a box opens or closes, because open is a vector whose elements
// move.
OpenBox *OpenBoxOf(unsigned serial) {
  for (OpenBox &box : D().open)
    if (box.serial == serial) return &box;
  return nullptr;
}

// Leaves the box open; once the bound has passed it is closed as Esc would close it and the
// script is let go on, whether or not the box heeds the Esc.
void StartWaiting(OpenBox &box, LONG seconds) {
  box.waiting = true;
  // A bound outside 1 to kWaitMaxSeconds, such as 0, falls back to the default instead of failing.
  LONG bound = seconds >= 1 && seconds <= kWaitMaxSeconds ? seconds : kWaitDefaultSeconds;
  // The timer keeps the serial, not the reference: by the time it fires the entry may have moved
  // or gone, and the handle may belong to a later box.
  unsigned serial = box.serial;
  QTimer::singleShot(std::chrono::seconds(bound), QCoreApplication::instance(), [serial] {
    OpenBox *still = OpenBoxOf(serial);
    if (!still || !still->waiting) return;
    still->waiting = false;
    Escape(still->hwnd);
  });
}

// Picks the widget that gets simulated keys: the window's focus widget, else a frame's client,
// else the top widget itself. Null comes back only when there is no top widget.
QWidget *KeyTarget(HWND hwnd) {
  QWidget *top = pm::TopWidget(hwnd);
  if (!top) return nullptr;
  Window *w = FindWindow(pm::TopLevelOf(hwnd));
  // This is the focus the window remembers for itself, so it is found even when the window is not
  // the active one on the desktop.
  QWidget *focus = top->focusWidget();
  if (!focus && w && w->kind == Kind::Frame)
    if (Window *client = FindWindow(w->client)) focus = client->widget;
  return focus ? focus : top;
}

struct NamedKey {
  const char *name;
  Qt::Key key;
};

// Names must be in lower case here, because ParseKey lowers the word before comparing. "enter" is
// the main key and "padenter" the one on the keypad.
constexpr NamedKey kNamedKeys[] = {
    {"enter", Qt::Key_Return},     {"return", Qt::Key_Return},   {"padenter", Qt::Key_Enter},
    {"esc", Qt::Key_Escape},       {"escape", Qt::Key_Escape},   {"tab", Qt::Key_Tab},
    {"backtab", Qt::Key_Backtab},  {"up", Qt::Key_Up},           {"down", Qt::Key_Down},
    {"left", Qt::Key_Left},        {"right", Qt::Key_Right},     {"pageup", Qt::Key_PageUp},
    {"pagedown", Qt::Key_PageDown}, {"home", Qt::Key_Home},      {"end", Qt::Key_End},
    {"space", Qt::Key_Space},      {"backspace", Qt::Key_Backspace}, {"delete", Qt::Key_Delete},
    {"insert", Qt::Key_Insert},
};

// Splits a name such as "Ctrl+Shift+F5" into modifiers and a key. On success either ch is set, for
// a printable character, or key is; TdKey tells the two apart by ch being nonzero.
bool ParseKey(const std::string &name, Qt::Key *key, Qt::KeyboardModifiers *mods, char *ch) {
  *mods = Qt::NoModifier;
  *ch = 0;
  std::string rest = name;
  for (;;) {
    size_t plus = rest.find('+');
    // A plus at the very end is the key itself, not a separator. "Ctrl++" gives the modifier Ctrl
    // and then the rest "+", which is taken as a character.
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;
    QString mod = QString::fromStdString(rest.substr(0, plus)).toLower();
    if (mod == QLatin1String("ctrl") || mod == QLatin1String("control")) *mods |= Qt::ControlModifier;
    else if (mod == QLatin1String("alt")) *mods |= Qt::AltModifier;
    else if (mod == QLatin1String("shift")) *mods |= Qt::ShiftModifier;
    else return false;
    rest = rest.substr(plus + 1);
  }
  // Only this copy is lowered; rest keeps its case, so "A" and "a" stay different characters
  // below.
  QString k = QString::fromStdString(rest).toLower();
  for (const NamedKey &n : kNamedKeys)
    if (k == QLatin1String(n.name)) {
      *key = n.key;
      // Qt marks the keypad's Enter with this modifier, so the simulated key carries it as well.
      if (*key == Qt::Key_Enter) *mods |= Qt::KeypadModifier;
      return true;
    }
  // The length test leaves a lone "f" to be the letter. "f12" gives 12 and so Key_F1 + 11, while
  // "f13" fails the range and is refused at the end.
  if (k.size() >= 2 && k.at(0) == QLatin1Char('f')) {
    bool ok = false;
    int f = k.mid(1).toInt(&ok);
    if (ok && f >= 1 && f <= 12) {
      *key = static_cast<Qt::Key>(Qt::Key_F1 + f - 1);
      return true;
    }
  }
  // Accepts one printable ASCII byte, 0x20 to 0x7E. The unsigned casts keep higher bytes from
  // comparing as negative, and a character of several UTF-8 bytes fails the size test.
  if (rest.size() == 1 && static_cast<unsigned char>(rest[0]) >= 0x20 && static_cast<unsigned char>(rest[0]) < 0x7F) {
    *ch = rest[0];
    return true;
  }
  return false;
}

// Delivers the event directly, so its handlers have run when this returns. held is the button
// state after the event, which is why a release passes NoButton.
void SendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &e);
}

QScrollBar *BarOf(HWND hwnd) {
  Window *w = FindWindow(hwnd);
  if (!w || w->kind != Kind::ScrollBar || !w->widget) return nullptr;
  return static_cast<QScrollBar *>(w->widget.data());
}

// Climbs to the top-level window first, so the handle of a child works as well as the frame's.
// pMenu is set even when the item is not found, and is null if there is no menu.
pm::MenuEntry *MenuItemOf(HWND hwnd, USHORT id, Window **pMenu) {
  Window *frame = FindWindow(pm::TopLevelOf(hwnd));
  Window *menu = frame ? FindWindow(frame->menu) : nullptr;
  if (pMenu) *pMenu = menu;
  return menu ? pm::FindMenuEntry(menu, id, true) : nullptr;
}

}  // namespace

// Starts a fresh session. Answers queued earlier are thrown away, so activate first and queue
// afterwards. The state hook is kept.
void TdActivate() {
  Driver &d = D();
  d.active = true;
  d.answers.clear();
  d.open.clear();
  d.shown.clear();
  d.shownIndex.clear();
  d.logging = false;
  d.log.clear();
}

// Only stops new boxes from being recorded and answered. Existing records stay readable, and a box
// already open still gets its remaining steps.
void TdDeactivate() { D().active = false; }
bool TdIsActive() { return D().active; }

void TdQueueAnswer(const std::vector<AnswerStep> &steps) { D().answers.push_back(steps); }
void TdAnswerPress(ULONG id) { TdQueueAnswer({AnswerStep{AnswerStep::Press, id, std::string(), 0}}); }
void TdAnswerTypeAndPress(ULONG idField, const std::string &text, ULONG idButton) {
  TdQueueAnswer({AnswerStep{AnswerStep::Type, idField, text, 0}, AnswerStep{AnswerStep::Press, idButton, std::string(), 0}});
}
// Counts answers no box has taken yet; the remaining steps of an open box are not included.
size_t TdPendingAnswers() { return D().answers.size(); }
void TdClearAnswers() { D().answers.clear(); }

namespace {

// An idle or rows step holds the answer, and the script behind it, while the program's other
// threads work (and, for rows, the list is shorter); their posts wake the loop again.
bool Holds(const OpenBox &box, Window *dlg) {
  // Once the work has ended nothing is held, so a rows step that never reaches its number cannot
  // block the script for good.
  if (box.steps.empty() || !TdProgramBusy()) return false;
  const AnswerStep &step = box.steps.front();
  if (step.kind == AnswerStep::Idle) return true;
  if (step.kind != AnswerStep::Rows) return false;
  Window *list = ItemOf(dlg, step.id, std::string());
  // With a step asking for 50 rows, a list of 20 holds while work goes on and one of 50 does not.
  // An id that is no list holds nothing.
  return list && list->kind == Kind::ListBox && pm::ListBoxCount(list) < step.index;
}

}  // namespace

// Takes at most one step and returns true if it did. On false, DriverRunStepWhenIdle asks
// TdWaitingForBox before it lets the script continue.
bool TdRunAnswerStepWhenIdle() {
  Driver &d = D();
  if (d.open.empty()) return false;
  // Only the innermost box is served; the steps of the boxes beneath it wait until it has closed.
  OpenBox &box = d.open.back();
  if (box.steps.empty()) return false;
  Window *dlg = FindWindow(box.hwnd);
  if (!dlg || dlg->dismissed) {
    // The box is gone or on its way out, so whatever is left of its answer has nothing to act on.
    box.steps.clear();
    return false;
  }
  if (Holds(box, dlg)) return false;
  // Copied and removed before it is applied: a click may open another box, which adds to d.open
  // and can move the entry that box refers to.
  AnswerStep step = box.steps.front();
  box.steps.pop_front();
  if (step.kind == AnswerStep::Idle || step.kind == AnswerStep::Rows) {
    // nothing more to do: the work has ended
  } else if (step.kind == AnswerStep::Wait) {
    box.steps.clear();  // a wait ends the answer
    StartWaiting(box, step.index);
  } else {
    ApplyStep(box.hwnd, step);
  }
  return true;
}

// True while the innermost box is in a wait or its next step is held. An open box whose steps have
// simply run out does not hold the script, so later script steps can act on it.
bool TdWaitingForBox() {
  if (D().open.empty()) return false;
  const OpenBox &box = D().open.back();
  Window *dlg = FindWindow(box.hwnd);
  return box.waiting || (dlg && !dlg->dismissed && Holds(box, dlg));
}

// Refers to the live records; a new box or TdClearShown changes them under the caller.
const std::vector<ShownBox> &TdShown() { return D().shown; }
// Both go together: a box still open then finds no index when it closes and is skipped, instead of
// writing its result into some later record.
void TdClearShown() {
  D().shown.clear();
  D().shownIndex.clear();
}

void TdStartDrawLog() {
  D().logging = true;
  D().log.clear();
}
// Keeps what was logged, so TdTakeDrawLog can still fetch it after the stop.
void TdStopDrawLog() { D().logging = false; }
std::vector<DrawCall> TdTakeDrawLog() {
  std::vector<DrawCall> out;
  // The swap hands over the calls and leaves the log empty, without changing whether logging is
  // on.
  out.swap(D().log);
  return out;
}

bool TdSaveWindowImage(HWND hwnd, const std::string &pngPath) {
  Window *w = FindWindow(hwnd);
  if (!w || !w->widget) return false;
  if (w->kind == Kind::Client) {
    // Ends any drawing still open on the client's image before it is read. A client is saved from
    // this image, other windows by having Qt render the widget.
    pm::ClosePainter(w);
    return w->image.save(QString::fromStdString(pngPath), "PNG");
  }
  return w->widget->grab().save(QString::fromStdString(pngPath), "PNG");
}

// Returns the colour as 0xRRGGBB. Failures give 0xFF000000, which no real pixel can equal because
// the alpha byte is masked off below, so black stays 0.
ULONG TdPixel(HWND hwnd, LONG x, LONG y) {
  Window *w = FindWindow(hwnd);
  if (!w || w->kind != Kind::Client || w->image.isNull()) return 0xFF000000u;
  pm::ClosePainter(w);
  int h = pm::WindowHeight(w);
  qreal dpr = w->image.devicePixelRatio();
  // y counts from the bottom, image rows from the top. With a height of 100 and a pixel ratio of
  // 2, y = 0 becomes row (100 - 1 - 0) * 2 = 198.
  int px = static_cast<int>(x * dpr), py = static_cast<int>((h - 1 - y) * dpr);
  if (px < 0 || py < 0 || px >= w->image.width() || py >= w->image.height()) return 0xFF000000u;
  return w->image.pixel(px, py) & 0xFFFFFFu;
}

// True means the key press and release were delivered, not that the program made use of them.
bool TdKey(HWND hwnd, const std::string &keyName) {
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers mods;
  char ch = 0;
  if (!ParseKey(keyName, &key, &mods, &ch)) return false;
  QWidget *target = KeyTarget(hwnd);
  if (!target) return false;
  if (ch)
    QTest::keyClick(target, ch, mods);
  else
    QTest::keyClick(target, key, mods);
  return true;
}

bool TdClick(HWND hwndClient, LONG x, LONG y, bool doubleClick, bool rightButton) {
  Window *w = FindWindow(hwndClient);
  if (!w || !w->widget) return false;
  QWidget *widget = w->widget;
  // Flips y from bottom-up to Qt's top-down: in a widget 200 high, y = 0 lands on row 199.
  QPoint pos(x, widget->height() - 1 - y);
  Qt::MouseButton button = rightButton ? Qt::RightButton : Qt::LeftButton;
  SendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
  SendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
  // A full click comes first, then the double-click event and its release, the order in which Qt
  // reports a real double click.
  if (doubleClick) {
    SendMouse(widget, QEvent::MouseButtonDblClick, pos, button, button);
    SendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
  }
  return true;
}

bool TdMenu(HWND hwnd, USHORT idItem) {
  Window *menu = nullptr;
  pm::MenuEntry *item = MenuItemOf(hwnd, idItem, &menu);
  if (!item) return false;
  // Open the submenus that lead to the item, outermost first, as the mouse would.
  std::vector<USHORT> chain;
  // Walks up through the parents and puts each in front, so the outermost submenu ends up first. A
  // parent of 0 or one that is not found ends the walk.
  for (USHORT parent = item->idParent; parent;) {
    chain.insert(chain.begin(), parent);
    pm::MenuEntry *p = pm::FindMenuEntry(menu, parent, true);
    parent = p ? p->idParent : 0;
  }
  HWND hwndMenu = menu->hwnd;
  Window *frame = FindWindow(menu->menuFrame);
  // The menu messages go to the client if the frame has one, else to the frame itself.
  HWND target = frame ? (frame->client ? frame->client : frame->hwnd) : 0;
  for (USHORT sub : chain) WinSendMsg(target, WM_INITMENU, MPFROM2SHORT(sub, 0), MPFROMHWND(hwndMenu));
  // The program may have changed the menu while handling WM_INITMENU, so the entry is looked up
  // anew and its enabled state is read only now.
  item = MenuItemOf(hwnd, idItem, &menu);
  if (!item || !item->action || item->submenu || !item->action->isEnabled()) return false;
  // A disabled frame, such as one beneath a modal box, refuses the command even if the item itself
  // is enabled.
  if (frame && frame->widget && !pm::TakesInput(frame->widget)) return false;
  item->action->trigger();
  return true;
}

bool TdMenuItemExists(HWND hwndFrame, USHORT idItem) { return MenuItemOf(hwndFrame, idItem, nullptr) != nullptr; }

bool TdMenuItemEnabled(HWND hwndFrame, USHORT idItem) {
  pm::MenuEntry *item = MenuItemOf(hwndFrame, idItem, nullptr);
  return item && item->action && item->action->isEnabled();
}

std::string TdMenuItemText(HWND hwndFrame, USHORT idItem) {
  pm::MenuEntry *item = MenuItemOf(hwndFrame, idItem, nullptr);
  return item && item->action ? pm::Utf8Of(item->action->text()) : std::string();
}

// Gives what the field displays, so for a hidden one the echo mode's mask or nothing, not the
// typed text.
std::string TdEntryShownText(HWND hwndEntry) {
  Window *w = FindWindow(hwndEntry);
  if (!w || w->kind != Kind::Entry || !w->widget) return std::string();
  return pm::Utf8Of(static_cast<QLineEdit *>(w->widget.data())->displayText());
}

bool TdScrollBarAction(HWND hwndScrollBar, USHORT sbCommand) {
  QScrollBar *bar = BarOf(hwndScrollBar);
  if (!bar || !pm::TakesInput(bar)) return false;
  switch (sbCommand) {
    case SB_LINEUP: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case SB_LINEDOWN: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case SB_PAGEUP: bar->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case SB_PAGEDOWN: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    default: return false;
  }
}

// Plays a whole drag: press, each position in turn, release. While the slider is down Qt reports
// moves as a drag, and it limits positions to the bar's range.
bool TdScrollBarDrag(HWND hwndScrollBar, const std::vector<LONG> &positions) {
  QScrollBar *bar = BarOf(hwndScrollBar);
  if (!bar || !pm::TakesInput(bar) || positions.empty()) return false;
  bar->setSliderDown(true);
  for (LONG p : positions) bar->setSliderPosition(p);
  bar->setSliderDown(false);
  return true;
}

// Gives -1 for a handle that is no scroll bar.
LONG TdScrollBarPos(HWND hwndScrollBar) {
  QScrollBar *bar = BarOf(hwndScrollBar);
  return bar ? bar->value() : -1;
}

void TdScrollBarRange(HWND hwndScrollBar, LONG *pFirst, LONG *pLast, LONG *pVisible, LONG *pTotal) {
  QScrollBar *bar = BarOf(hwndScrollBar);
  if (pFirst) *pFirst = bar ? bar->minimum() : 0;
  if (pLast) *pLast = bar ? bar->maximum() : 0;
  if (pVisible) *pVisible = bar ? bar->pageStep() : 0;
  // The total comes from a property set on the bar; it reads as 0 when the property is absent.
  if (pTotal) *pTotal = bar ? bar->property("qvTotal").toInt() : 0;
}

// Sends only the close event, without what QWidget::close does around it. True means the event was
// delivered, not that the frame has closed.
bool TdCloseFrame(HWND hwndFrame) {
  Window *w = FindWindow(hwndFrame);
  if (!w || !w->widget) return false;
  QCloseEvent e;
  QCoreApplication::sendEvent(w->widget, &e);
  return true;
}

bool TdClickButton(HWND hwndDlg, ULONG idButton) {
  Window *dlg = FindWindow(hwndDlg);
  Window *item = dlg ? ItemOf(dlg, idButton, std::string()) : nullptr;
  if (!item || item->kind != Kind::Button || !pm::TakesInput(item->widget)) return false;
  static_cast<QAbstractButton *>(item->widget.data())->click();
  return true;
}

// Runs the input later from Qt's event loop, not inside the caller's own call.
void TdFromQt(std::function<void()> input) {
  QTimer::singleShot(0, QCoreApplication::instance(), std::move(input));
}

bool TdResizeClient(HWND hwndFrame, LONG cx, LONG cy) {
  Window *w = FindWindow(hwndFrame);
  if (!w || w->kind != Kind::Frame) return false;
  RECTL r{0, 0, cx, cy};
  // FALSE turns the client rectangle into the frame rectangle around it. Its corner may move away
  // from 0,0, so just the differences are used as the new size.
  WinCalcFrameRect(hwndFrame, &r, FALSE);
  return WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_SIZE) != FALSE;
}

// Pumps Qt and the message queue until both are quiet. True means idle or a quit was met; false
// means the time ran out, or the caller is not on the Qt thread or has no queue.
bool TdRunUntilIdle(int maxMs) {
  if (!pm::OnQtThread() || !pm::ThisQueue()) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  HAB hab = pm::ThisQueue()->hab;
  while (std::chrono::steady_clock::now() < deadline) {
    pm::PumpQtOnce(false);
    QMSG m;
    if (WinPeekMsg(hab, &m, 0, 0, 0, PM_REMOVE)) {
      if (m.msg == WM_QUIT) {
        // The quit is put back, so the program's own message loop still receives it after this
        // returns.
        WinPostMsg(NULLHANDLE, WM_QUIT, m.mp1, m.mp2);
        return true;
      }
      WinDispatchMsg(hab, &m);
      continue;
    }
    // Qt's events can post new messages, so they are pumped once more before the queue is asked
    // whether it is idle.
    pm::PumpQtOnce(false);
    if (pm::QueueIdle(pm::ThisQueue())) return true;
  }
  return false;
}

// Dialogs are left out. The script takes the last entry as the newest frame, so the order matters.
std::vector<HWND> TdFrames() {
  std::vector<HWND> frames;
  for (Window *w : pm::AllWindows())
    if (w->kind == Kind::Frame) frames.push_back(w->hwnd);
  return frames;
}

void TdSetStateHook(StateHook hook) { D().hook = std::move(hook); }

namespace {
ProgramStateHook &ProgramHook() {
  static ProgramStateHook Hook;
  return Hook;
}
OpenHook &TheOpenHook() {
  static OpenHook Hook;
  return Hook;
}
}  // namespace

void TdSetProgramStateHook(ProgramStateHook hook) { ProgramHook() = std::move(hook); }
void TdSetOpenHook(OpenHook hook) { TheOpenHook() = std::move(hook); }

void TdProgramStateLines(std::vector<std::string> &lines) {
  if (ProgramHook()) ProgramHook()(lines);
}

// Without a hook this is false, and the test also keeps an empty std::function from being called,
// which would throw.
bool TdOpenDocument(const std::string &path) { return TheOpenHook() && TheOpenHook()(path); }

void TdHideFontFamily(const std::string &face) { pm::HideFontFamily(face); }

}  // namespace pmtest

namespace pm {

using pmtest::D;

bool DrawLogOn() { return D().logging; }

// Appends without looking at the logging flag, so a caller must ask DrawLogOn first. Without a ps
// the colours and the mix are 0 and inPaint is false.
void LogDraw(int op, HWND hwnd, const PresSpace *ps, const std::string &text, LONG x, LONG y, LONG row, LONG col,
             LONG cells, const RECTL &rect, LONG control, LONG hround, LONG vround) {
  pmtest::DrawCall c;
  c.op = static_cast<pmtest::DrawCall::Op>(op);
  c.hwnd = hwnd;
  c.text = text;
  c.x = x;
  c.y = y;
  c.row = row;
  c.col = col;
  c.cells = cells;
  c.fg = ps ? ps->color : 0;
  c.bg = ps ? ps->backColor : 0;
  c.mix = ps ? ps->backMix : 0;
  c.rect = rect;
  c.control = control;
  c.hround = hround;
  c.vround = vround;
  c.inPaint = ps && ps->inPaint;
  D().log.push_back(c);
}

// Records the box as it first appears, before any step of its answer is applied, so the items must
// already exist when this is called.
void DriverBoxOpened(HWND hwndDlg) {
  pmtest::Driver &d = D();
  if (!d.active) return;
  Window *dlg = FindWindow(hwndDlg);
  if (!dlg) return;
  pmtest::ShownBox box;
  box.isMessageBox = dlg->isMessageBox;
  box.dialogId = dlg->dialogId;
  box.caption = dlg->text;
  box.text = dlg->boxText;
  box.style = dlg->boxStyle;
  box.owner = dlg->owner;
  HWND frame = TopLevelOf(dlg->owner);
  box.ownerDisabled = frame && frame != HWND_DESKTOP && FindWindow(frame) && !WinIsWindowEnabled(frame);
  for (HWND h : dlg->items)
    if (Window *w = FindWindow(h)) box.items.push_back(pmtest::RecordItem(w));
  // Stands until DriverBoxClosed stores the real result, so a box that is still open shows
  // DID_ERROR.
  box.result = DID_ERROR;
  // Must be read before the answer is taken from the queue below, or the last answered box would
  // count as unanswered.
  box.answered = !d.answers.empty();
  box.place = SWP{};
  WinQueryWindowPos(hwndDlg, &box.place);
  // The size before the push is the new record's position: with 3 records already there, this one
  // is number 3 counted from 0.
  d.shownIndex[hwndDlg] = d.shown.size();
  d.shown.push_back(box);
  pmtest::OpenBox open;
  open.hwnd = hwndDlg;
  open.serial = d.nextSerial++;
  if (d.answers.empty()) {
    // Nobody will answer: close it as Esc would. A box that closes only once work elsewhere
    // has ended (Print All's) stays open a while; the script waits for it rather than send its
    // next steps to the box, within the bound of a wait.
    pmtest::Escape(hwndDlg);
    // The entry is added although it has no steps, since both the timer and TdWaitingForBox look
    // for the box in d.open.
    d.open.push_back(std::move(open));
    pmtest::StartWaiting(d.open.back(), pmtest::kWaitDefaultSeconds);
    return;
  }
  // The steps are applied from the box's loop, one whenever its queue is idle.
  open.steps.assign(d.answers.front().begin(), d.answers.front().end());
  // Removed now, so a box opened from within this one takes the next answer.
  d.answers.pop_front();
  d.open.push_back(std::move(open));
}

void DriverBoxClosed(HWND hwndDlg, ULONG result) {
  pmtest::Driver &d = D();
  for (auto open = d.open.rbegin(); open != d.open.rend(); ++open)
    if (open->hwnd == hwndDlg) {
      // A reverse iterator's base is one element further on, so the next iterator's base is the
      // very entry that was found.
      d.open.erase(std::next(open).base());
      break;
    }
  auto it = d.shownIndex.find(hwndDlg);
  // No entry means the box opened while the driver was inactive, or the records were cleared
  // since.
  if (it == d.shownIndex.end()) return;
  if (it->second < d.shown.size()) {
    pmtest::ShownBox &box = d.shown[it->second];
    box.result = result;
    // A list's selection as the box closed: the row the reader's choice was read from.
    if (Window *dlg = FindWindow(hwndDlg))
      for (HWND h : dlg->items)
        if (Window *w = FindWindow(h); w && w->kind == Kind::ListBox && w->widget)
          for (pmtest::ShownItem &item : box.items)
            if (item.id == w->id) item.closedSelection = pm::ListBoxSelection(w);
  }
  // Forgotten now, so a later box with the same handle cannot overwrite this record.
  d.shownIndex.erase(it);
}

std::vector<std::string> StateHookLines(HWND hwndFrame) {
  std::vector<std::string> lines;
  if (D().hook) D().hook(hwndFrame, lines);
  return lines;
}

}  // namespace pm
