// paint.h - drawing a node's text, links and highlights on the window's character grid.
#pragma once

#include "viewer/window/windata.h"

// Draws the rows of pNodeObj that the rectangle rc (window coordinates) touches: background,
// plain text, links, highlights, in the node's colours. Keeps no state; leaves the colours it
// set last in hps. Moves the current positions of the node's own link and highlight lists.
void DisplayText(HPS hps, HWND hwnd, RECTL rc, WindowData *pWinData, NODEOBJECT *pNodeObj);

// Draws the characters of pText from character CharFrom on, at most CharCount of them
// (to the end when CharCount is 0xFFFFFFFF), with their first cell at (x, y) (y is the baseline).
void DrawChars(HPS hps, LONG x, LONG y, PCSZ pText, ULONG CharFrom, ULONG CharCount);

// Baseline of the 1-based row Row and left edge of the 0-based column Col in a client window
// whose top is yTop and left edge xLeft, for the window's cell size, its text margin and its
// scroll position.
LONG RowBaseline(const WindowData *pWinData, LONG yTop, ULONG Row);
LONG ColumnLeft(const WindowData *pWinData, LONG xLeft, ULONG Col);

// The part of Len cells from column Col that lies right of the window's first shown column:
// its first column to *pFrom and its cells to *pLen. FALSE when none of it does. Drawing starts
// there, so that nothing scrolled off to the left shows in the text margin.
BOOL ShownPart(const WindowData *pWinData, ULONG Col, ULONG Len, ULONG *pFrom, ULONG *pLen);
