// wheel.h - the mouse wheel over a viewer window: lines, columns with Shift, the font with Ctrl.
//
//   MouseWheel   handles WM_MOUSEWHEEL
//   ScrollLines  moves the text by a number of lines (or columns), the scroll bar in step
#pragma once

#include "viewer/window/windata.h"

void MouseWheel(HWND hwnd, WindowData *pWinData, MPARAM mp2);

// Moves the window's first line (Vertical) or column by Delta, kept inside the node, sets the
// bar's slider and repaints; the cursor stays on screen.
void ScrollLines(HWND hwnd, WindowData *pWinData, LONG Delta, bool Vertical);
