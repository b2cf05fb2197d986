// menuids.h - the viewer's menu and command identifiers, and its resource identifiers.
#pragma once

#include "platform/os/ostypes.h"

inline constexpr ULONG ID_QVPM = 1;         // menu, accelerator table and icon of a viewer frame
inline constexpr ULONG IDD_PRODINFO = 300;  // the product-information dialog

inline constexpr USHORT IDM_FILE = 20010;          // File submenu
inline constexpr USHORT IDM_LASTUPDATE = 20011;    // Last Update
inline constexpr USHORT IDM_EDIT = 20012;          // Edit
inline constexpr USHORT IDM_EXIT = 20014;          // Exit
inline constexpr USHORT IDM_CLOSEALL = 20015;      // Close All
inline constexpr USHORT IDM_SECTIONS = 20020;      // Sections submenu
inline constexpr USHORT IDM_LIST = 20021;          // List
inline constexpr USHORT IDM_INDEX = 20022;         // Index
inline constexpr USHORT IDM_TOC = 20023;           // Table of contents
inline constexpr USHORT IDM_SETTINGS = 20030;      // Settings submenu
inline constexpr USHORT IDM_FONTS = 20031;         // Fonts...
inline constexpr USHORT IDM_PRINTSET = 20032;      // Print... (print settings)
inline constexpr USHORT IDM_SAVESET = 20033;       // Save Settings
inline constexpr USHORT IDM_PRINT = 20040;         // Print submenu
inline constexpr USHORT IDM_PRINTTOP = 20041;      // Print Top
inline constexpr USHORT IDM_PRINTLIST = 20042;     // Print List
inline constexpr USHORT IDM_PRINTALL = 20044;      // Print All
inline constexpr USHORT IDM_OPTIONS = 20050;       // Options submenu
inline constexpr USHORT IDM_CLONE = 20051;         // Clone
inline constexpr USHORT IDM_FIRST = 20052;         // First
inline constexpr USHORT IDM_BOTTOM = 20053;        // Bottom
inline constexpr USHORT IDM_TOP = 20054;           // Top
inline constexpr USHORT IDM_PREVIOUS = 20055;      // Previous
inline constexpr USHORT IDM_SEARCHMENU = 20060;    // Search submenu
inline constexpr USHORT IDM_SEARCH = 20061;        // Search...
inline constexpr USHORT IDM_NEXT = 20062;          // Next
inline constexpr USHORT IDM_HELPMENU = 20070;      // Help submenu
inline constexpr USHORT IDM_USING = 20071;         // Using (help)
inline constexpr USHORT IDM_PRODINFO = 20072;      // Product Information

// Finding: the whole-document search, going to a node by name, and the way forward.
inline constexpr USHORT IDM_FINDDOC = 20100;       // Search menu: Search document... (Ctrl+S)
inline constexpr USHORT IDM_GOTONODE = 20101;      // Sections menu: Go to node... (Ctrl+G)
inline constexpr USHORT IDM_FORWARD = 20102;       // Options menu: Forward (Shift+Backspace)
inline constexpr USHORT IDM_NEXTHIT = 20103;       // Search menu: Next hit (F3)
inline constexpr USHORT IDM_PREVHIT = 20104;       // Search menu: Previous hit (Shift+F3)
// Documents, places and bookmarks.
inline constexpr USHORT IDM_OPEN = 20120;            // File > Open...
inline constexpr USHORT IDM_ADDBOOKMARK = 20121;     // Options > Add Bookmark
inline constexpr USHORT IDM_BOOKMARKS = 20122;       // Sections > Bookmarks
inline constexpr USHORT IDM_REMEMBERPLACES = 20123;  // Settings > Remember Places (checked: on)
inline constexpr USHORT IDM_RECENTEMPTY = 20128;     // File > Recent: "(none)" while the list is empty
inline constexpr USHORT IDM_RECENTMENU = 20129;      // File > Recent submenu
inline constexpr USHORT IDM_RECENT1 = 20130;         // File > Recent: the ten documents, 20130-20139

// Zoom: the window's font a size larger or smaller in its family, or AutoSize again (Settings).
inline constexpr USHORT IDM_ZOOMIN = 20110;        // Larger Text
inline constexpr USHORT IDM_ZOOMOUT = 20111;       // Smaller Text
inline constexpr USHORT IDM_ZOOMAUTO = 20112;      // AutoSize Text

// Controls of the product-information dialog.
inline constexpr USHORT IDT_PRODNAME = 102;   // "Quorvane/PM"
inline constexpr USHORT IDT_VERSION = 103;    // "Version 1.0"
inline constexpr USHORT IDT_RELDATE = 305;    // the release date, set when the dialog opens
inline constexpr USHORT IDB_PRODOK = 1;       // "Ok", the default button
