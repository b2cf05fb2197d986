// menu.cpp - the viewer's menu bar: every item with its id, mnemonic and accelerator hint.
#include "viewer/resources/qvres.h"

#include "platform/pm/pm.h"

#include "viewer/window/menuids.h"

namespace {

// Describes the whole menu bar as one flat table. The second field of a row names the submenu it
// belongs to, 0 meaning the bar itself, and each submenu's row stands before the rows that refer
// to it; Recent is nested this way inside File. A tilde marks the mnemonic, so "1~0" answers to 0.
// The key texts are only hints: the keys themselves are bound to the same command ids in
// QvpmAccelTable, so a changed key has to be changed in both tables.
const MENUITEMDEF MenuItems[] = {
    {IDM_FILE, 0, "~File", nullptr, 0},
    {IDM_LASTUPDATE, IDM_FILE, "~Last Update", nullptr, 0},
    {IDM_EDIT, IDM_FILE, "~Edit", "Alt+E", 0},
    {IDM_EXIT, IDM_FILE, "E~xit", "Alt+X", 0},
    {IDM_CLOSEALL, IDM_FILE, "Close ~All", nullptr, 0},
    // Documents: open another, or one of the last ten.
    {IDM_OPEN, IDM_FILE, "~Open...", "Ctrl+O", 0},
    {IDM_RECENTMENU, IDM_FILE, "~Recent", nullptr, 0},
    {IDM_RECENTEMPTY, IDM_RECENTMENU, "(none)", nullptr, MIA_DISABLED},
    {IDM_RECENT1 + 0, IDM_RECENTMENU, "~1", nullptr, 0},
    {IDM_RECENT1 + 1, IDM_RECENTMENU, "~2", nullptr, 0},
    {IDM_RECENT1 + 2, IDM_RECENTMENU, "~3", nullptr, 0},
    {IDM_RECENT1 + 3, IDM_RECENTMENU, "~4", nullptr, 0},
    {IDM_RECENT1 + 4, IDM_RECENTMENU, "~5", nullptr, 0},
    {IDM_RECENT1 + 5, IDM_RECENTMENU, "~6", nullptr, 0},
    {IDM_RECENT1 + 6, IDM_RECENTMENU, "~7", nullptr, 0},
    {IDM_RECENT1 + 7, IDM_RECENTMENU, "~8", nullptr, 0},
    {IDM_RECENT1 + 8, IDM_RECENTMENU, "~9", nullptr, 0},
    {IDM_RECENT1 + 9, IDM_RECENTMENU, "1~0", nullptr, 0},
    {IDM_SETTINGS, 0, "Se~ttings", nullptr, 0},
    {IDM_FONTS, IDM_SETTINGS, "~Fonts...", nullptr, 0},
    {IDM_PRINTSET, IDM_SETTINGS, "~Print...", nullptr, 0},
    {IDM_SAVESET, IDM_SETTINGS, "~Save Settings", nullptr, 0},
    {IDM_ZOOMIN, IDM_SETTINGS, "~Larger Text", "Ctrl++", 0},
    {IDM_ZOOMOUT, IDM_SETTINGS, "S~maller Text", "Ctrl+-", 0},
    {IDM_ZOOMAUTO, IDM_SETTINGS, "~AutoSize Text", "Ctrl+0", 0},
    {IDM_REMEMBERPLACES, IDM_SETTINGS, "~Remember Places", nullptr, MIA_CHECKED},  // places
    {IDM_SECTIONS, 0, "Se~ctions", nullptr, 0},
    {IDM_LIST, IDM_SECTIONS, "~List ", nullptr, 0},
    {IDM_INDEX, IDM_SECTIONS, "~Index", nullptr, 0},
    {IDM_TOC, IDM_SECTIONS, "~Table of contents", nullptr, 0},
    {IDM_GOTONODE, IDM_SECTIONS, "~Go to node...", "Ctrl+G", 0},
    {IDM_BOOKMARKS, IDM_SECTIONS, "~Bookmarks...", nullptr, 0},  // bookmarks
    {IDM_PRINT, 0, "~Print", nullptr, 0},
    {IDM_PRINTTOP, IDM_PRINT, "Print ~Top", nullptr, 0},
    {IDM_PRINTLIST, IDM_PRINT, "Print ~List", nullptr, 0},
    {IDM_PRINTALL, IDM_PRINT, "Print ~All", nullptr, 0},
    {IDM_OPTIONS, 0, "~Options", nullptr, 0},
    {IDM_CLONE, IDM_OPTIONS, "~Clone        ", nullptr, 0},
    {IDM_FIRST, IDM_OPTIONS, "~First ", "Ctl+F", 0},
    {IDM_TOP, IDM_OPTIONS, "~Top", "Ctl+T", 0},
    {IDM_BOTTOM, IDM_OPTIONS, "~Bottom", "Ctl+B", 0},
    {IDM_PREVIOUS, IDM_OPTIONS, "~Previous", nullptr, 0},
    {IDM_FORWARD, IDM_OPTIONS, "F~orward", "Shift+Backspace", 0},
    {IDM_ADDBOOKMARK, IDM_OPTIONS, "Add ~Bookmark", "Ctrl+D", 0},  // bookmarks
    {IDM_SEARCHMENU, 0, "~Search", nullptr, 0},
    {IDM_SEARCH, IDM_SEARCHMENU, "~Search...", "Alt+S", 0},
    {IDM_NEXT, IDM_SEARCHMENU, "~Next", "Alt+N  ", 0},
    {IDM_FINDDOC, IDM_SEARCHMENU, "Search ~document...", "Ctrl+S", 0},
    {IDM_NEXTHIT, IDM_SEARCHMENU, "Next ~hit", "F3", 0},
    {IDM_PREVHIT, IDM_SEARCHMENU, "Pre~vious hit", "Shift+F3", 0},
    {IDM_HELPMENU, 0, "~Help", nullptr, 0},
    {IDM_USING, IDM_HELPMENU, "~Using", nullptr, 0},
    {IDM_PRODINFO, IDM_HELPMENU, "~Product Information", nullptr, 0},
};

}  // namespace

// The item count is taken from the array, so a new row needs no change here. The ten recent
// entries use consecutive ids, IDM_RECENT1 to IDM_RECENT1 + 9, so no other command may take an id
// in that range. Their labels here are bare digits, and the "(none)" row beside them is disabled
// from the start, while Remember Places starts out checked.
const MENUDEF QvpmMenu = {ID_QVPM, MenuItems, sizeof(MenuItems) / sizeof(MenuItems[0])};
