// productinfo.h - the product-information dialog (dialog 300).
#pragma once

#include "viewer/window/modelapi.h"

inline constexpr const char *ReleaseDate = "Jan 19 1994";  // shown in the dialog

// Dialog procedure: sets the release date and the focus on "Ok" at WM_INITDLG.
MRESULT EXPENTRY ProdInfoDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the dialog modally, owned by the frame of the client window hwnd.
void ShowProductInfo(HWND hwnd);
