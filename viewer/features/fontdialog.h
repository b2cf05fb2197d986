// fontdialog.h - the Font Selection dialog: a family (or AutoSize) and a size for one window.
//
// Only one such dialog is open at a time in the whole process (hSelectFontDlg, set by the
// window while it runs). FontsCommand is declared with the window commands.
#pragma once

#include <string>

#include "viewer/window/windata.h"

// Procedure of dialog 600; its creation parameter is the window's WindowData. Ok and Apply set
// the window's Font and pfm from the choice (AutoSize: the first System Monospaced size);
// Apply also sends UM_SETFONT to the window and leaves the dialog open. Ends with 1 (Ok) or
// 2 (Cancel, which keeps a font already applied).
MRESULT EXPENTRY FontSelectDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// A size as a reader knows it, points with the cell in pels beside: "11.3 pt  (18x9)".
std::string SizeName(const FONTMETRICS &fm);

// Fills list box 610 of hwndDlg with the NumOfElem sizes of the family table pfm, named by
// SizeName, in table order and selects the first; empties it for a null table.
void FillSizeList(HWND hwndDlg, const FONTMETRICS *pfm, USHORT NumOfElem);
