// pmmodal.cpp - a modal box's hold on its owner's window: the owner takes no input while the
// box is up, and keeps its look.
//
// Disabling the owner with Qt would keep it from input too, but Qt then redraws the whole
// window (menu bar, scroll bars, text) in its disabled colours as the box opens and again as it
// closes, which costs more than making and drawing the box. Instead, while any hold is taken,
// one filter on the application drops the input events (mouse, wheel, keys, shortcuts, drags)
// meant for a held window or for a popup opened from it, and a held window that the reader
// makes active (a click on it) hands the focus back to its box. The driver's input passes the
// same filter, as it is sent through the application.
//
//   HoldForModal       - keeps a top-level window from input while a box is up
//   ReleaseModalHold   - ends the hold taken for a box
//   HeldByModal        - true when a widget's window is held by a box now up
//   TakesInput         - true when a widget is enabled and not held
#include <algorithm>
#include <vector>

#include <QApplication>
#include <QEvent>

#include "platform/pm/pmint.h"

namespace pm {
namespace {

struct Hold {
  QPointer<QWidget> window;       // the held top-level window
  HWND box = 0;                   // the box that holds it
  QPointer<QWidget> boxWidget;    // its window
};

std::vector<Hold> &Holds() {
  static std::vector<Hold> holds;
  return holds;
}

bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The window a widget's input belongs to: its top-level window, or for a popup (a menu, say)
// the window it was opened from.
QWidget *InputWindowOf(const QWidget *widget) {
  QWidget *window = widget ? widget->window() : nullptr;
  while (window && (window->windowType() == Qt::Popup) && window->parentWidget())
    window = window->parentWidget()->window();
  return window;
}

// The box shown latest of those that hold the window, or null.
QWidget *LatestBoxOf(const QWidget *window) {
  for (auto it = Holds().rbegin(); it != Holds().rend(); ++it)
    if (it->window == window && it->boxWidget && it->boxWidget->isVisible()) return it->boxWidget;
  return nullptr;
}

class HeldInputFilter : public QObject {
 protected:
  bool eventFilter(QObject *watched, QEvent *e) override {
    if (!watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (e->type() == QEvent::WindowActivate && widget->isWindow()) {
      // Once the activation is done, the box takes it back.
      if (QPointer<QWidget> box = LatestBoxOf(widget))
        QMetaObject::invokeMethod(
            box, [box] { if (box && box->isVisible()) box->activateWindow(); }, Qt::QueuedConnection);
      return false;
    }
    return IsInputEvent(e->type()) && HeldByModal(widget);
  }
};

HeldInputFilter *&Filter() {
  static HeldInputFilter *filter = nullptr;
  return filter;
}

}  // namespace

void HoldForModal(QWidget *window, HWND box, QWidget *boxWidget) {
  if (!window || !qApp) return;
  Holds().push_back(Hold{window, box, boxWidget});
  if (!Filter()) {
    Filter() = new HeldInputFilter;
    qApp->installEventFilter(Filter());
  }
}

void ReleaseModalHold(HWND box) {
  std::vector<Hold> &holds = Holds();
  // The latest hold of the box: boxes close in the reverse order of their opening.
  auto it = std::find_if(holds.rbegin(), holds.rend(), [box](const Hold &h) { return h.box == box; });
  if (it != holds.rend()) holds.erase(std::next(it).base());
  std::erase_if(holds, [](const Hold &h) { return h.window.isNull(); });
  if (holds.empty() && Filter()) {
    delete Filter();              // also takes it off the application
    Filter() = nullptr;
  }
}

bool HeldByModal(const QWidget *widget) {
  if (Holds().empty() || !widget) return false;
  QWidget *window = InputWindowOf(widget);
  return std::any_of(Holds().begin(), Holds().end(), [window](const Hold &h) { return h.window == window; });
}

bool TakesInput(const QWidget *widget) { return widget && widget->isEnabled() && !HeldByModal(widget); }

}  // namespace pm
