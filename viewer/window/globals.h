// globals.h - the viewer's process-wide state: one copy shared by every viewer window.
#pragma once

#include "viewer/window/inimap.h"
#include "viewer/window/modelapi.h"

extern HAB hab;                 // the process's connection to the window system
extern HMQ hmq;                 // the process's one message queue
extern char Editor[50];         // editor program for the Edit command; empty when editing is off
extern char QVPMLocation[256];  // the program's directory, ending in a separator
extern INIStruct INIMap;        // the settings record as loaded, and as saved
extern LONG QVPMCount;          // open viewer windows
extern HWND hSelectFontDlg;     // client window whose font dialog is open; 0 when none
extern USHORT PrintAll;         // TRUE while a Print All dialog is open in any window
extern PrintSettingsMap PSM;    // the print settings in force

inline constexpr const char *ViewerClass = "MyClass";  // class of every viewer client window
