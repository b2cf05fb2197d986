// dlg200.cpp - the search word dialog template.
#include "platform/pm/pm.h"
#include "viewer/resources/qvres.h"

#include "viewer/features/featids.h"

namespace {

// Lays out the search word dialog: prompt and entry field share a row at y 26, with the buttons
// below at y 5, since y counts from the bottom.
const DLGITEMDEF SearchItems[] = {
    {DLGC_STATIC, IDT_SEARCHPROMPT, "Enter Search Word:", 6, 26, 80, 8, 0, nullptr},
    {DLGC_ENTRYFIELD, IDE_SEARCHWORD, "", 90, 26, 148, 9, WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 40, 5, 50, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 150, 5, 50, 14, WS_TABSTOP, nullptr},
};

}  // namespace

// The field ends at 90 + 148 = 238, inside the width of 245.
const DLGTEMPLATEDEF SearchTemplate = {
    IDD_SEARCH, "Quorvane/PM: Search", 0, 0, 245, 42, 0,
    SearchItems, sizeof(SearchItems) / sizeof(SearchItems[0])};
