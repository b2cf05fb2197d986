// pmframe.cpp - frame windows: title, menu bar, client, scroll bars, icon and accelerators.
//
// The frame lays its parts out itself (menu bar on top, vertical bar at the right,
// horizontal bar at the bottom, the client in the rest), so the client has its final size
// even before the frame is shown. Title bar and borders belong to the window manager and
// are outside the frame's rectangle.
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "platform/pm/pmdesktop.h"
#include "platform/pm/pmint.h"
#include "platform/pm/pmwidgets.h"

namespace pm {
namespace {

// Builds a frame's widget from its creation flags, fits the client and status line into it, and
// turns Qt's resize, close and wheel events into work on the window records. BuildFrame runs
// first, because AttachClient and AttachStatusLine need the widget it stores in the frame; each of
// the three ends in LayoutFrame, as does a resize. Qt objects here keep window handles rather than
// record pointers and look the record up on each event, so a handle that no longer resolves is
// tolerated. WinCalcFrameRect repeats LayoutFrame's sums in PM coordinates, so the two must change
// together.
int ScrollExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// The wheel over a frame's scroll bar scrolls the client, as over the text: the bar itself
// would only move its handle.
class WheelToClient : public QObject {
 public:
  WheelToClient(HWND hwndFrame, QObject *parent) : QObject(parent), hwndFrame_(hwndFrame) {}

 protected:
  // Wheel events end here even when there is no client to pass them to, so the bar never handles
  // one itself.
  bool eventFilter(QObject *watched, QEvent *e) override {
    if (e->type() != QEvent::Wheel) return QObject::eventFilter(watched, e);
    Window *frame = FindWindow(hwndFrame_);
    Window *client = frame ? FindWindow(frame->client) : nullptr;
    if (client && client->widget) {
      auto *we = static_cast<QWheelEvent *>(e);
      // The original position is relative to the bar and means nothing in the client, so the copy
      // gets a dummy local point and keeps the global one.
      QWheelEvent copy(QPointF(0, 0), we->globalPosition(), we->pixelDelta(), we->angleDelta(), we->buttons(),
                       we->modifiers(), we->phase(), we->inverted());
      QCoreApplication::sendEvent(client->widget, &copy);
    }
    return true;
  }

 private:
  HWND hwndFrame_;
};

HWND AddFrameScrollBar(Window *frame, ULONG id, Qt::Orientation orientation) {
  Window *bar = AddFramePart(frame, Kind::ScrollBar, WC_SCROLLBAR, id);
  bar->style = orientation == Qt::Vertical ? 1 : 0;
  // The bar starts with no size; LayoutFrame places it later.
  CreateControlWidget(bar, frame->widget, 0, 0, 0, 0);
  // Parented to the bar's widget, the filter is deleted along with it.
  if (bar->widget) bar->widget->installEventFilter(new WheelToClient(frame->hwnd, bar->widget));
  return bar->hwnd;
}

// The height of the frame's status line (a static child FID_STATUSLINE), 0 when it has none.
int StatusLineHeight(Window *frame, Window **pLine) {
  // Looked up by id on every call, so a line added or removed counts from the next layout on.
  Window *line = FindWindow(WinWindowFromID(frame->hwnd, FID_STATUSLINE));
  if (pLine) *pLine = line;
  return line && line->widget ? line->widget->sizeHint().height() : 0;
}

// A missing or unreadable icon leaves the window without one, whereas a missing menu makes
// BuildFrame fail.
void SetIcon(Window *frame, ULONG idResources) {
  const ICONDEF *icon = FindIconResource(idResources);
  if (!icon || !icon->ppszXpm) return;
  QPixmap pixmap(icon->ppszXpm);
  if (!pixmap.isNull()) frame->widget->setWindowIcon(QIcon(pixmap));
}

}  // namespace

FrameWidget::FrameWidget(HWND hwnd, QWidget *parent) : QWidget(parent), hwnd_(hwnd) {}

void FrameWidget::resizeEvent(QResizeEvent *) {
  if (Window *w = FindWindow(hwnd_)) LayoutFrame(w);
}

void FrameWidget::closeEvent(QCloseEvent *e) {
  // Qt must not close the widget on its own: the window procedure that gets the posted WM_CLOSE
  // decides what happens.
  e->ignore();
  Window *w = FindWindow(hwnd_);
  // A frame held by a modal dialog cannot be closed under it.
  if (!w || !TakesInput(this)) return;
  WinPostMsg(w->client ? w->client : hwnd_, WM_CLOSE, nullptr, nullptr);
}

bool BuildFrame(Window *frame, const FRAMECDATA *pfcd, HWND hwndParent) {
  ULONG flags = pfcd ? pfcd->flCreateFlags : (FCF_TITLEBAR | FCF_SIZEBORDER);
  ULONG idResources = pfcd ? pfcd->idResources : frame->id;
  frame->frameFlags = flags;
  QWidget *parentWidget = nullptr;
  if (hwndParent != HWND_DESKTOP && hwndParent != 0)
    if (Window *p = FindWindow(hwndParent)) parentWidget = p->widget;
  auto *widget = new FrameWidget(frame->hwnd, parentWidget);
  // A QWidget with a parent is embedded in it by default; this flag keeps the frame a window of
  // its own.
  if (parentWidget) widget->setWindowFlags(Qt::Window);
  frame->widget = widget;
  widget->setWindowTitle(TextOf(frame->text.c_str()));
  // On failure frame->widget is already set, but scroll bars, accelerators and layout are not.
  if ((flags & FCF_MENU) && !BuildMenu(frame, idResources)) {
    SetError(PMERR_RESOURCE_NOT_FOUND);
    return false;
  }
  if (flags & FCF_VERTSCROLL) frame->vscroll = AddFrameScrollBar(frame, FID_VERTSCROLL, Qt::Vertical);
  if (flags & FCF_HORZSCROLL) frame->hscroll = AddFrameScrollBar(frame, FID_HORZSCROLL, Qt::Horizontal);
  if (flags & FCF_ACCELTABLE) frame->accel = FindAccelResource(idResources);
  if (flags & FCF_ICON) SetIcon(frame, idResources);
  if (flags & FCF_SHELLPOSITION) widget->resize(640, 400);
  // Qt holds back the resize event of a hidden widget, so the layout cannot wait for resizeEvent.
  LayoutFrame(frame);
  return true;
}

void AttachClient(Window *frame, Window *client) {
  frame->client = client->hwnd;
  if (client->widget) {
    client->widget->setParent(frame->widget);
    // setParent hides the widget, so it has to be shown again.
    client->widget->show();
    client->widget->setFocus(Qt::OtherFocusReason);
  }
  LayoutFrame(frame);
}

void AttachStatusLine(Window *frame, Window *line) {
  if (auto *label = qobject_cast<QLabel *>(line->widget.data())) {
    label->setTextFormat(Qt::PlainText);
    // The margins count in the label's size hint, from which the layout takes the line's height,
    // so they are set first.
    label->setContentsMargins(4, 1, 4, 1);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->show();
  }
  LayoutFrame(frame);
}

void LayoutFrame(Window *frame) {
  if (!frame || !frame->widget) return;
  int width = frame->widget->width(), height = frame->widget->height();
  int top = 0;
  if (Window *menu = FindWindow(frame->menu)) {
    if (menu->menuBar) {
      int mh = menu->menuBar->sizeHint().height();
      menu->menuBar->setGeometry(0, 0, width, mh);
      top = mh;
    }
  }
  int extent = ScrollExtent();
  int right = frame->vscroll ? extent : 0;
  int bottom = frame->hscroll ? extent : 0;
  Window *status = nullptr;
  int statusHeight = StatusLineHeight(frame, &status);
  // With a 640 x 400 frame, a menu 20 high, bars 16 thick and a status line of 18, the client gets
  // 624 x 346. The horizontal bar then starts at 366 and the status line at 382. A frame too small
  // for its parts gives 0, not a negative size.
  int cw = std::max(0, width - right), ch = std::max(0, height - top - bottom - statusHeight);
  if (Window *v = FindWindow(frame->vscroll))
    if (v->widget) v->widget->setGeometry(cw, top, right, ch);
  if (Window *h = FindWindow(frame->hscroll))
    if (h->widget) h->widget->setGeometry(0, top + ch, cw, bottom);
  if (status && status->widget) status->widget->setGeometry(0, top + ch + bottom, width, statusHeight);
  if (Window *client = FindWindow(frame->client)) {
    if (client->widget) client->widget->setGeometry(0, top, cw, ch);
    // Runs on every layout, but WM_SIZE goes out only when the size has changed.
    ClientResized(client, cw, ch);
  }
}

}  // namespace pm

using namespace pm;

BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient) {
  Window *frame = FindWindow(hwndFrame);
  if (!frame || frame->kind != Kind::Frame || !prcl) {
    // An unknown handle gives PMERR_INVALID_HWND; a window that is no frame, or a null rectangle,
    // gives PMERR_INVALID_PARM.
    SetError(frame ? PMERR_INVALID_PARM : PMERR_INVALID_HWND);
    return FALSE;
  }
  LONG top = 0;
  if (Window *menu = FindWindow(frame->menu))
    if (menu->menuBar) top = menu->menuBar->sizeHint().height();
  LONG extent = ScrollExtent();
  LONG right = frame->vscroll ? extent : 0, bottom = (frame->hscroll ? extent : 0) + StatusLineHeight(frame, nullptr);
  // fClient turns a frame rectangle into its client's, otherwise the reverse. PM's y grows
  // upwards, so the menu comes off yTop and the lower parts add to yBottom: with the sizes above,
  // (0, 0)-(640, 400) becomes (0, 34)-(624, 380).
  LONG sign = fClient ? 1 : -1;
  prcl->xRight -= sign * right;
  prcl->yBottom += sign * bottom;
  prcl->yTop -= sign * top;
  return TRUE;
}
