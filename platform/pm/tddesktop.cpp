// tddesktop.cpp - the test driver's input and records of today's desktop: a cell's click, the
// wheel, a drag, the screen size of a run, a frame's place and the clipboard.
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/pm/pmdesktop.h"
#include "platform/pm/pmint.h"
#include "platform/pm/testdriver.h"

namespace pmtest {
namespace {

using pm::FindWindow;
using pm::Window;

// The centre of a text cell (row, col from the top left) in Qt coordinates of the client.
bool CellCentre(HWND hwndClient, LONG row, LONG col, QWidget **pWidget, QPoint *pPos) {
  Window *w = FindWindow(hwndClient);
  if (!w || !w->widget) return false;
  FONTMETRICS m = pm::CellMetricsOf(hwndClient);
  *pWidget = w->widget;
  *pPos = QPoint(w->textMargin + col * m.lAveCharWidth + m.lAveCharWidth / 2,
                 row * m.lMaxBaselineExt + m.lMaxBaselineExt / 2);
  return true;
}

void SendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &e);
}

}  // namespace

bool TdClickCell(HWND hwndClient, LONG row, LONG col, bool doubleClick) {
  QWidget *widget = nullptr;
  QPoint pos;
  if (!CellCentre(hwndClient, row, col, &widget, &pos)) return false;
  return TdClick(hwndClient, pos.x(), widget->height() - 1 - pos.y(), doubleClick, false);
}

bool TdWheelCell(HWND hwndClient, LONG row, LONG col, LONG eighths, bool shift, bool ctrl) {
  QWidget *widget = nullptr;
  QPoint pos;
  if (!CellCentre(hwndClient, row, col, &widget, &pos)) return false;
  Qt::KeyboardModifiers mods;
  if (shift) mods |= Qt::ShiftModifier;
  if (ctrl) mods |= Qt::ControlModifier;
  // Toward the reader is a negative angle, as Qt reports a wheel turned down.
  QWheelEvent e(QPointF(pos), widget->mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, -eighths), Qt::NoButton, mods,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &e);
  return true;
}

bool TdDragCells(HWND hwndClient, LONG row1, LONG col1, LONG row2, LONG col2) {
  QWidget *widget = nullptr;
  QPoint from, to;
  if (!CellCentre(hwndClient, row1, col1, &widget, &from) || !CellCentre(hwndClient, row2, col2, &widget, &to))
    return false;
  SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  constexpr int kSteps = 4;  // a few moves between, as a hand makes them
  for (int i = 1; i <= kSteps; ++i)
    SendMouse(widget, QEvent::MouseMove, from + (to - from) * i / kSteps, Qt::NoButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  return true;
}

void TdSetScreenSize(LONG cx, LONG cy) { pm::SetScreenSize(static_cast<int>(cx), static_cast<int>(cy)); }

std::string TdGeometryLine(HWND hwndFrame) {
  SWP swp = {};
  if (!WinQueryWindowPos(hwndFrame, &swp)) return std::string();
  return "geometry " + std::to_string(swp.x) + " " + std::to_string(swp.y) + " " + std::to_string(swp.cx) + " " +
         std::to_string(swp.cy);
}

}  // namespace pmtest
