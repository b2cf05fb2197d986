// nodemessages.h - arrival of nodes and of the work a node's tags ask for, and action strings.
#pragma once

#include "viewer/window/windata.h"

// Handles UM_ACTION, UM_FILE, UM_PMSHELL, UM_RETURN, UM_SHELL, UM_NEWNODE and UM_FOLLOWLINK for
// the client window hwnd. Frees the strings the message owns (not UM_FOLLOWLINK's). Returns 0.
MRESULT QvWinMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, WindowData *pWinData);

// Reads a list of two-letter codes separated by commas and posts to hwndClient the message of
// each known code. Unknown codes are ignored. Neither keeps nor frees pActionStr.
void Action(PCSZ pActionStr, HWND hwndClient);

// Takes every message still queued for hwnd and frees what the node messages carry (a window
// that goes before it handles them: the first node of a run that yields no node).
void DropNodeMessages(HWND hwnd);

// Enables (TRUE) or disables the menu item usId of the frame of hwndClient, searching submenus.
void EnableMenuItem(HWND hwndClient, USHORT usId, BOOL fEnable);
