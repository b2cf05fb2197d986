// pending.cpp - commands whose modules are not yet in the tree: each does nothing.
//
// A module that carries out one of these defines it and deletes it here.
#include "viewer/window/commands.h"

void PrintSettingsCommand(HWND, WindowData *) {}
void PrintTopCommand(HWND, WindowData *) {}
void PrintListCommand(HWND, WindowData *) {}
void PrintAllCommand(HWND, WindowData *) {}
void SetPrintDestStr(BYTE, PCSZ) {}
