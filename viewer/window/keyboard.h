// keyboard.h - the keyboard and the hotspot cursor that moves from link to link.
//
// The cursor is the window's pPWN->pHS; pPWN->hHotSpotsShadow is a shadow of the node's link
// list whose current position stays on it, so the neighbouring links are one step away.
#pragma once

#include "viewer/window/windata.h"

// Handles one virtual-key press (WM_CHAR with KC_VIRTUALKEY) for the client window.
void KeyBoardProcess(HWND hwnd, MPARAM mp1, MPARAM mp2, WindowData *pWinData);

// Takes the cursor off pHSOld and draws it on pHSNew (either may be null). Does not change pHS.
void Cursor(HWND hwnd, WindowData *pWinData, const HOTSPOTSTEXT *pHSOld, const HOTSPOTSTEXT *pHSNew);

// TRUE when the link's row is shown: CurRow < Row <= CurRow + NumScreenRows.
BOOL IsOnScreen(const WindowData *pWinData, const HOTSPOTSTEXT *pHS);

// Each chooses a link, moves the shadow list onto it, stores it in pHS and returns it; null
// when there is none (see keyboard.cpp for which link each one picks).
HOTSPOTSTEXT *ScanForNextRow(WindowData *pWinData);
HOTSPOTSTEXT *ScanForPrevRow(WindowData *pWinData);
HOTSPOTSTEXT *ScanForHotSpotFromBeginning(WindowData *pWinData);
HOTSPOTSTEXT *ScanForHotSpotFromEnd(WindowData *pWinData);

// Moves the cursor onto the screen when it is not there (or clears it when no link is shown)
// and draws it. Nothing for a node without links.
void CheckCursor(HWND hwnd, WindowData *pWinData);
