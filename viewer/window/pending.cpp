// pending.cpp - commands whose modules are not yet in the tree: each does nothing.
//
// A module that carries out one of these defines it and deletes it here.
#include "viewer/window/commands.h"

void SearchCommand(HWND, WindowData *) {}
void NextCommand(HWND, WindowData *) {}
void ListCommand(HWND, WindowData *) {}
void IndexCommand(HWND, WindowData *) {}
BOOL FontsCommand(HWND, WindowData *) { return FALSE; }
void PrintSettingsCommand(HWND, WindowData *) {}
void PrintTopCommand(HWND, WindowData *) {}
void PrintListCommand(HWND, WindowData *) {}
void PrintAllCommand(HWND, WindowData *) {}
void CloneWindow(WindowData *) {}
void QVEdit(PSZ, PSZ, PSZ) {}
void PmShellFunc(PSZ) {}
void ShellOut(PSZ) {}
void SetPrintDestStr(BYTE, PCSZ) {}
