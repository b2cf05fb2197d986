// search.h - searching the shown node for a word: the dialog, the search and its commands.
//
// The word and its remembered hit live in the window's PositionWithinNode, so each node visit
// has its own. Hits and columns count characters; the search runs forward from the shown page
// or from just after the remembered hit, and never wraps to the top of the node.
#pragma once

#include "viewer/window/windata.h"

inline constexpr ULONG SearchWordBuffer = 100;  // bytes the dialog reads: at most 99 and a NUL
inline constexpr ULONG NotFoundBuffer = 100;    // bytes of the "not found" message with its NUL

// Procedure of dialog 200. Its creation parameter is the address of the word it edits (a
// SearchWord field or a copy of it): OK stores a malloc'ed copy of the typed word there (null
// for an empty entry, the old word freed) and ends with 1; Cancel ends with 2 and leaves the
// word alone.
MRESULT EXPENTRY SearchDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// Finds the next hit of the window's word, remembers it, and either moves the box on the shown
// page or scrolls the hit's line to the top. 1 when a hit was found; 0 when there is none or no
// word is set (the remembered hit and the page are then unchanged).
USHORT Search(HWND hwnd, WindowData *pWinData);

// The message shown when pWord is not found: "Search Argument Not Found\n" and the word, cut
// on a character boundary to fit NotFoundBuffer bytes, into pBuf (NotFoundBuffer bytes).
void NotFoundMessage(PCSZ pWord, char *pBuf);
