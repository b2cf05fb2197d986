// pmmenu.cpp - the menu bar of a frame, built from the program's menu table.
//
// Each item keeps its id; WM_INITMENU is sent to the client before a submenu opens, so its
// handler can enable and disable items first; choosing an item posts WM_COMMAND. Items can be
// deleted (a submenu with everything in it) and disabled, searching submenus.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/pm/pmint.h"

namespace pm {
namespace {

// A hint follows the text after a tab, and Qt draws what comes after a tab in the menu's shortcut
// column. A null or empty hint adds no tab.
QString ItemText(const MENUITEMDEF &item) {
  QString text = MnemonicText(item.pszText);
  if (item.pszHint && *item.pszHint) text += QLatin1Char('\t') + TextOf(item.pszHint);
  return text;
}

// Looked up afresh for each message: the frame's client if it has one, else the frame itself, or 0
// once the frame is gone.
HWND TargetOf(Window *menu) {
  Window *frame = FindWindow(menu->menuFrame);
  if (!frame) return 0;
  return frame->client ? frame->client : frame->hwnd;
}

// Null when no entry has the id or the one that does opens no submenu; callers then fall back to
// the menu bar.
QMenu *SubmenuOf(Window *menu, USHORT idParent) {
  for (MenuEntry &e : menu->menuItems)
    if (e.id == idParent && e.submenu) return e.submenu;
  return nullptr;
}

// The table has no mark for a submenu: an item is one when a later item names it as parent. With
// items {id 1, parent 0} and {id 2, parent 1}, index 0 gives true and index 1 false. Only later
// items are looked at, so a parent must stand before its children.
bool IsSubmenuId(const MENUDEF *def, ULONG index) {
  USHORT id = def->pItems[index].id;
  for (ULONG j = index + 1; j < def->cItems; ++j)
    if (def->pItems[j].idParent == id) return true;
  return false;
}

void AddItem(Window *menu, const MENUDEF *def, ULONG index) {
  const MENUITEMDEF &item = def->pItems[index];
  HWND hwndMenu = menu->hwnd;
  MenuEntry entry;
  entry.id = item.id;
  entry.idParent = item.idParent;
  QMenu *parentMenu = item.idParent ? SubmenuOf(menu, item.idParent) : nullptr;
  // An item without text is a separator. Outside a submenu no action is made for it, yet its entry
  // is still recorded below, so code that uses an entry must check its action for null.
  if (!item.pszText) {
    if (parentMenu) entry.action = parentMenu->addSeparator();
  } else if (IsSubmenuId(def, index)) {
    QMenu *sub = parentMenu ? parentMenu->addMenu(ItemText(item)) : menu->menuBar->addMenu(ItemText(item));
    entry.submenu = sub;
    entry.action = sub->menuAction();
    USHORT id = item.id;
    // The handlers hold the menu's handle and the item's id, not pointers, and look the menu up
    // when they run, so a signal that comes after the menu is gone does nothing. This message is
    // sent, not posted: the client's changes are done before Qt shows the submenu.
    QObject::connect(sub, &QMenu::aboutToShow, [hwndMenu, id] {
      Window *m = FindWindow(hwndMenu);
      if (!m) return;
      WinSendMsg(TargetOf(m), WM_INITMENU, MPFROM2SHORT(id, 0), MPFROMHWND(hwndMenu));
    });
  } else {
    QAction *action = parentMenu ? parentMenu->addAction(ItemText(item)) : menu->menuBar->addAction(ItemText(item));
    entry.action = action;
    USHORT id = item.id;
    QObject::connect(action, &QAction::triggered, [hwndMenu, id] {
      Window *m = FindWindow(hwndMenu);
      if (!m) return;
      // Posted, so the command is handled after the action's signal has returned.
      WinPostMsg(TargetOf(m), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    });
  }
  if (entry.action) {
    entry.action->setEnabled(!(item.afAttribute & MIA_DISABLED));
    if (item.afAttribute & MIA_CHECKED) {
      entry.action->setCheckable(true);
      entry.action->setChecked(true);
    }
  }
  menu->menuItems.push_back(entry);
}

// Removes entry id and, for a submenu, everything in it; returns true when found.
bool DeleteEntry(Window *menu, USHORT id) {
  auto it = std::find_if(menu->menuItems.begin(), menu->menuItems.end(),
                         [id](const MenuEntry &e) { return e.id == id; });
  if (it == menu->menuItems.end()) return false;
  // A copy, because erasing invalidates the iterator and the entry is still needed below.
  MenuEntry entry = *it;
  menu->menuItems.erase(it);
  if (entry.submenu) {
    // The ids are gathered first, since each nested call erases from the list this loop walks.
    std::vector<USHORT> kids;
    for (const MenuEntry &e : menu->menuItems)
      if (e.idParent == id) kids.push_back(e.id);
    for (USHORT kid : kids) DeleteEntry(menu, kid);
  }
  QWidget *owner = nullptr;
  // While a submenu's contents are removed, its own entry is already gone, so the owner found here
  // is the menu bar, which ignores an action it does not hold; deleting the action takes it out of
  // its menu.
  if (entry.idParent) owner = SubmenuOf(menu, entry.idParent);
  if (!owner) owner = menu->menuBar;
  if (entry.action && owner) owner->removeAction(entry.action);
  // Deletion waits for the event loop, as the request may come from a WM_INITMENU handler while
  // this submenu is still emitting its signal. A submenu owns its menu action, so only one of the
  // two is deleted here.
  if (entry.submenu) entry.submenu->deleteLater();
  else if (entry.action) entry.action->deleteLater();
  return true;
}

}  // namespace

bool BuildMenu(Window *frame, ULONG idResources) {
  const MENUDEF *def = FindMenuResource(idResources);
  if (!def) return false;
  Window *menu = AddFramePart(frame, Kind::Menu, WC_MENU, FID_MENU);
  menu->menuFrame = frame->hwnd;
  menu->menuBar = new QMenuBar(frame->widget);
  // Keeps the bar inside the frame's window on platforms that would otherwise show it in a
  // system-wide bar.
  menu->menuBar->setNativeMenuBar(false);
  menu->widget = menu->menuBar;
  frame->menu = menu->hwnd;
  // Table order matters: AddItem finds a parent's submenu only if that parent was added before.
  for (ULONG i = 0; i < def->cItems; ++i) AddItem(menu, def, i);
  return true;
}

// The first match wins. The pointer goes into the item list, so it holds only until an entry is
// added or erased.
MenuEntry *FindMenuEntry(Window *menu, USHORT id, bool searchSubmenus) {
  for (MenuEntry &e : menu->menuItems) {
    if (e.id != id) continue;
    if (!searchSubmenus && e.idParent != 0) continue;
    return &e;
  }
  return nullptr;
}

MRESULT MenuProc(Window *menu, ULONG msg, MPARAM mp1, MPARAM mp2) {
  USHORT id = SHORT1FROMMP(mp1);
  bool search = SHORT2FROMMP(mp1) != 0;
  switch (msg) {
    case MM_DELETEITEM: {
      MenuEntry *e = FindMenuEntry(menu, id, search);
      if (e) DeleteEntry(menu, id);
      // Counts all entries left, those in submenus and separators included, unlike
      // MM_QUERYITEMCOUNT, which counts the top level only.
      return MRFROMLONG(static_cast<ULONG>(menu->menuItems.size()));
    }
    case MM_SETITEMATTR: {
      MenuEntry *e = FindMenuEntry(menu, id, search);
      if (!e || !e->action) return MRFROMLONG(FALSE);
      // The mask picks the attributes to change and the value gives their new state: mask
      // MIA_DISABLED | MIA_CHECKED with value MIA_CHECKED enables and checks the item, and leaves
      // its visibility alone.
      USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
      if (mask & MIA_DISABLED) e->action->setEnabled(!(value & MIA_DISABLED));
      if (mask & MIA_CHECKED) {
        e->action->setCheckable(true);
        e->action->setChecked((value & MIA_CHECKED) != 0);
      }
      if (mask & MIA_HIDDEN) e->action->setVisible(!(value & MIA_HIDDEN));
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMATTR: {
      MenuEntry *e = FindMenuEntry(menu, id, search);
      if (!e || !e->action) return MRFROMLONG(0);
      USHORT attrs = 0;
      if (!e->action->isEnabled()) attrs |= MIA_DISABLED;
      if (e->action->isChecked()) attrs |= MIA_CHECKED;
      if (!e->action->isVisible()) attrs |= MIA_HIDDEN;
      return MRFROMSHORT(attrs & SHORT1FROMMP(mp2));
    }
    case MM_ISITEMVALID: {
      MenuEntry *e = FindMenuEntry(menu, id, search);
      return MRFROMLONG(e && e->action && e->action->isEnabled() ? TRUE : FALSE);
    }
    case MM_SETITEMTEXT: {
      MenuEntry *e = FindMenuEntry(menu, id, true);
      if (!e || !e->action) return MRFROMLONG(FALSE);
      // Replaces the whole text, along with any hint ItemText had put after the tab.
      e->action->setText(MnemonicText(static_cast<PCSZ>(PVOIDFROMMP(mp2))));
      return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMCOUNT: {
      ULONG count = 0;
      for (const MenuEntry &e : menu->menuItems)
        if (e.idParent == 0) ++count;
      return MRFROMLONG(count);
    }
    default:
      return nullptr;
  }
}

}  // namespace pm
