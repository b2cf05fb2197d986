// selection.h - text selected with a drag, shown inverted, and copied with Ctrl+C.
//
// A selection runs from the cell where the button went down to the cell under the pointer,
// both included, in the node's lines as shown (links without their markers, hidden parts left
// out). It belongs to the shown node: another node, or a new press, clears it.
//
//   MouseCell          the node line and column (both from 0) under a mouse position
//   SelectionPress     WM_BUTTON1DOWN: starts a selection at the cell
//   SelectionMove      WM_MOUSEMOVE: extends it while the button is held
//   SelectionRelease   WM_BUTTON1UP: ends the drag
//   ClearSelection     forgets the window's selection (a new node is shown)
//   DrawSelection      paints the selected cells in inverted colours
//   SelectionText      the selected text as UTF-8, rows joined by "\n"; "" when none
//   CopyToClipboard    Ctrl+C: the selection, or the whole node when nothing is selected
//   ForgetSelection    drops the window's record when it closes
#pragma once

#include <string>

#include "viewer/window/windata.h"

BOOL MouseCell(const WindowData *pWinData, MPARAM mp1, ULONG *pRow, ULONG *pCol);

void SelectionPress(HWND hwnd, const WindowData *pWinData, MPARAM mp1);
void SelectionMove(HWND hwnd, const WindowData *pWinData, MPARAM mp1);
void SelectionRelease(HWND hwnd);
void ClearSelection(HWND hwnd);
void DrawSelection(HWND hwnd, WindowData *pWinData);
std::string SelectionText(HWND hwnd, const WindowData *pWinData);
void CopyToClipboard(HWND hwnd, const WindowData *pWinData);
void ForgetSelection(HWND hwnd);
