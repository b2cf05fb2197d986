// dlg720.cpp - the bookmarks dialog template.
#include "platform/pm/pm.h"
#include "viewer/resources/qvres.h"

#include "viewer/features/featids.h"

namespace {

// Lays out the bookmark list over a name field and four buttons. The order of the rows is also the
// tab order: list, field, then Show, Rename, Remove and Close, so moving a row changes how the
// keyboard steps through the dialog.
const DLGITEMDEF BookmarkItems[] = {
    {DLGC_LISTBOX, IDL_BOOKMARKS, nullptr, 8, 44, 305, 70, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_STATIC, IDT_BOOKMARKNAME, "New name:", 8, 28, 50, 8, SS_TEXT, nullptr},
    {DLGC_ENTRYFIELD, IDE_BOOKMARKNAME, "", 62, 29, 249, 8, WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "Show", 8, 6, 60, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, IDB_BOOKMARKRENAME, "Rename", 90, 6, 60, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, IDB_BOOKMARKREMOVE, "Remove", 172, 6, 60, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Close", 253, 6, 60, 14, WS_TABSTOP, nullptr},
};

}  // namespace

// The last button ends at 253 + 60 = 313, as the list does.
const DLGTEMPLATEDEF BookmarksTemplate = {
    IDD_BOOKMARKS, "Quorvane/PM: Bookmarks", 0, 0, 321, 120, 0,
    BookmarkItems, sizeof(BookmarkItems) / sizeof(BookmarkItems[0])};
