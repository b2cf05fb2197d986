// qvres.h - the viewer's resources: menu bar, accelerators, icon and its own dialog templates.
#pragma once

#include "platform/pm/pmres.h"

extern const MENUDEF QvpmMenu;               // menu bar of every viewer frame (id 1)
extern const ACCELTABLEDEF QvpmAccelTable;   // accelerators of every viewer frame (id 1)
extern const ICONDEF QvpmIcon;               // icon of every viewer frame (id 1)
extern const DLGTEMPLATEDEF ProdInfoTemplate; // dialog 300: product information

// Registers the tables above with the window system; TRUE when all were taken.
BOOL RegisterViewerResources(void);
