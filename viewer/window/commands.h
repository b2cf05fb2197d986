// commands.h - the window commands carried out by the feature and printing modules.
//
// The window procedure calls these for its menu commands and node messages; each returns
// when its work (and any dialog it runs) is done. They are defined by the modules of
// viewer/features/ (search, lists, clone, programs and the editor, fonts) and viewer/print/.
#pragma once

#include "viewer/window/windata.h"

// Search... (20061): asks for a word and shows its first hit in the node.
void SearchCommand(HWND hwnd, WindowData *pWinData);
// Next (20062): the next hit of the window's word.
void NextCommand(HWND hwnd, WindowData *pWinData);
// List (20021): the node-list dialog over the window's back stack.
void ListCommand(HWND hwnd, WindowData *pWinData);
// Index (20022): the index dialog over the window's index targets.
void IndexCommand(HWND hwnd, WindowData *pWinData);
// Fonts... (20031): the font selection dialog; TRUE when it ended with OK.
BOOL FontsCommand(HWND hwnd, WindowData *pWinData);
// Print... (20032): the print settings dialog over PSM.
void PrintSettingsCommand(HWND hwnd, WindowData *pWinData);
// Print Top (20041), Print List (20042), Print All (20044).
void PrintTopCommand(HWND hwnd, WindowData *pWinData);
void PrintListCommand(HWND hwnd, WindowData *pWinData);
void PrintAllCommand(HWND hwnd, WindowData *pWinData);
// Clone (20051): a further window on the shown node.
void CloneWindow(WindowData *pWinData);
// Edit (20012): opens the node's source in the editor, with /e at its start line; the caller
// has checked the levels. TRUE when the editor was started.
BOOL QVEdit(PSZ File, PSZ Dir, PSZ NodeName);
// The Edit command on the window's node: the editor, when editing is on and the node's edit
// level allows it. TRUE when the editor was started.
BOOL EditNode(WindowData *pWinData);
// Starts a program line of a node (";pmshell()") without waiting. Does not free pLine. TRUE
// when a program was started.
BOOL PmShellFunc(PSZ pLine);
// Runs a command line of a node (";shell()") and waits for it. Does not free the line.
void ShellOut(PSZ ptr2shellstr);
// Sets the printer or file the print commands write to.
void SetPrintDestStr(BYTE Dest, PCSZ pFileName);
