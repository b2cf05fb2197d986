// geometry.cpp - the first window opens where the last one was, clones beside their source.
#include "viewer/window/geometry.h"

#include "platform/pm/pmdesktop.h"
#include "viewer/window/fonts.h"
#include "viewer/window/globals.h"
#include "viewer/window/inimap.h"
#include "viewer/window/settings.h"

namespace {

constexpr ULONG ShowFlags = SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE;

// The kept place, when there is one of the right size.
bool LoadGeometry(RECTL *pRect) {
  HINI hini = LocateOpenIniProfile(hab, IniFileName);
  if (!hini)
    return false;
  LONG Values[4] = {};
  ULONG Len = sizeof(Values);
  ULONG Size = 0;
  const bool Ok = PrfQueryProfileSize(hini, IniAppName, IniGeometryKey, &Size) && Size == sizeof(Values) &&
                  PrfQueryProfileData(hini, IniAppName, IniGeometryKey, Values, &Len) && Len == sizeof(Values);
  PrfCloseProfile(hini);
  if (!Ok || Values[2] <= 0 || Values[3] <= 0)
    return false;
  *pRect = RECTL{Values[0], Values[1], Values[0] + Values[2], Values[1] + Values[3]};
  return true;
}

// About 84 columns of the default font (and the vertical bar) by two thirds of the screen.
void DefaultSize(LONG *pcx, LONG *pcy) {
  const FONTMETRICS *pfm = DefaultMonospacedSize();
  const LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  const LONG xChar = pfm ? pfm->lAveCharWidth : 8;
  LONG cx = xChar * DefaultColumns + TextMargin(static_cast<USHORT>(xChar)) + WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  *pcx = cx < cxScreen ? cx : cxScreen;
  *pcy = cyScreen * 2 / 3;
}

}  // namespace

void PlaceFrame(HWND hwndFrame, const WindowData *) {
  RECTL Kept = {};
  if (QVPMCount == 0 && LoadGeometry(&Kept) && QvRectFitsAScreen(&Kept)) {
    WinSetWindowPos(hwndFrame, HWND_TOP, Kept.xLeft, Kept.yBottom, Kept.xRight - Kept.xLeft,
                    Kept.yTop - Kept.yBottom, SWP_SIZE | SWP_MOVE | ShowFlags);
    return;
  }
  LONG cx = 0, cy = 0;
  DefaultSize(&cx, &cy);
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, cx, cy, SWP_SIZE | ShowFlags);
}

void PlaceClone(HWND hwndFrame, HWND hwndSourceFrame) {
  SWP Source = {};
  if (!WinQueryWindowPos(hwndSourceFrame, &Source))
    return;
  // Right and down from the source; where that leaves the screen, left and up.
  for (LONG Offset : {CloneOffset, -CloneOffset}) {
    const RECTL Wanted = {Source.x + Offset, Source.y - Offset, Source.x + Offset + Source.cx,
                          Source.y - Offset + Source.cy};
    if (QvRectFitsAScreen(&Wanted) || Offset < 0) {
      WinSetWindowPos(hwndFrame, HWND_TOP, Wanted.xLeft, Wanted.yBottom, Source.cx, Source.cy, SWP_SIZE | SWP_MOVE);
      return;
    }
  }
}

BOOL SaveWindowGeometry(HWND hwndFrame) {
  SWP Now = {};
  if (!WinQueryWindowPos(hwndFrame, &Now) || Now.cx <= 0 || Now.cy <= 0)
    return FALSE;
  HINI hini = LocateOpenIniProfile(hab, IniFileName);
  if (!hini)
    return FALSE;
  const LONG Values[4] = {Now.x, Now.y, Now.cx, Now.cy};
  const BOOL Written = PrfWriteProfileData(hini, IniAppName, IniGeometryKey, Values, sizeof(Values));
  PrfCloseProfile(hini);
  return Written;
}
