// featids.h - dialog templates of the viewer's features and the ids of their controls.
#pragma once

#include "platform/os/ostypes.h"

inline constexpr ULONG IDD_SEARCH = 200;      // search word dialog
inline constexpr ULONG IDD_NODELIST = 350;    // list of the nodes on the back stack
inline constexpr ULONG IDD_INDEXLIST = 400;   // list of the window's indexes
inline constexpr ULONG IDD_FONTSELECT = 600;  // font selection dialog
inline constexpr ULONG IDD_BOOKMARKS = 720;   // the document's bookmarks

// Search dialog.
inline constexpr USHORT IDT_SEARCHPROMPT = 101;  // "Enter Search Word:"
inline constexpr USHORT IDE_SEARCHWORD = 202;    // the word

// Node list dialog.
inline constexpr USHORT IDL_NODES = 360;         // the stacked nodes' titles, most recent first
inline constexpr USHORT IDB_RETURNTO = 370;      // "Return to" (default); also the dialog's result
inline constexpr USHORT IDB_COPYFORWARD = 380;   // "Copy forward"; also the dialog's result

// Index dialog.
inline constexpr USHORT IDT_INDEXPROMPT = 102;   // "List of Available Indexes:"
inline constexpr USHORT IDL_INDEXES = 405;       // the index node names

// Bookmarks dialog (its Show button is DID_OK, Close DID_CANCEL).
inline constexpr USHORT IDL_BOOKMARKS = 721;       // the bookmarks' titles, in the order added
inline constexpr USHORT IDE_BOOKMARKNAME = 722;    // a new name for the selected bookmark
inline constexpr USHORT IDB_BOOKMARKRENAME = 723;  // "Rename"
inline constexpr USHORT IDB_BOOKMARKREMOVE = 724;  // "Remove"
inline constexpr USHORT IDT_BOOKMARKNAME = 725;    // "New name:"

// Font selection dialog.
inline constexpr USHORT IDR_AUTOSIZE = 601;      // "AutoSize"
inline constexpr USHORT IDR_MONOSPACED = 602;    // "System Monospaced"
inline constexpr USHORT IDR_SYSTEMVIO = 604;     // "System Vio"
inline constexpr USHORT IDR_COURIER = 606;       // "Courier"
inline constexpr USHORT IDB_APPLY = 608;         // "Apply": use the choice, keep the dialog open
inline constexpr USHORT IDL_SIZES = 610;         // sizes of the chosen family, "HxW"
inline constexpr USHORT IDT_SIZES = 104;         // "Available Sizes"

// Document search dialog.
inline constexpr ULONG IDD_FINDDOC = 700;        // search the whole document
inline constexpr USHORT IDE_FINDTEXT = 701;      // the word or expression
inline constexpr USHORT IDC_MATCHCASE = 702;     // "Match case"
inline constexpr USHORT IDC_REGEX = 703;         // "Regular expression"
inline constexpr USHORT IDL_HITS = 704;          // one row a hit
inline constexpr USHORT IDT_FINDSTATUS = 705;    // progress, count of hits, a bad pattern's reason
inline constexpr USHORT IDT_FINDPROMPT = 706;    // "Search the whole document for:"
inline constexpr USHORT IDB_FINDSTOP = 707;      // "Stop": ends the running search where it is

// Go to node dialog.
inline constexpr ULONG IDD_GOTONODE = 710;       // go to a node by title or name
inline constexpr USHORT IDE_GOTOTEXT = 711;      // words of the title or name
inline constexpr USHORT IDL_GOTONAMES = 712;     // the matching nodes, best first
inline constexpr USHORT IDT_GOTOSTATUS = 713;    // progress and count
inline constexpr USHORT IDT_GOTOPROMPT = 714;    // "Title or name:"
