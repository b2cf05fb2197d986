// globals.cpp - storage of the viewer's process-wide state.
#include "viewer/window/globals.h"

HAB hab = 0;
HMQ hmq = 0;
char Editor[50] = "";
char QVPMLocation[256] = "";
INIStruct INIMap = {};
LONG QVPMCount = 0;
HWND hSelectFontDlg = 0;
USHORT PrintAll = FALSE;
PrintSettingsMap PSM = {};
