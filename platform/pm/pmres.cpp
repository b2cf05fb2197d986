// pmres.cpp - the program's registered resource tables, looked up by id.
#include <map>

#include "platform/pm/pmint.h"

namespace pm {
namespace {

// Keeps one map per resource kind, from id to the caller's table. The register functions check a
// table's shape before storing its pointer, and the lookups give null for an id that was never
// registered. No lock guards the maps.
std::map<ULONG, const MENUDEF *> gMenus;
std::map<ULONG, const ACCELTABLEDEF *> gAccels;
std::map<ULONG, const DLGTEMPLATEDEF *> gDialogs;
std::map<ULONG, const ICONDEF *> gIcons;

template <typename T>
const T *Find(const std::map<ULONG, const T *> &table, ULONG id) {
  auto it = table.find(id);
  return it == table.end() ? nullptr : it->second;
}

// Every item's parent must be a submenu listed before it, so the bar can be built in order.
bool MenuIsWellFormed(const MENUDEF *menu) {
  // A menu with no items passes; a count without an item array does not.
  if (!menu->pItems && menu->cItems) return false;
  for (ULONG i = 0; i < menu->cItems; ++i) {
    USHORT parent = menu->pItems[i].idParent;
    if (parent == 0) continue;
    bool seen = false;
    // The parent must also have text, because an item without text is a separator and cannot hold
    // others.
    for (ULONG j = 0; j < i && !seen; ++j) seen = menu->pItems[j].id == parent && menu->pItems[j].pszText;
    if (!seen) return false;
  }
  return true;
}

}  // namespace

const MENUDEF *FindMenuResource(ULONG id) { return Find(gMenus, id); }
const ACCELTABLEDEF *FindAccelResource(ULONG id) { return Find(gAccels, id); }
const DLGTEMPLATEDEF *FindDialogResource(ULONG id) { return Find(gDialogs, id); }
const ICONDEF *FindIconResource(ULONG id) { return Find(gIcons, id); }

// Turns PM mnemonics into Qt's: "E~xit" gives "E&xit", "~~" gives "~", and "A&B" gives "A&&B", so
// that Qt shows a plain ampersand.
QString MnemonicText(PCSZ text) {
  QString in = TextOf(text), out;
  for (qsizetype i = 0; i < in.size(); ++i) {
    QChar c = in.at(i);
    if (c == QLatin1Char('~')) {
      if (i + 1 < in.size() && in.at(i + 1) == QLatin1Char('~')) {
        out += QLatin1Char('~');
        // Skips the second tilde, which would otherwise be read as a mnemonic mark.
        ++i;
      } else {
        out += QLatin1Char('&');
      }
    } else if (c == QLatin1Char('&')) {
      out += QStringLiteral("&&");
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace pm

using namespace pm;

BOOL PmRegisterMenu(const MENUDEF *pMenu) {
  if (!pMenu || !MenuIsWellFormed(pMenu)) return FALSE;
  gMenus[pMenu->id] = pMenu;
  return TRUE;
}

BOOL PmRegisterAccelTable(const ACCELTABLEDEF *pAccelTable) {
  // As with menus, an empty table may have a null array.
  if (!pAccelTable || (!pAccelTable->pAccels && pAccelTable->cAccels)) return FALSE;
  gAccels[pAccelTable->id] = pAccelTable;
  return TRUE;
}

BOOL PmRegisterDialog(const DLGTEMPLATEDEF *pTemplate) {
  // Unlike menus and accelerator tables, a dialog needs at least one item.
  if (!pTemplate || !pTemplate->pItems || pTemplate->cItems == 0) return FALSE;
  gDialogs[pTemplate->id] = pTemplate;
  return TRUE;
}

BOOL PmRegisterIcon(const ICONDEF *pIcon) {
  if (!pIcon || !pIcon->ppszXpm) return FALSE;
  gIcons[pIcon->id] = pIcon;
  return TRUE;
}
