// pmdesktop.cpp - timers, the clipboard, the pointer shape, the screens and a frame's place.
//
// The screen size may be set for a run by the test driver (its "screen" step); every use of
// the screen's size goes through ScreenRect, so a scripted run sees one screen of that size.
#include "platform/pm/pmdesktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <map>
#include <utility>

#include "platform/pm/pmint.h"

namespace pm {
namespace {

QSize gScreenOverride;  // empty: the real screens
// The key pairs window and id, so two windows can use the same timer id. The timers have no Qt
// parent: code that erases an entry must also delete its timer.
std::map<std::pair<HWND, ULONG>, QTimer *> gTimers;  // Qt thread only

}  // namespace

QRect ScreenRect() {
  if (!gScreenOverride.isEmpty()) return QRect(QPoint(0, 0), gScreenOverride);
  QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// A width or height of zero or less makes the size empty, which brings the real screen back.
void SetScreenSize(int cx, int cy) { gScreenOverride = QSize(cx, cy); }

void StopWindowTimers(HWND hwnd) {
  for (auto it = gTimers.begin(); it != gTimers.end();) {
    if (it->first.first == hwnd) {
      // Deletion waits for the event loop, because a timer may be removed while its own timeout is
      // being handled.
      it->second->deleteLater();
      it = gTimers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pm

using namespace pm;

ULONG WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  if (!OnQtThread() || !FindWindow(hwnd)) {
    SetError(OnQtThread() ? PMERR_INVALID_HWND : PMERR_WRONG_THREAD);
    return 0;
  }
  // A new key gets a null entry that the reference then fills, so the checks above must come
  // first. A known key keeps its timer and its single connection, and is only restarted.
  QTimer *&timer = gTimers[{hwnd, idTimer}];
  if (!timer) {
    timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [hwnd, idTimer] {
      if (FindWindow(hwnd))
        WinPostMsg(hwnd, WM_TIMER, MPFROMSHORT(static_cast<USHORT>(idTimer)), nullptr);
      else
        WinStopTimer(0, hwnd, idTimer);
    });
  }
  // Qt fires a zero interval on every pass of the event loop, so 0 becomes 1 ms.
  timer->start(static_cast<int>(dtTimeout ? dtTimeout : 1));
  return idTimer;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG idTimer) {
  auto it = gTimers.find({hwnd, idTimer});
  if (it == gTimers.end()) return FALSE;
  it->second->stop();
  it->second->deleteLater();
  gTimers.erase(it);
  return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  Window *w = FindWindow(hwnd);
  if (!w || !w->widget || !pswp) {
    SetError(w ? PMERR_INVALID_PARM : PMERR_INVALID_HWND);
    return FALSE;
  }
  QWidget *widget = w->widget;
  const int height = widget->height();
  // Qt measures y down from the top, PM up from the bottom: in an outer height of 768, a widget at
  // y 100 and 200 high gets 768 - 100 - 200 = 468.
  const int outer = widget->isWindow() ? ScreenRect().height()
                                       : (widget->parentWidget() ? widget->parentWidget()->height() : height);
  *pswp = SWP{0, height, widget->width(), outer - widget->y() - height, widget->x(), 0, hwnd};
  return TRUE;
}

BOOL QvRectFitsAScreen(const RECTL *prcl) {
  if (!prcl || prcl->xRight <= prcl->xLeft || prcl->yTop <= prcl->yBottom) return FALSE;
  const int height = ScreenRect().height();
  // QRect includes both corner points, hence the - 1. With height 768, yBottom 468 and yTop 668
  // give rows 100 to 299, which is 200 rows.
  const QRect wanted(QPoint(prcl->xLeft, height - prcl->yTop), QPoint(prcl->xRight - 1, height - 1 - prcl->yBottom));
  if (ScreenRect().contains(wanted)) return TRUE;
  // A rectangle that straddles two screens is inside neither and fails.
  for (QScreen *screen : QGuiApplication::screens())
    if (screen->geometry().contains(wanted) && wanted.height() <= screen->geometry().height()) return TRUE;
  return FALSE;
}

BOOL QvSetPointerShape(HWND hwndClient, LONG lShape) {
  Window *w = FindWindow(hwndClient);
  if (!w || !w->widget) return FALSE;
  if (lShape == QVPTR_HAND)
    w->widget->setCursor(Qt::PointingHandCursor);
  else
    w->widget->unsetCursor();
  return TRUE;
}

BOOL QvSetTextMargin(HWND hwndClient, LONG cxMargin) {
  Window *w = FindWindow(hwndClient);
  if (!w || cxMargin < 0) return FALSE;
  w->textMargin = cxMargin;
  return TRUE;
}

BOOL QvSetClipboardText(PCSZ pszUtf8) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard || !pszUtf8) return FALSE;
  clipboard->setText(QString::fromUtf8(pszUtf8));
  return TRUE;
}

// An empty result can mean no clipboard or no text on it.
std::string QvQueryClipboardText(void) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  return clipboard ? Utf8Of(clipboard->text()) : std::string();
}
