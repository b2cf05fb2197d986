// productinfo.h - the product-information dialog (dialog 300) and the program's version.
//
//   ProgramVersion    the project's version, as --version and the dialog show it
//   BuildDate         the day this program was built ("Dec 22 2026")
//   ProdInfoDlg       the dialog procedure
//   ShowProductInfo   runs the dialog
#pragma once

#include "viewer/window/modelapi.h"

// The project's version ("1.0.0").
const char *ProgramVersion(void);

// The build date in the dialog's form: month, day and year ("Dec  2 2026" as "Dec 2 2026").
const char *BuildDate(void);

// Dialog procedure: sets the version and build date and the focus on "Ok" at WM_INITDLG.
MRESULT EXPENTRY ProdInfoDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the dialog modally, owned by the frame of the client window hwnd.
void ShowProductInfo(HWND hwnd);
