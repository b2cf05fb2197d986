// pmpaint.cpp - backing images, invalid regions, WM_PAINT, scrolling and filled rectangles.
//
// Every window of a registered class draws into a backing image of its own; Qt's paint event
// only shows that image. Regions are kept in Qt coordinates (origin top left); the calls take
// and give PM rectangles (origin bottom left, right and top edges outside).
#include <QPainter>

#include "platform/pm/pmint.h"

namespace pm {
namespace {

// Invalid area gathers in a window's invalid region, moves to paintRegion when WM_PAINT is handed
// out, and ends in WinBeginPaint, which joins both regions into the presentation space's clip.
// WinEndPaint then asks the widget to show the painted part. One QPainter per window stays open on
// the image between drawing calls, so code that replaces or scrolls the image must call
// ClosePainter first.
qreal PixelRatio(Window *w) { return w->widget ? w->widget->devicePixelRatioF() : 1.0; }

// The minimum of one device pixel keeps the image non-null even for a zero-sized window.
QImage NewImage(int cx, int cy, qreal dpr) {
  QImage image(std::max(1, qRound(cx * dpr)), std::max(1, qRound(cy * dpr)), QImage::Format_RGB32);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::white);
  return image;
}

// Undoes the scaling of NewImage; the rounding matters at fractional ratios: 101 at 1.5 is stored
// as 152 pixels, which reads back as 101.33 and so as 101.
int WindowWidth(Window *w) { return qRound(w->image.deviceIndependentSize().width()); }

QRect ImageRect(Window *w) { return QRect(0, 0, WindowWidth(w), WindowHeight(w)); }

// Null has two meanings: an unknown handle also sets the error, while a window of another kind
// gives null with no error set.
Window *PaintableWindow(HWND hwnd) {
  Window *w = FindWindow(hwnd);
  if (!w) {
    SetError(PMERR_INVALID_HWND);
    return nullptr;
  }
  return w->kind == Kind::Client ? w : nullptr;
}

}  // namespace

// Swapped edges are put in order first. With height 100, yBottom 10 and yTop 30 become a Qt top of
// 70 and a height of 20.
QRect QtRectFromPm(const RECTL &r, int height) {
  LONG left = std::min(r.xLeft, r.xRight), right = std::max(r.xLeft, r.xRight);
  LONG bottom = std::min(r.yBottom, r.yTop), top = std::max(r.yBottom, r.yTop);
  return QRect(left, height - top, right - left, top - bottom);
}

// Adds width and height instead of using right() and bottom(), which in QRect lie one pixel inside
// the edge.
RECTL PmRectFromQt(const QRect &r, int height) {
  if (r.isEmpty()) return RECTL{0, 0, 0, 0};
  return RECTL{r.left(), height - (r.top() + r.height()), r.left() + r.width(), height - r.top()};
}

int WindowHeight(Window *w) { return qRound(w->image.deviceIndependentSize().height()); }

void ClientResized(Window *w, int cx, int cy) {
  cx = std::max(0, cx);
  cy = std::max(0, cy);
  HWND hwnd = w->hwnd;
  if (w->image.isNull() || WindowWidth(w) != cx || WindowHeight(w) != cy) {
    // The cached painter is open on the image about to be replaced, so it has to end first.
    ClosePainter(w);
    QImage old = w->image;
    w->image = NewImage(cx, cy, PixelRatio(w));
    if (!old.isNull()) {
      QPainter p(&w->image);
      p.drawImage(QPoint(0, 0), old);
    }
    QRegion all(0, 0, cx, cy);
    // Without CS_SIZEREDRAW only the newly gained area is added: growing from 100x50 to 120x50
    // invalidates the 20 wide strip at the right. The final intersection drops what a smaller
    // window no longer has.
    if (w->classStyle & CS_SIZEREDRAW)
      w->invalid = all;
    else
      w->invalid = (w->invalid + (all - QRegion(0, 0, old.isNull() ? 0 : qRound(old.deviceIndependentSize().width()),
                                                 old.isNull() ? 0 : qRound(old.deviceIndependentSize().height())))) & all;
    w->paintRegion &= all;
  }
  if (!w->created || (w->reportedCx == cx && w->reportedCy == cy)) return;
  // A negative stored size goes out as 0; cast straight to USHORT, -1 would read as 65535.
  LONG oldCx = std::max<LONG>(0, w->reportedCx), oldCy = std::max<LONG>(0, w->reportedCy);
  // Stored before the call, so a nested resize to the same size from within WM_SIZE sends nothing
  // more.
  w->reportedCx = cx;
  w->reportedCy = cy;
  CallProc(w, WM_SIZE, MPFROM2SHORT(static_cast<USHORT>(oldCx), static_cast<USHORT>(oldCy)),
           MPFROM2SHORT(static_cast<USHORT>(cx), static_cast<USHORT>(cy)));
  (void)hwnd;
}

QPainter *WindowPainter(Window *w) {
  if (w->image.isNull()) return nullptr;
  if (!w->painter) {
    w->painter = new QPainter(&w->image);
    w->painter->setRenderHint(QPainter::Antialiasing, false);
    w->painter->setRenderHint(QPainter::TextAntialiasing, true);
  }
  return w->painter;
}

void ClosePainter(Window *w) {
  if (!w || !w->painter) return;
  w->painter->end();
  delete w->painter;
  w->painter = nullptr;
}

void ShowDrawn(Window *w, const QRect &r) {
  if (w->widget && w->widget->isVisible()) w->widget->update(r);
}

// Only looks: the same window is found again until its invalid region is taken.
HWND NextWindowToPaint(Queue *q) {
  for (Window *w : AllWindows())
    if (w->kind == Kind::Client && w->queue == q && !w->invalid.isEmpty()) return w->hwnd;
  return 0;
}

QRegion TakeInvalid(Window *w) {
  QRegion r = w->invalid;
  w->invalid = QRegion();
  return r;
}

void SetPendingPaint(Window *w, const QRegion &r) { w->paintRegion = r; }

}  // namespace pm

using namespace pm;

HDC WinOpenWindowDC(HWND hwnd) {
  Window *w = FindWindow(hwnd);
  if (!w) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  return hwnd;
}

// Each window keeps one cached presentation space; a new one is made only when FindPs no longer
// knows the stored handle.
HPS WinGetPS(HWND hwnd) {
  Window *w = PaintableWindow(hwnd);
  if (!w) return 0;
  if (!w->cachedPs || !FindPs(w->cachedPs)) w->cachedPs = NewPs(hwnd, true);
  return w->cachedPs;
}

// Frees nothing, since the cached handle serves the next WinGetPS too.
BOOL WinReleasePS(HPS hps) { return FindPs(hps) ? TRUE : FALSE; }

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
  Window *w = PaintableWindow(hwnd);
  if (!w) return 0;
  PresSpace *ps = hps ? FindPs(hps) : nullptr;
  if (hps && (!ps || ps->hwnd != hwnd)) {
    SetError(PMERR_INVALID_HPS);
    return 0;
  }
  if (!ps) ps = FindPs(WinGetPS(hwnd));
  if (!ps) return 0;
  // Includes what became invalid after WM_PAINT was taken, so it is painted now and not by a
  // second message.
  QRegion region = (w->paintRegion + w->invalid) & QRegion(ImageRect(w));
  w->paintRegion = QRegion();
  // Cleared before the caller draws, so an invalidation made while painting stays and leads to
  // another WM_PAINT.
  w->invalid = QRegion();
  ps->inPaint = true;
  ps->paintClip = region;
  if (prclPaint) *prclPaint = PmRectFromQt(region.boundingRect(), WindowHeight(w));
  return ps->hps;
}

BOOL WinEndPaint(HPS hps) {
  PresSpace *ps = FindPs(hps);
  if (!ps) {
    SetError(PMERR_INVALID_HPS);
    return FALSE;
  }
  // The window may be gone by now; the presentation space is still reset below.
  Window *w = FindWindow(ps->hwnd);
  if (w) {
    // The painter outlives this paint, and a clip left on it would limit later drawing.
    if (w->painter) w->painter->setClipping(false);
    ShowDrawn(w, ps->paintClip.boundingRect());
  }
  ps->inPaint = false;
  ps->paintClip = QRegion();
  return TRUE;
}

BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL) {
  Window *w = FindWindow(hwnd);
  if (!w) {
    SetError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (w->kind == Kind::Frame) {
    // A frame's contents are its client's.
    if (w->client) return WinInvalidateRect(w->client, prcl, FALSE);
    return TRUE;
  }
  // Other kinds have no invalid region here, so the rectangle is ignored and the whole widget is
  // updated.
  if (w->kind != Kind::Client) {
    if (w->widget) w->widget->update();
    return TRUE;
  }
  QRect all = ImageRect(w);
  QRect r = prcl ? QtRectFromPm(*prcl, WindowHeight(w)) & all : all;
  if (!r.isEmpty()) w->invalid += r;
  return TRUE;
}

BOOL WinValidateRect(HWND hwnd, PRECTL prcl, BOOL) {
  Window *w = PaintableWindow(hwnd);
  if (!w) return FALSE;
  if (!prcl) {
    w->invalid = QRegion();
  } else {
    w->invalid -= QtRectFromPm(*prcl, WindowHeight(w));
  }
  return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
  Window *w = FindWindow(hwnd);
  if (!w) {
    SetError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (w->kind == Kind::Frame && w->client) return WinUpdateWindow(w->client);
  if (w->kind != Kind::Client || w->invalid.isEmpty()) return TRUE;
  // Taking the region first keeps the message loop from handing out another WM_PAINT for the same
  // area.
  SetPendingPaint(w, TakeInvalid(w));
  CallProc(w, WM_PAINT, nullptr, nullptr);
  // The handler may have destroyed the window, hence the new lookup. A handler that never called
  // WinBeginPaint would otherwise leave its region for a later paint.
  if (Window *again = FindWindow(hwnd)) again->paintRegion = QRegion();
  return TRUE;
}

LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, PRECTL prclScroll, PRECTL prclClip, HRGN,
                     PRECTL prclUpdate, ULONG fl) {
  Window *w = PaintableWindow(hwnd);
  if (!w) return 0;
  int height = WindowHeight(w);
  QRect area = prclScroll ? QtRectFromPm(*prclScroll, height) & ImageRect(w) : ImageRect(w);
  if (prclClip) area &= QtRectFromPm(*prclClip, height);
  // A positive dy moves up in PM but down in Qt, so dy 10 becomes -10.
  QPoint shift(dx, -dy);
  ClosePainter(w);
  if (!area.isEmpty() && (dx || dy)) {
    qreal dpr = w->image.devicePixelRatio();
    // QImage::copy counts device pixels: at ratio 2, x 10 becomes 20.
    QRect device(qRound(area.x() * dpr), qRound(area.y() * dpr), qRound(area.width() * dpr),
                 qRound(area.height() * dpr));
    QImage moved = w->image.copy(device);
    moved.setDevicePixelRatio(dpr);
    QPainter p(&w->image);
    p.setClipRect(area);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft() + shift, moved);
  }
  // For a 100x50 area and dy 10, rows 0 to 39 are covered by moved content and rows 40 to 49, the
  // bottom strip, are uncovered.
  QRegion uncovered = QRegion(area) - QRegion(area.translated(shift) & area);
  // What was invalid moves with the image; the strip that came free is invalid too.
  QRegion inside = w->invalid & QRegion(area);
  w->invalid = (w->invalid - QRegion(area)) + (inside.translated(shift) & QRegion(area));
  if (fl & SW_INVALIDATERGN) w->invalid += uncovered;
  if (prclUpdate) *prclUpdate = PmRectFromQt(uncovered.boundingRect(), height);
  ShowDrawn(w, area);
  if (DrawLogOn()) {
    RECTL r = PmRectFromQt(area, height);
    LogDraw(3, hwnd, nullptr, std::string(), 0, 0, 0, 0, 0, r, 0, dx, dy);
  }
  return uncovered.isEmpty() ? 1 : 2;
}
