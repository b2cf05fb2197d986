// globals.cpp - storage of the viewer's process-wide state.
#include "viewer/window/globals.h"

HAB hab = 0;
HMQ hmq = 0;
char Editor[EditorSize] = "";
char QVPMLocation[PATH_MAX] = "";
INIStruct INIMap = {};
LONG QVPMCount = 0;
HWND hSelectFontDlg = 0;
USHORT PrintAll = FALSE;
PrintSettingsMap PSM = {};
