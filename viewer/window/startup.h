// startup.h - the life of the qvpm process: start-up, the first window, the message loop.
#pragma once

#include <cstddef>

#include "viewer/window/windata.h"

inline constexpr const char *LocateProgramMsg = "Error in locating the program using your PATH statement";
inline constexpr const char *GuideFileName = "guide.txt";  // the bundled guide, found on the search path

// Reads the options from argument 2 on, the editor setting, finds the program's directory and
// loads the search path file from it.
void Initial(int argc, char **pArgv);

// The three steps of Initial: options from argument 2 on (into GlobalParms, pQVPathFile); the
// editor (the default, or QVE when defined, only when editing is allowed); QVPMLocation from
// argument 0 (PATH and /proc/self/exe when it holds no separator).
void ReadOptions(int argc, char **pArgv);
void ChooseEditor(void);
void FindProgramDirectory(PCSZ pArgv0);

// Makes one viewer window: a frame with title bar, menu, sizing border, both scroll bars,
// accelerators and icon of resource ResId, and its client of class pWindowClass, which gets
// pWinData at WM_CREATE. Returns the frame (0 on failure); the client goes to *phwdClient.
HWND CreateWindow(HAB hab, HWND hWndParent, PCSZ pWindowClass, PCSZ pTitle, HWND *phwdClient,
                  ULONG ResId, WindowData *pWinData);

// A new WindowData with its two empty stacks; null without memory.
WindowData *NewWindowData(void);

// The document to open: argument 1, or the bundled guide found along the search path (a new
// string in pBuf). Null when there is none.
PCSZ StartDocument(int argc, char **pArgv, char *pBuf, size_t cbBuf);

// The whole program; returns the process's exit code: 0, or 1 when the document gives no
// first node (after its message). --help, -h and --version print and return 0.
int QvpmMain(int argc, char **pArgv);
