// dlg500.cpp - the Print All progress dialog template: the count and Cancel, no OK. The
// frame is wide enough for its label at today's dialog fonts, with room for a 7-digit count.
#include "platform/pm/pm.h"
#include "viewer/print/printids.h"

namespace {

const DLGITEMDEF PrintAllItems[] = {
    {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 51, 5, 50, 14, WS_TABSTOP | WS_GROUP, nullptr},
    {DLGC_ENTRYFIELD, IDE_PRINTCOUNT, "", 112, 28, 34, 8, ES_MARGIN, nullptr},
    {DLGC_STATIC, IDT_PRINTCOUNT, "Number of Nodes Processed:", 6, 28, 104, 8, 0, nullptr},
};

}  // namespace

const DLGTEMPLATEDEF PrintAllTemplate = {
    IDD_PRINTALL, "Quorvane/PM: Printing Tree", 0, 0, 152, 44, 0,
    PrintAllItems, sizeof(PrintAllItems) / sizeof(PrintAllItems[0])};
