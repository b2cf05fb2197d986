// settings.h - loading and saving the settings record in "QUORVANE.INI".
#pragma once

#include "platform/prf/prf.h"
#include "viewer/window/windata.h"

// Finds pIniFileName (DPATH, else the user's configuration directory) and opens it. Returns
// the profile handle, or 0 when it cannot be opened (the reason stays in PrfQueryLastError).
// The full path goes to pFound (cbFound bytes) when pFound is not null.
HINI LocateOpenIniProfile(HAB hab, PCSZ pIniFileName, PSZ pFound = nullptr, ULONG cbFound = 0);

// Loads INIMap at start-up: the stored record, or the default record written when there is
// none of the right size. An open failure is shown and leaves INIMap all zero. Returns 0.
USHORT GetIniProfile(HAB hab);

// The text of the open-error box for error code usCode.
void IniOpenErrorText(ULONG usCode, char *pText, size_t cbText);

// Stores the window's font and the print settings in INIMap and writes the record. Returns
// TRUE; FALSE after showing, in the window's error box, which file could not be kept and why,
// or that the print file's name is too long for the record (nothing is then written).
BOOL SaveIniProfile(HAB hab, const WindowData *pWinData, HWND hwndClient);
