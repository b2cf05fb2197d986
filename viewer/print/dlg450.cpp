// dlg450.cpp - the print settings dialog template.
#include "platform/pm/pm.h"
#include "viewer/print/printids.h"

namespace {

// Lays out the print settings dialog as a table of controls and the template that refers to it.
// The nine radio buttons carry ids that run on without a gap from IDR_LPT1, in destination order,
// so an id less IDR_LPT1 is the destination: "Com2" is 456 - 451 = 5.
const DLGITEMDEF PrintSetItems[] = {
    {DLGC_RADIOBUTTON, IDR_LPT1, "LPT1", 8, 72, 40, 10, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_RADIOBUTTON, IDR_LPT1 + 1, "LPT2", 8, 62, 40, 10, 0, nullptr},
    {DLGC_RADIOBUTTON, IDR_LPT1 + 2, "LPT3", 8, 52, 40, 10, 0, nullptr},
    {DLGC_RADIOBUTTON, IDR_LPT1 + 3, "LPT4", 8, 42, 40, 10, 0, nullptr},
    {DLGC_RADIOBUTTON, IDR_COM1, "Com1", 56, 72, 40, 10, WS_TABSTOP, nullptr},
    {DLGC_RADIOBUTTON, IDR_COM1 + 1, "Com2", 56, 62, 40, 10, 0, nullptr},
    {DLGC_RADIOBUTTON, IDR_COM1 + 2, "Com3", 56, 52, 40, 10, 0, nullptr},
    {DLGC_RADIOBUTTON, IDR_COM1 + 3, "Com4", 56, 42, 40, 10, 0, nullptr},
    {DLGC_RADIOBUTTON, IDR_TOFILE, "To File:", 104, 72, 44, 10, WS_TABSTOP, nullptr},
    {DLGC_ENTRYFIELD, IDE_FILENAME, "", 50, 26, 96, 8, WS_TABSTOP | ES_AUTOSCROLL | ES_MARGIN, nullptr},
    {DLGC_STATIC, IDT_FILENAME, "File Name:", 8, 26, 40, 8, 0, nullptr},
    {DLGC_DEFPUSHBUTTON, DID_OK, "OK", 8, 5, 50, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 94, 5, 50, 14, WS_TABSTOP, nullptr},
};

}  // namespace

// The count is worked out from the array, so a control added to or taken from PrintSetItems needs
// no change here.
const DLGTEMPLATEDEF PrintSetTemplate = {
    IDD_PRINTSET, "Quorvane/PM: Print Settings", 0, 0, 152, 92, 0,
    PrintSetItems, sizeof(PrintSetItems) / sizeof(PrintSetItems[0])};
