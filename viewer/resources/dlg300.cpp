// dlg300.cpp - the product-information dialog template.
#include "platform/pm/pm.h"
#include "viewer/resources/qvres.h"

#include "viewer/window/menuids.h"

namespace {

// Stacks three text lines over one Ok button; only the product name sets a font of its own, and
// the release date line starts empty.
const DLGITEMDEF ProdInfoItems[] = {
    {DLGC_STATIC, IDT_PRODNAME, "Quorvane/PM", 8, 56, 311, 20, 0, "20.Times New Roman Italic"},
    {DLGC_STATIC, IDT_VERSION, "Version 1.0", 8, 42, 311, 10, 0, nullptr},
    {DLGC_STATIC, IDT_RELDATE, "", 8, 30, 311, 10, 0, nullptr},
    {DLGC_DEFPUSHBUTTON, IDB_PRODOK, "Ok", 138, 6, 50, 14, WS_TABSTOP | WS_GROUP, nullptr},
};

}  // namespace

// Text lines end at 8 + 311 = 319, leaving 8 on both sides.
const DLGTEMPLATEDEF ProdInfoTemplate = {
    IDD_PRODINFO, "Quorvane/PM: Product Information", 0, 0, 327, 84, 0,
    ProdInfoItems, sizeof(ProdInfoItems) / sizeof(ProdInfoItems[0])};
