// statusline.h - the status line under a viewer window's text.
//
// It names the document (its starting file), the shown node's file and name and the lines in
// view ("lines 1-40 of 312"); a command may show what it did there for a few seconds instead
// ("Printed 31 nodes to tree.prn", "Settings saved to ...").
//
//   CreateStatusLine     makes the status line of a viewer frame
//   SetStatusDocument    the starting file of the document every window shows
//   UpdateStatusLine     shows the window's node and position (unless a message is up)
//   ShowStatusMessage    shows a text for a few seconds, then the position again
//   StatusLineTimer      WM_TIMER of a window: TRUE when it was the message's timer
//   StatusLineText       the text shown now
#pragma once

#include <string>

#include "viewer/window/windata.h"

inline constexpr ULONG StatusMessageTimer = 0x5154;        // timer id of a window's message
inline constexpr ULONG StatusMessageMillis = 5000;         // how long a message stays

void CreateStatusLine(HWND hwndFrame);
void SetStatusDocument(PCSZ pStartingFile);
void UpdateStatusLine(HWND hwndClient, const WindowData *pWinData);
void ShowStatusMessage(HWND hwndClient, PCSZ pText);
BOOL StatusLineTimer(HWND hwndClient, USHORT idTimer);
std::string StatusLineText(HWND hwndClient);
