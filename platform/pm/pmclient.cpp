// pmclient.cpp - the client widget: the backing image on the screen, input as messages.
//
// Keys: an accelerator of the frame becomes WM_COMMAND and wins over the menu bar's
// mnemonics (accepted at ShortcutOverride); F1 becomes WM_HELP; F10 opens the menu bar;
// everything else becomes WM_CHAR. Mouse positions are in PM coordinates (origin bottom left).
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/pm/pmdesktop.h"
#include "platform/pm/pmint.h"
#include "platform/pm/pmwidgets.h"

namespace pm {
namespace {

struct KeyMap {
  int qtKey;
  USHORT vk;
};

constexpr KeyMap kKeys[] = {
    {Qt::Key_Backspace, VK_BACKSPACE}, {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_BACKTAB},
    {Qt::Key_Return, VK_NEWLINE},      {Qt::Key_Enter, VK_ENTER},     {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CTRL},        {Qt::Key_Alt, VK_ALT},         {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPSLOCK},   {Qt::Key_Escape, VK_ESC},      {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PAGEUP},       {Qt::Key_PageDown, VK_PAGEDOWN}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},           {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},         {Qt::Key_Down, VK_DOWN},       {Qt::Key_Print, VK_PRINTSCRN},
    {Qt::Key_Insert, VK_INSERT},       {Qt::Key_Delete, VK_DELETE},   {Qt::Key_ScrollLock, VK_SCRLLOCK},
    {Qt::Key_NumLock, VK_NUMLOCK},
};

USHORT VirtualKeyOf(int qtKey) {
  for (const KeyMap &k : kKeys)
    if (k.qtKey == qtKey) return k.vk;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<USHORT>(VK_F1 + (qtKey - Qt::Key_F1));
  return 0;
}

// The character a key stands for, ignoring modifiers: 'a' for Alt+A, 0 when none.
USHORT CharOf(const QKeyEvent *e) {
  int key = e->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    bool upper = (e->modifiers() & Qt::ShiftModifier) != 0;
    return static_cast<USHORT>(upper ? key : key - Qt::Key_A + 'a');
  }
  QString text = e->text();
  if (!text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F)
    return text.at(0).unicode();
  if (key >= 0x20 && key < 0x7F) return static_cast<USHORT>(key);
  return 0;
}

Window *FrameOfClient(HWND hwndClient) {
  Window *client = FindWindow(hwndClient);
  if (!client) return nullptr;
  Window *frame = FindWindow(client->parent);
  return (frame && frame->kind == Kind::Frame) ? frame : nullptr;
}

bool ModifiersMatch(USHORT fs, Qt::KeyboardModifiers mods, bool ignoreShift) {
  bool alt = (mods & Qt::AltModifier) != 0, ctrl = (mods & Qt::ControlModifier) != 0;
  bool shift = (mods & Qt::ShiftModifier) != 0;
  if (alt != ((fs & AF_ALT) != 0) || ctrl != ((fs & AF_CONTROL) != 0)) return false;
  return ignoreShift || shift == ((fs & AF_SHIFT) != 0);
}

}  // namespace

PmKey TranslateKey(const QKeyEvent *e, bool release) {
  PmKey k;
  Qt::KeyboardModifiers mods = e->modifiers();
  if (mods & Qt::ShiftModifier) k.flags |= KC_SHIFT;
  if (mods & Qt::ControlModifier) k.flags |= KC_CTRL;
  if (mods & Qt::AltModifier) k.flags |= KC_ALT;
  if (release) k.flags |= KC_KEYUP;
  if (e->isAutoRepeat()) k.flags |= KC_PREVDOWN;
  k.vk = VirtualKeyOf(e->key());
  if (k.vk) k.flags |= KC_VIRTUALKEY;
  // Enter carries its character as on the original platform; Esc and the other virtual keys
  // carry none, so a handler can tell a typed character from a key.
  if (k.vk == VK_NEWLINE || k.vk == VK_ENTER) {
    k.ch = '\r';
    k.flags |= KC_CHAR;
  } else if (k.vk == VK_SPACE) {
    k.ch = ' ';
    k.flags |= KC_CHAR;
  } else if (!k.vk) {
    k.ch = CharOf(e);
    if (k.ch) k.flags |= KC_CHAR;
  }
  return k;
}

USHORT AcceleratorFor(HWND hwndClient, const QKeyEvent *e, bool *pDisabled) {
  if (pDisabled) *pDisabled = false;
  Window *frame = FrameOfClient(hwndClient);
  if (!frame || !frame->accel || !frame->accel->pAccels) return 0;
  USHORT vk = VirtualKeyOf(e->key());
  USHORT ch = CharOf(e);
  for (ULONG i = 0; i < frame->accel->cAccels; ++i) {
    const ACCELDEF &a = frame->accel->pAccels[i];
    bool hit = false;
    if (a.fs & AF_VIRTUALKEY) {
      hit = vk && a.key == vk && ModifiersMatch(a.fs, e->modifiers(), false);
    } else if (ch) {
      // Character keys match in either case, Shift or not.
      hit = std::tolower(a.key) == std::tolower(ch) && ModifiersMatch(a.fs, e->modifiers(), true);
    }
    if (!hit) continue;
    if (Window *menu = FindWindow(frame->menu)) {
      MenuEntry *item = FindMenuEntry(menu, a.cmd, true);
      // The program sets its items' states when their submenu opens: let it do so now, so
      // the key sees the state of the moment, not the one the menu last showed.
      if (item && item->idParent) {
        WinSendMsg(hwndClient, WM_INITMENU, MPFROM2SHORT(item->idParent, 0), MPFROMHWND(menu->hwnd));
        if (!(menu = FindWindow(frame->menu))) return 0;
        item = FindMenuEntry(menu, a.cmd, true);
      }
      if (item && item->action && !item->action->isEnabled()) {
        if (pDisabled) *pDisabled = true;
        return 0;
      }
    }
    return a.cmd;
  }
  return 0;
}

ClientWidget::ClientWidget(HWND hwnd, QWidget *parent) : QWidget(parent), hwnd_(hwnd) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);  // WM_MOUSEMOVE while no button is held too: the pointer shape follows
}

bool ClientWidget::event(QEvent *e) {
  // Tab and Shift+Tab are the window's own keys, not a move of the focus to another widget.
  if (e->type() == QEvent::KeyPress) {
    auto *ke = static_cast<QKeyEvent *>(e);
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
      keyPressEvent(ke);
      return true;
    }
  }
  if (e->type() == QEvent::ShortcutOverride) {
    auto *ke = static_cast<QKeyEvent *>(e);
    bool disabled = false;
    if (AcceleratorFor(hwnd_, ke, &disabled) || disabled || ke->key() == Qt::Key_F10 ||
        !(ke->modifiers() & Qt::AltModifier)) {
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void ClientWidget::paintEvent(QPaintEvent *e) {
  Window *w = FindWindow(hwnd_);
  QPainter p(this);
  if (!w) {
    p.fillRect(rect(), Qt::white);
    return;
  }
  ClosePainter(w);
  p.drawImage(QPoint(0, 0), w->image);
}

// The client shows the program's own picture, which has no focus frame: Qt would repaint all of
// it whenever the focus comes or goes (a dialog opening and closing over it).
void ClientWidget::focusInEvent(QFocusEvent *) {}
void ClientWidget::focusOutEvent(QFocusEvent *) {}

void ClientWidget::resizeEvent(QResizeEvent *) {
  Window *w = FindWindow(hwnd_);
  if (w) ClientResized(w, width(), height());
}

void ClientWidget::keyPressEvent(QKeyEvent *e) {
  bool disabled = false;
  if (USHORT cmd = AcceleratorFor(hwnd_, e, &disabled)) {
    WinPostMsg(hwnd_, WM_COMMAND, MPFROMSHORT(cmd), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    return;
  }
  if (disabled) return;
  if (e->key() == Qt::Key_F1 && !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
    WinPostMsg(hwnd_, WM_HELP, nullptr, MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return;
  }
  if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::NoModifier) {
    Window *frame = FrameOfClient(hwnd_);
    Window *menu = frame ? FindWindow(frame->menu) : nullptr;
    if (menu && menu->menuBar && !menu->menuBar->actions().isEmpty()) {
      menu->menuBar->setActiveAction(menu->menuBar->actions().first());
      return;
    }
  }
  PmKey k = TranslateKey(e, false);
  if (!k.flags) return;
  WinPostMsg(hwnd_, WM_CHAR, MPFROM2SHORT(k.flags, static_cast<USHORT>(e->isAutoRepeat() ? 2 : 1)),
             MPFROM2SHORT(k.ch, k.vk));
}

void ClientWidget::keyReleaseEvent(QKeyEvent *e) {
  if (e->isAutoRepeat()) return;
  PmKey k = TranslateKey(e, true);
  WinPostMsg(hwnd_, WM_CHAR, MPFROM2SHORT(k.flags, 1), MPFROM2SHORT(k.ch, k.vk));
}

void ClientWidget::PostMouse(QMouseEvent *e, ULONG msg1, ULONG msg2) {
  QPoint pos = e->position().toPoint();
  LONG y = height() - 1 - pos.y();
  USHORT mods = 0;
  if (e->modifiers() & Qt::ShiftModifier) mods |= KC_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) mods |= KC_CTRL;
  if (e->modifiers() & Qt::AltModifier) mods |= KC_ALT;
  ULONG msg = e->button() == Qt::RightButton ? msg2 : msg1;
  WinPostMsg(hwnd_, msg, MPFROM2SHORT(static_cast<USHORT>(pos.x()), static_cast<USHORT>(y)),
             MPFROM2SHORT(0, mods));
}

void ClientWidget::mousePressEvent(QMouseEvent *e) {
  if (e->button() == Qt::BackButton || e->button() == Qt::ForwardButton) {
    USHORT which = e->button() == Qt::BackButton ? XBUTTON_BACK : XBUTTON_FORWARD;
    WinPostMsg(hwnd_, WM_XBUTTONCLICK, nullptr, MPFROM2SHORT(which, 0));
    return;
  }
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  setFocus(Qt::MouseFocusReason);
  afterDoubleClick_ = false;
  pressedAt_ = e->position().toPoint();
  PostMouse(e, WM_BUTTON1DOWN, WM_BUTTON2DOWN);
}

void ClientWidget::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  PostMouse(e, WM_BUTTON1UP, WM_BUTTON2UP);
  // A drag (the end of a selection) is no click.
  const bool dragged = (e->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance();
  if (!afterDoubleClick_ && !dragged && rect().contains(e->position().toPoint()))
    PostMouse(e, WM_BUTTON1CLICK, WM_BUTTON2CLICK);
  afterDoubleClick_ = false;
}

void ClientWidget::wheelEvent(QWheelEvent *e) {
  e->accept();
  const QPoint angle = e->angleDelta();
  const bool sideways = angle.y() == 0 && angle.x() != 0;  // a tilted wheel or a sideways swipe
  const int turned = -(sideways ? angle.x() : angle.y());   // positive: toward the reader
  USHORT mods = 0;
  if (e->modifiers() & Qt::ShiftModifier || sideways) mods |= KC_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) mods |= KC_CTRL;
  if (e->modifiers() & Qt::AltModifier) mods |= KC_ALT;
  constexpr int kNotch = 120;  // eighths of a degree in one notch
  int steps = 0;
  if (mods & KC_CTRL) {
    wheelNotches_ += turned;
    steps = wheelNotches_ / kNotch;
    wheelNotches_ -= steps * kNotch;
  } else {
    wheelLines_ += turned * std::max(1, QApplication::wheelScrollLines());
    steps = wheelLines_ / kNotch;
    wheelLines_ -= steps * kNotch;
  }
  if (steps == 0) return;
  QPoint pos = e->position().toPoint();
  WinPostMsg(hwnd_, WM_MOUSEWHEEL,
             MPFROM2SHORT(static_cast<USHORT>(pos.x()), static_cast<USHORT>(height() - 1 - pos.y())),
             MPFROM2SHORT(static_cast<USHORT>(static_cast<SHORT>(steps)), mods));
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  afterDoubleClick_ = true;
  PostMouse(e, WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK);
}

void ClientWidget::mouseMoveEvent(QMouseEvent *e) {
  QPoint pos = e->position().toPoint();
  WinPostMsg(hwnd_, WM_MOUSEMOVE,
             MPFROM2SHORT(static_cast<USHORT>(pos.x()), static_cast<USHORT>(height() - 1 - pos.y())),
             nullptr);
}

void ClientWidget::closeEvent(QCloseEvent *e) {
  e->ignore();
  WinPostMsg(hwnd_, WM_CLOSE, nullptr, nullptr);
}

}  // namespace pm
