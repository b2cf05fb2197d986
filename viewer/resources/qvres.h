// qvres.h - the viewer's resources: menu bar, accelerators, icon and its own dialog templates.
#pragma once

#include "platform/pm/pmres.h"

extern const MENUDEF QvpmMenu;               // menu bar of every viewer frame (id 1)
extern const ACCELTABLEDEF QvpmAccelTable;   // accelerators of every viewer frame (id 1)
extern const ICONDEF QvpmIcon;               // icon of every viewer frame (id 1)
extern const DLGTEMPLATEDEF ProdInfoTemplate; // dialog 300: product information
extern const DLGTEMPLATEDEF SearchTemplate;   // dialog 200: search word
extern const DLGTEMPLATEDEF NodeListTemplate; // dialog 350: list of nodes
extern const DLGTEMPLATEDEF BookmarksTemplate; // dialog 720: the document's bookmarks
extern const DLGTEMPLATEDEF IndexListTemplate; // dialog 400: indexes
extern const DLGTEMPLATEDEF FontSelectTemplate; // dialog 600: font selection
extern const DLGTEMPLATEDEF FindDocTemplate;  // dialog 700: search the whole document
extern const DLGTEMPLATEDEF GoToNodeTemplate; // dialog 710: go to a node by name

// Registers the tables above with the window system; TRUE when all were taken.
BOOL RegisterViewerResources(void);
