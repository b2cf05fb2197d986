// dlg600.cpp - the font selection dialog template: four radio buttons in one group, the sizes.
#include "platform/pm/pm.h"
#include "viewer/resources/qvres.h"

#include "viewer/features/featids.h"

namespace {

const DLGITEMDEF FontSelectItems[] = {
    // The size list shows about eight sizes at once; the families line up with its top.
    {DLGC_RADIOBUTTON, IDR_AUTOSIZE, "AutoSize", 8, 91, 100, 10, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_RADIOBUTTON, IDR_MONOSPACED, "System Monospaced", 8, 80, 100, 10, WS_TABSTOP, nullptr},
    {DLGC_RADIOBUTTON, IDR_SYSTEMVIO, "System Vio", 8, 69, 100, 10, WS_TABSTOP, nullptr},
    {DLGC_RADIOBUTTON, IDR_COURIER, "Courier", 8, 58, 100, 10, WS_TABSTOP, nullptr},
    {DLGC_LISTBOX, IDL_SIZES, nullptr, 120, 21, 90, 80, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_STATIC, IDT_SIZES, "Available Sizes", 120, 104, 90, 8, 0, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 8, 4, 56, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 81, 4, 56, 14, WS_TABSTOP, nullptr},
    {DLGC_PUSHBUTTON, IDB_APPLY, "Apply", 154, 4, 56, 14, WS_TABSTOP, nullptr},
};

}  // namespace

const DLGTEMPLATEDEF FontSelectTemplate = {
    IDD_FONTSELECT, "Font Selection", 0, 0, 219, 118, 0,
    FontSelectItems, sizeof(FontSelectItems) / sizeof(FontSelectItems[0])};
