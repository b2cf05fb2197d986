// dlg700.cpp - the whole-document search dialog template.
#include "platform/pm/pm.h"
#include "viewer/resources/qvres.h"

#include "viewer/features/featids.h"

namespace {

// The hit list follows the field in the tab order: Tab, then the start of a row's file name,
// picks a hit. The dialog is narrower than a window of the default size, so that it opens
// over the window instead of sticking out of it.
const DLGITEMDEF FindDocItems[] = {
    {DLGC_STATIC, IDT_FINDPROMPT, "Search the whole document for:", 8, 206, 140, 8, 0, nullptr},
    {DLGC_ENTRYFIELD, IDE_FINDTEXT, "", 150, 205, 242, 9, WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, nullptr},
    {DLGC_LISTBOX, IDL_HITS, nullptr, 8, 40, 384, 144, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_CHECKBOX, IDC_MATCHCASE, "Match ~case", 150, 190, 90, 10, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_CHECKBOX, IDC_REGEX, "~Regular expression", 250, 190, 120, 10, WS_TABSTOP, nullptr},
    {DLGC_STATIC, IDT_FINDSTATUS, "", 8, 26, 384, 8, 0, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "~Show", 8, 5, 60, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Close", 80, 5, 60, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, IDB_FINDSTOP, "S~top", 152, 5, 60, 14, WS_TABSTOP, nullptr},
};

}  // namespace

const DLGTEMPLATEDEF FindDocTemplate = {
    IDD_FINDDOC, "Quorvane/PM: Search Document", 0, 0, 400, 218, 0,
    FindDocItems, sizeof(FindDocItems) / sizeof(FindDocItems[0])};
