// geometry.h - where a viewer frame opens, and the place of the last one kept for the next run.
//
// The place is kept in a settings entry of its own ("Quorvane" / "QuorvaneGeometry": x, y, cx,
// cy of the frame, four little-endian 32-bit values, screen pels from the bottom left), beside
// the 364-byte record, whose layout never changes.
//
//   PlaceFrame          shows a new frame: the first one at the kept place when it fits a
//                       screen, else about 84 columns of the default font by two thirds of the
//                       screen's height, where the window manager puts it
//   PlaceClone          puts a clone's frame offset from its source's
//   SaveWindowGeometry  keeps a frame's place (the last window closes, Save Settings)
#pragma once

#include "viewer/window/windata.h"

inline constexpr const char *IniGeometryKey = "QuorvaneGeometry";
inline constexpr LONG DefaultColumns = 84;   // columns of the default font in a new window
inline constexpr LONG CloneOffset = 32;      // pels right and down from the source frame

void PlaceFrame(HWND hwndFrame, const WindowData *pWinData);
void PlaceClone(HWND hwndFrame, HWND hwndSourceFrame);
BOOL SaveWindowGeometry(HWND hwndFrame);
