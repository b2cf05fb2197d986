// sections.h - the node list and index dialogs of the Sections menu.
//
// Both only post to the viewer window; the window does the work once the dialog has closed.
#pragma once

#include "viewer/window/windata.h"

// Procedure of dialog 350 over IndexParm's node stack (titles, most recent first). "Return to"
// posts one go-back (WM_BUTTON2DBLCLK) per step to the selected node and ends with 370; "Copy
// forward" posts UM_NEWNODE with a further hold on the selected node (not the first) and ends
// with 380; Cancel ends with 2.
MRESULT EXPENTRY ListBoxDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// Procedure of dialog 400 over IndexParm's index list (node names). OK posts UM_FILE with the
// selected record (the first when none is selected; nothing for an empty list), which stays
// in the list, and ends with 1; Cancel ends with 2.
MRESULT EXPENTRY IndexListDlg(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
