// hitbox.h - the boxes drawn over the text: the search hit's outline, and restoring a row.
#pragma once

#include "viewer/window/windata.h"

// Clears the cells of Len characters at the 1-based row Row, 0-based column Col (one cell
// more, for the box's edge) and redraws that row's text with its links and highlights.
void FixPrevHit(HWND hwnd, WindowData *pWinData, ULONG Row, ULONG Col, USHORT Len);

// Outlines Len characters at 0-based column Col of the 1-based row Row in white, with rounded
// corners (column before row, as the search code passes them).
void ShowSearchHit(HWND hwnd, WindowData *pWinData, ULONG Col, ULONG Row, USHORT Len);

// The length of a search word's box: its characters (a UTF-8 word), at most 0xFFFF.
USHORT SearchWordChars(PCSZ pWord);
