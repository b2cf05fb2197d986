// zoom.h - a larger or smaller size of the window's font family, or AutoSize again.
//
//   ZoomFont   steps the window's size within its family (AutoSize counts as System
//              Monospaced at the size in force), or returns it to AutoSize
#pragma once

#include "viewer/window/windata.h"

enum ZoomStep { ZoomLarger, ZoomSmaller, ZoomAuto };

void ZoomFont(HWND hwnd, WindowData *pWinData, ZoomStep Step);
