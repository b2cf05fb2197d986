// dlg710.cpp - the go-to-node dialog template.
#include "platform/pm/pm.h"
#include "viewer/resources/qvres.h"

#include "viewer/features/featids.h"

namespace {

// Lays out the go-to dialog from the top down: entry field, name list, status line and buttons.
// The status text starts empty and has its own row between list and buttons.
const DLGITEMDEF GoToItems[] = {
    {DLGC_STATIC, IDT_GOTOPROMPT, "Title or name:", 8, 186, 70, 8, 0, nullptr},
    {DLGC_ENTRYFIELD, IDE_GOTOTEXT, "", 80, 185, 272, 9, WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, nullptr},
    {DLGC_LISTBOX, IDL_GOTONAMES, nullptr, 8, 40, 344, 138, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_STATIC, IDT_GOTOSTATUS, "", 8, 26, 344, 8, 0, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "~Show", 8, 5, 60, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Close", 80, 5, 60, 14, WS_TABSTOP, nullptr},
};

}  // namespace

// Field (80 + 272) and list (8 + 344) both end at x 352.
const DLGTEMPLATEDEF GoToNodeTemplate = {
    IDD_GOTONODE, "Quorvane/PM: Go to Node", 0, 0, 360, 198, 0,
    GoToItems, sizeof(GoToItems) / sizeof(GoToItems[0])};
