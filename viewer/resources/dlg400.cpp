// dlg400.cpp - the index list dialog template.
#include "platform/pm/pm.h"
#include "viewer/resources/qvres.h"

#include "viewer/features/featids.h"

namespace {

// Lays out the index list between its heading and the buttons; the heading stands last in the
// array, yet shows on top because y counts upwards.
const DLGITEMDEF IndexListItems[] = {
    {DLGC_LISTBOX, IDL_INDEXES, nullptr, 8, 24, 340, 36, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 8, 5, 50, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 70, 5, 50, 14, WS_TABSTOP, nullptr},
    {DLGC_STATIC, IDT_INDEXPROMPT, "List of Available Indexes:", 8, 63, 200, 8, 0, nullptr},
};

}  // namespace

// The list's top is 24 + 36 = 60, just under the heading at 63.
const DLGTEMPLATEDEF IndexListTemplate = {
    IDD_INDEXLIST, "Quorvane/PM: Indexes", 0, 0, 356, 75, 0,
    IndexListItems, sizeof(IndexListItems) / sizeof(IndexListItems[0])};
