// pmres.h - a program's resources: menus, accelerator tables, dialog templates and icons.
//
// A program declares its resources as static tables of the records below and registers each
// table once, before it creates the windows that use it (PmRegisterMenu ...). A frame made
// with FCF_MENU, FCF_ACCELTABLE and FCF_ICON takes the menu, accelerator table and icon whose
// id is the frame's idResources; WinDlgBox takes the dialog template of its idDlg. The layer
// keeps pointers to the tables and does not copy them: they must live as long as the program.
//
// Example (a File menu with one item, Alt+X for it, a one-field dialog):
//
//   static const MENUITEMDEF kMenu[] = {
//     {20010, 0, "~File", nullptr, 0},            // on the bar: parent 0
//     {20014, 20010, "E~xit", "Alt+X", 0},         // in File; "Alt+X" shown at the right
//   };
//   static const MENUDEF kMenuDef = {1, kMenu, 2};
//   static const ACCELDEF kAccels[] = {{AF_CHAR | AF_ALT, 'x', 20014}};
//   static const ACCELTABLEDEF kAccelDef = {1, kAccels, 1};
//   static const DLGITEMDEF kItems[] = {
//     {DLGC_STATIC, 101, "Enter Search Word:", 5, 26, 80, 8, 0, nullptr},
//     {DLGC_ENTRYFIELD, 202, "", 90, 26, 140, 8, WS_TABSTOP | ES_MARGIN, nullptr},
//     {DLGC_DEFPUSHBUTTON, DID_OK, "Ok", 30, 5, 50, 14, WS_TABSTOP | WS_GROUP, nullptr},
//     {DLGC_PUSHBUTTON, DID_CANCEL, "Cancel", 140, 5, 50, 14, WS_TABSTOP, nullptr},
//   };
//   static const DLGTEMPLATEDEF kSearch = {200, "Quorvane/PM: Search", 0, 0, 245, 42, 0, kItems, 4};
//   PmRegisterMenu(&kMenuDef); PmRegisterAccelTable(&kAccelDef); PmRegisterDialog(&kSearch);
//
// Texts: a '~' marks the mnemonic letter of a menu item or control ("E~xit"); "~~" is a tilde.
// Positions are dialog units measured from the bottom left of the dialog's inside, as x, y,
// width, height: one unit is a quarter of the dialog font's average character width across
// and an eighth of its height upwards. The dialog's own x, y are ignored (it is centred on its
// owner); its width and height give its inside size.
#pragma once

#include "platform/os/ostypes.h"

// Menus: one entry per item, in display order within its parent.
struct MENUITEMDEF {
  USHORT id;                      // command id (WM_COMMAND) or submenu id (WM_INITMENU)
  USHORT idParent;                // 0: on the menu bar; else the id of the submenu it is in
  PCSZ pszText;                   // text with '~' before the mnemonic; null: a separator line
  PCSZ pszHint;                   // accelerator hint shown at the right ("Alt+X"); may be null
  USHORT afAttribute;             // MIA_DISABLED and / or MIA_CHECKED at start; usually 0
};
struct MENUDEF {
  ULONG id;                       // resource id (a frame's idResources)
  const MENUITEMDEF *pItems;      // the items
  ULONG cItems;                   // how many
};

// Accelerators: a key with its modifiers gives WM_COMMAND (CMDSRC_ACCELERATOR) to the client.
// They take precedence over menu-bar mnemonics; F10 still opens the menu bar.
inline constexpr USHORT AF_CHAR = 0x0001;                // key is a character ('x'; case ignored)
inline constexpr USHORT AF_VIRTUALKEY = 0x0002;          // key is a VK_* code
inline constexpr USHORT AF_SHIFT = 0x0008;               // Shift held
inline constexpr USHORT AF_CONTROL = 0x0010;             // Ctrl held
inline constexpr USHORT AF_ALT = 0x0020;                 // Alt held

struct ACCELDEF {
  USHORT fs;                      // AF_* flags
  USHORT key;                     // character or VK_* code
  USHORT cmd;                     // command id sent as WM_COMMAND
};
struct ACCELTABLEDEF {
  ULONG id;                       // resource id
  const ACCELDEF *pAccels;        // the entries, first match wins
  ULONG cAccels;                  // how many
};

// Dialog templates.
inline constexpr USHORT DLGC_PUSHBUTTON = 1;             // push button: WM_COMMAND with its id
inline constexpr USHORT DLGC_DEFPUSHBUTTON = 2;          // default push button: also Enter
inline constexpr USHORT DLGC_RADIOBUTTON = 3;            // auto radio button: WM_CONTROL BN_CLICKED
inline constexpr USHORT DLGC_STATIC = 4;                 // static text
inline constexpr USHORT DLGC_ENTRYFIELD = 5;             // one-line entry field: WM_CONTROL EN_CHANGE
inline constexpr USHORT DLGC_HIDDENENTRY = 6;            // entry field whose text is never shown
inline constexpr USHORT DLGC_LISTBOX = 7;                // single-selection list: WM_CONTROL LN_SELECT
inline constexpr USHORT DLGC_CHECKBOX = 8;               // auto check box: WM_CONTROL BN_CLICKED

struct DLGITEMDEF {
  USHORT kind;                    // DLGC_*
  USHORT id;                      // item id (WinWindowFromID, WM_COMMAND, WM_CONTROL)
  PCSZ pszText;                   // caption or initial text; may be null
  SHORT x, y, cx, cy;             // dialog units from the bottom left
  ULONG flStyle;                  // WS_TABSTOP, WS_GROUP, WS_DISABLED, ES_* ...
  PCSZ pszFont;                   // "20.Times New Roman Italic" (points.face); null: dialog font
};
struct DLGTEMPLATEDEF {
  ULONG id;                       // resource id (WinDlgBox's idDlg)
  PCSZ pszTitle;                  // title bar text
  SHORT x, y, cx, cy;             // dialog units; x, y ignored
  ULONG flStyle;                  // 0
  const DLGITEMDEF *pItems;       // items in tab order; radio buttons in a row form a group
  ULONG cItems;                   // how many
};

// Icons: an image in XPM form (the lines of an XPM file as C strings).
struct ICONDEF {
  ULONG id;                       // resource id
  const char *const *ppszXpm;     // XPM lines
};

// Registration. Each returns TRUE, or FALSE for a null or malformed table (an item whose
// parent is not a submenu before it, a dialog with no items). Registering an id again
// replaces the earlier table. Thread: the main thread, before the windows that use them.
BOOL PmRegisterMenu(const MENUDEF *pMenu);
BOOL PmRegisterAccelTable(const ACCELTABLEDEF *pAccelTable);
BOOL PmRegisterDialog(const DLGTEMPLATEDEF *pTemplate);
BOOL PmRegisterIcon(const ICONDEF *pIcon);
