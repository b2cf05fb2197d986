// printids.h - the printing dialogs: their templates and the ids of their controls.
#pragma once

#include "platform/pm/pmres.h"

inline constexpr ULONG IDD_PRINTSET = 450;   // print settings dialog
inline constexpr ULONG IDD_PRINTALL = 500;   // Print All progress dialog

// Print settings dialog: the nine destinations in PrintDestChoices order from IDR_LPT1 on.
inline constexpr USHORT IDR_LPT1 = 451;      // "LPT1"; "LPT2" to "LPT4" are 452 to 454
inline constexpr USHORT IDR_COM1 = 455;      // "Com1"; "Com2" to "Com4" are 456 to 458
inline constexpr USHORT IDR_TOFILE = 459;    // "To File:"
inline constexpr USHORT IDE_FILENAME = 460;  // the file name
inline constexpr USHORT IDT_FILENAME = 111;  // "File Name:"

// Print All dialog.
inline constexpr USHORT IDE_PRINTCOUNT = 501;  // number of nodes processed so far
inline constexpr USHORT IDT_PRINTCOUNT = 102;  // "Number of Nodes Processed:"

extern const DLGTEMPLATEDEF PrintSetTemplate;  // dialog 450
extern const DLGTEMPLATEDEF PrintAllTemplate;  // dialog 500
