// dlg350.cpp - the node list dialog template.
#include "platform/pm/pm.h"
#include "viewer/resources/qvres.h"

#include "viewer/features/featids.h"

namespace {

// Lays out the node list above a row of three buttons; the two actions have ids of their own, so
// neither arrives as DID_OK.
const DLGITEMDEF NodeListItems[] = {
    {DLGC_LISTBOX, IDL_NODES, nullptr, 8, 26, 305, 56, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_DEFPUSHBUTTON, IDB_RETURNTO, "Return to", 8, 6, 60, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 130, 6, 60, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, IDB_COPYFORWARD, "Copy forward", 243, 6, 70, 14, WS_TABSTOP, nullptr},
};

}  // namespace

// List and last button both end at x 313 (8 + 305, 243 + 70).
const DLGTEMPLATEDEF NodeListTemplate = {
    IDD_NODELIST, "Quorvane/PM: List of Nodes", 0, 0, 321, 87, 0,
    NodeListItems, sizeof(NodeListItems) / sizeof(NodeListItems[0])};
