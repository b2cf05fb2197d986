// globals.h - the viewer's process-wide state: one copy shared by every viewer window.
#pragma once

#include <climits>

#include "viewer/window/inimap.h"
#include "viewer/window/modelapi.h"

inline constexpr unsigned EditorSize = PATH_MAX;  // the editor's command: a path and its options

extern HAB hab;                 // the process's connection to the window system
extern HMQ hmq;                 // the process's one message queue
extern char Editor[EditorSize]; // editor program for the Edit command; empty when editing is off
extern char QVPMLocation[PATH_MAX];  // the program's directory, ending in a separator
extern INIStruct INIMap;        // the settings record as loaded, and as saved
extern LONG QVPMCount;          // open viewer windows
extern HWND hSelectFontDlg;     // client window whose font dialog is open; 0 when none
extern USHORT PrintAll;         // TRUE while a Print All dialog is open in any window
extern PrintSettingsMap PSM;    // the print settings in force

inline constexpr const char *ViewerClass = "MyClass";  // class of every viewer client window
