// printsettings.h - the print settings dialog: the destination and the output file's name.
#pragma once

#include "viewer/window/inimap.h"
#include "viewer/window/windata.h"

// Procedure of dialog 450. Its creation parameter is the PrintSettingsMap it edits (PSM):
// a click on a destination changes the record at once; OK takes the file name from the field
// and sets PrintTo (result 1); Cancel puts back the record as it was when the dialog opened
// (result 2). The field shows the stored file name whatever destination is chosen.
MRESULT EXPENTRY PrintDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
