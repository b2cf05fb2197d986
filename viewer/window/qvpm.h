// qvpm.h - the viewer window: its procedure, the way back, its layout and its index targets.
#pragma once

#include "viewer/window/windata.h"

// The procedure of every viewer client window (class "MyClass"). Returns 0 for the messages it
// handles, the default procedure's result for the others.
MRESULT EXPENTRY WindowQVPMWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Releases the shown node (or one hold on it) and its position, and makes the top of the back
// stack the shown node; null when the stack was empty.
void PopNode(WindowData *pWinData);
// Releases the shown node (or one hold on it) and its position; the window then shows none.
void ReleaseShownNode(WindowData *pWinData);

// Selects the window's font, recomputes the rows and columns shown, and when pNodeObj is not
// null sizes the scroll bars for it and keeps the scroll position inside it.
void HasBeenResized(WindowData *pWinData, NODEOBJECT *pNodeObj, HWND hwnd);

// Adds pNewFile itself (not a copy) to the front of hIndex unless an equal target is there.
// TRUE when an equal one was found and nothing was added; FALSE when added.
USHORT AddIndex(NEWFILE *pNewFile, ULONG hIndex);

// A new NewFile with copies of the three names and the same DeleteReq; null without memory.
NEWFILE *CopyNewFile(const NEWFILE *pNewFile);

// Releases everything a closed window holds: every node (one hold each), positions, stacks,
// its table-of-contents copy and index list, and the record itself.
void ReleaseWindowData(WindowData *pWinData);
