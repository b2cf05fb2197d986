// printnodes.h - Print Top and Print List: the shown node, or the window's whole path, as plain
// text lines ended by CR LF to the print destination.
//
// A file destination is added to: each print follows what was printed before, as pages follow
// each other on a printer.
#pragma once

#include <string>

#include "viewer/window/windata.h"

inline constexpr ULONG PrintListTitleColumns = 80;  // width of a Print List title line

// Writes the NumLines lines of pLinePtrs, each followed by CR LF; a null line is an empty one.
// Write errors are not looked at.
void Print(PSZ *pLinePtrs, ULONG NumLines, HFILE handle);

// Appends to Out a title line of Columns characters: pTitle (null counts as "") cut to Columns
// characters, the rest filled with '-', then CR LF.
void AppendTitleLine(std::string &Out, PCSZ pTitle, ULONG Columns);

// The title part of that line for the Len bytes at pTitle: how many of its bytes it takes, and
// in *pChars how many characters they are (at most Columns; '-' fill the rest).
std::size_t TitleLinePart(const char *pTitle, std::size_t Len, ULONG Columns, ULONG *pChars);

// Prints the lines of a node. Returns 0, or the open's return code when the destination cannot
// be opened (nothing is written then).
APIRET PrintTop(PSZ *pLinePtrs, ULONG NumLines);

// Prints every node of the window's back stack from the oldest on, then the shown node, each
// under its 80-column title line. Returns as PrintTop.
APIRET PrintList(WindowData *pWinData);
