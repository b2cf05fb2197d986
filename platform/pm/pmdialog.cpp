// pmdialog.cpp - modal dialogs built from the program's templates.
//
// WinDlgBox makes the dialog from its template, sends WM_INITDLG, holds the owner's frame
// from input (pmmodal.cpp) and runs a nested message loop until WinDismissDlg; other windows
// keep working.
// Keyboard: Tab moves between items in template order, Enter presses the default button,
// Esc and the close box give WM_COMMAND DID_CANCEL.
#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/pm/pmint.h"
#include "platform/pm/pmwidgets.h"

namespace pm {
namespace {

struct DialogUnits {
  double x, y;                    // pels per dialog unit across and upwards
};

// A dialog unit is a quarter of the dialog font's mean letter width (over a-z and A-Z, which
// gives controls room for their texts) and an eighth of its height.
DialogUnits UnitsOf(QWidget *dialog) {
  QFontMetrics fm(dialog->font());
  const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  double letter = fm.horizontalAdvance(letters) / static_cast<double>(letters.size());
  return DialogUnits{letter / 4.0, fm.height() / 8.0};
}

Kind KindOfItem(USHORT dlgc) {
  switch (dlgc) {
    case DLGC_PUSHBUTTON:
    case DLGC_DEFPUSHBUTTON:
    case DLGC_RADIOBUTTON:
    case DLGC_CHECKBOX:
      return Kind::Button;
    case DLGC_STATIC:
      return Kind::Static;
    case DLGC_ENTRYFIELD:
    case DLGC_HIDDENENTRY:
      return Kind::Entry;
    case DLGC_LISTBOX:
      return Kind::ListBox;
    default:
      return Kind::Static;
  }
}

ULONG StyleOfItem(USHORT dlgc, ULONG style) {
  if (dlgc == DLGC_RADIOBUTTON) style |= BS_AUTORADIOBUTTON;
  if (dlgc == DLGC_CHECKBOX) style |= BS_AUTOCHECKBOX;
  if (dlgc == DLGC_DEFPUSHBUTTON) style |= BS_DEFAULT;
  if (dlgc == DLGC_HIDDENENTRY) style |= ES_UNREADABLE;
  return style;
}

// "20.Times New Roman Italic": point size, face, and the words Bold / Italic at its end.
QFont ParseFont(PCSZ fontName, const QFont &base) {
  QFont font = base;
  QString text = TextOf(fontName);
  qsizetype dot = text.indexOf(QLatin1Char('.'));
  if (dot <= 0) return font;
  bool ok = false;
  int points = text.left(dot).toInt(&ok);
  if (ok && points > 0 && points < 200) font.setPointSize(points);
  QStringList words = text.mid(dot + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  while (!words.isEmpty()) {
    if (words.last().compare(QLatin1String("Italic"), Qt::CaseInsensitive) == 0) font.setItalic(true);
    else if (words.last().compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0) font.setBold(true);
    else break;
    words.removeLast();
  }
  if (!words.isEmpty()) font.setFamily(words.join(QLatin1Char(' ')));
  return font;
}

// Controls that need more height than the template gives grow around their middle.
void FitHeight(QWidget *widget) {
  int need = widget->sizeHint().height();
  QRect g = widget->geometry();
  if (need > g.height()) widget->setGeometry(g.x(), g.y() - (need - g.height()) / 2, g.width(), need);
}

void GroupRadioButtons(Window *dlg, const DLGTEMPLATEDEF *t) {
  QButtonGroup *group = nullptr;
  for (ULONG i = 0; i < t->cItems && i < dlg->items.size(); ++i) {
    const DLGITEMDEF &item = t->pItems[i];
    if (item.kind != DLGC_RADIOBUTTON) {
      group = nullptr;
      continue;
    }
    if (!group || (item.flStyle & WS_GROUP)) group = new QButtonGroup(dlg->widget);
    Window *w = FindWindow(dlg->items[i]);
    if (w && w->widget) group->addButton(static_cast<QRadioButton *>(w->widget.data()));
  }
}

void SetTabOrder(Window *dlg) {
  QWidget *previous = nullptr;
  for (HWND item : dlg->items) {
    Window *w = FindWindow(item);
    if (!w || !w->widget || w->kind == Kind::Static) continue;
    if (previous) QWidget::setTabOrder(previous, w->widget);
    previous = w->widget;
  }
}

void FocusFirstItem(Window *dlg) {
  for (HWND item : dlg->items) {
    Window *w = FindWindow(item);
    if (w && w->widget && w->kind != Kind::Static && w->widget->isEnabled()) {
      w->widget->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void PlaceOverOwner(Window *dlg) {
  QWidget *owner = TopWidget(dlg->owner);
  QWidget *widget = dlg->widget;
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QRect area = owner ? owner->geometry() : screen;
  QPoint at = area.center() - QPoint(widget->width() / 2, widget->height() / 2);
  // A dialog wider or taller than its owner stays on the screen.
  at.setX(std::max(screen.left(), std::min(at.x(), screen.right() - widget->width())));
  at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() - widget->height())));
  widget->move(at);
}

// The frame that a modal box holds from input: the owner's top-level window.
HWND FrameToHold(HWND hwndOwner) {
  if (hwndOwner == 0 || hwndOwner == HWND_DESKTOP) return 0;
  return TopLevelOf(hwndOwner);
}

}  // namespace

DialogWidget::DialogWidget(HWND hwnd, QWidget *parent) : QWidget(parent, Qt::Dialog), hwnd_(hwnd) {}

void DialogWidget::keyPressEvent(QKeyEvent *e) {
  Window *dlg = FindWindow(hwnd_);
  if (!dlg) return;
  if (e->key() == Qt::Key_Escape) {
    WinPostMsg(hwnd_, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    for (HWND item : dlg->items) {
      Window *w = FindWindow(item);
      if (w && w->kind == Kind::Button && (w->style & BS_DEFAULT) && w->widget && w->widget->isEnabled()) {
        static_cast<QAbstractButton *>(w->widget.data())->click();
        return;
      }
    }
    return;
  }
  // A key the focused item left (Up in an entry field, say) is the dialog procedure's to use,
  // as WM_CHAR; TRUE says it used it.
  const PmKey k = TranslateKey(e, false);
  if (k.flags && WinSendMsg(hwnd_, WM_CHAR, MPFROM2SHORT(k.flags, static_cast<USHORT>(e->isAutoRepeat() ? 2 : 1)),
                            MPFROM2SHORT(k.ch, k.vk)))
    return;
  QWidget::keyPressEvent(e);
}

void DialogWidget::closeEvent(QCloseEvent *e) {
  e->ignore();
  WinPostMsg(hwnd_, WM_CLOSE, nullptr, nullptr);
}

Window *NewDialogWindow(HWND hwndOwner, PFNWP proc, PCSZ title, int cx, int cy) {
  Window *dlg = AddWindow(Kind::Dialog);
  dlg->className = "#dialog";
  dlg->parent = HWND_DESKTOP;
  dlg->owner = hwndOwner;
  dlg->proc = proc ? proc : WinDefDlgProc;
  dlg->queue = ThisQueue();
  dlg->text = title ? title : "";
  auto *widget = new DialogWidget(dlg->hwnd, nullptr);
  widget->setWindowTitle(TextOf(dlg->text.c_str()));
  widget->setFixedSize(std::max(1, cx), std::max(1, cy));
  dlg->widget = widget;
  return dlg;
}

HWND AddDialogItem(Window *dlg, USHORT kind, USHORT id, PCSZ text, LONG x, LONG y, LONG cx, LONG cy,
                   ULONG style) {
  Window *w = AddWindow(KindOfItem(kind));
  w->className = "#item";
  w->parent = dlg->hwnd;
  w->owner = dlg->hwnd;
  w->id = id;
  w->style = StyleOfItem(kind, style);
  w->itemKind = kind;
  w->text = text ? text : "";
  w->queue = dlg->queue;
  CreateControlWidget(w, dlg->widget, x, y, cx, cy);
  if (w->widget) {
    if (w->kind == Kind::Entry || w->kind == Kind::Button) FitHeight(w->widget);
    if (style & WS_DISABLED) {
      w->enabled = false;
      w->widget->setEnabled(false);
    }
  }
  dlg->items.push_back(w->hwnd);
  return w->hwnd;
}

}  // namespace pm

using namespace pm;

HWND WinLoadDlg(HWND, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE, ULONG idDlg, PVOID pCreateParams) {
  const DLGTEMPLATEDEF *t = FindDialogResource(idDlg);
  if (!t || !OnQtThread() || !ThisQueue()) {
    SetError(t ? PMERR_WRONG_THREAD : PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  Window *dlg = NewDialogWindow(hwndOwner, pfnDlgProc, t->pszTitle, 1, 1);
  dlg->dialogId = idDlg;
  DialogUnits u = UnitsOf(dlg->widget);
  int width = qRound(t->cx * u.x), height = qRound(t->cy * u.y);
  dlg->widget->setFixedSize(std::max(1, width), std::max(1, height));
  for (ULONG i = 0; i < t->cItems; ++i) {
    const DLGITEMDEF &item = t->pItems[i];
    HWND h = AddDialogItem(dlg, item.kind, item.id, item.pszText, qRound(item.x * u.x), qRound(item.y * u.y),
                           qRound(item.cx * u.x), qRound(item.cy * u.y), item.flStyle);
    if (item.pszFont)
      if (Window *w = FindWindow(h))
        if (w->widget) w->widget->setFont(ParseFont(item.pszFont, w->widget->font()));
  }
  GroupRadioButtons(dlg, t);
  SetTabOrder(dlg);
  HWND hwnd = dlg->hwnd;
  HWND focus = dlg->items.empty() ? 0 : dlg->items.front();
  MRESULT focusSet = CallProc(dlg, WM_INITDLG, MPFROMHWND(focus), pCreateParams);
  Window *again = FindWindow(hwnd);
  if (!again) return 0;
  if (!focusSet) FocusFirstItem(again);
  return hwnd;
}

ULONG WinProcessDlg(HWND hwndDlg) {
  Window *dlg = FindWindow(hwndDlg);
  if (!dlg || dlg->kind != Kind::Dialog) {
    SetError(PMERR_INVALID_HWND);
    return DID_ERROR;
  }
  HWND frame = FrameToHold(dlg->owner);
  Window *frameWin = FindWindow(frame);
  // The frame was taking input: give it back, and the focus with it, when the box ends.
  bool wasTakingInput = frameWin && TakesInput(frameWin->widget);
  if (frameWin && frameWin->widget) HoldForModal(frameWin->widget, hwndDlg, dlg->widget);
  if (!dlg->dismissed) {
    PlaceOverOwner(dlg);
    // Keep the focus set at WM_INITDLG: Qt moves it when the window is shown.
    QWidget *focus = dlg->widget->focusWidget();
    dlg->widget->show();
    RaiseWindow(dlg->widget);
    dlg->widget->activateWindow();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
  }
  DriverBoxOpened(hwndDlg);
  dlg = FindWindow(hwndDlg);
  if (dlg) dlg->inLoop = true;
  ULONG result = DID_ERROR;
  QMSG qmsg;
  while ((dlg = FindWindow(hwndDlg)) && !dlg->dismissed) {
    if (!WinGetMsg(ThisQueue()->hab, &qmsg, 0, 0, 0)) {
      // The program is ending: leave the quit message for the outer loop.
      WinPostMsg(NULLHANDLE, WM_QUIT, qmsg.mp1, qmsg.mp2);
      break;
    }
    WinDispatchMsg(ThisQueue()->hab, &qmsg);
  }
  if ((dlg = FindWindow(hwndDlg))) {
    dlg->inLoop = false;
    if (dlg->dismissed) result = dlg->result;
    if (dlg->widget) dlg->widget->hide();
  }
  ReleaseModalHold(hwndDlg);
  if ((frameWin = FindWindow(frame)) && frameWin->widget && wasTakingInput) frameWin->widget->activateWindow();
  DriverBoxClosed(hwndDlg, result);
  return result;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
  HWND dlg = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  if (!dlg) return DID_ERROR;
  ULONG result = WinProcessDlg(dlg);
  if (FindWindow(dlg)) WinDestroyWindow(dlg);
  return result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  Window *dlg = FindWindow(hwndDlg);
  if (!dlg || dlg->kind != Kind::Dialog) {
    SetError(PMERR_INVALID_HWND);
    return FALSE;
  }
  dlg->dismissed = true;
  dlg->result = usResult;
  if (dlg->widget) dlg->widget->hide();
  // A dismissal from a sent message leaves the loop waiting in WinGetMsg: wake it.
  if (dlg->inLoop) WinPostMsg(hwndDlg, WM_NULL, nullptr, nullptr);
  return TRUE;
}

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM) {
  switch (msg) {
    case WM_COMMAND:
      WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_CLOSE:
      WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return nullptr;
    default:
      return nullptr;
  }
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    SetError(PMERR_INVALID_HWND);
    return FALSE;
  }
  return WinSetWindowText(item, pszText);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    SetError(PMERR_INVALID_HWND);
    if (pchBuffer && cchBufferMax > 0) pchBuffer[0] = '\0';
    return 0;
  }
  return static_cast<ULONG>(WinQueryWindowText(item, cchBufferMax, pchBuffer));
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND item = WinWindowFromID(hwndDlg, idItem);
  if (!item) {
    SetError(PMERR_INVALID_HWND);
    return nullptr;
  }
  return WinSendMsg(item, msg, mp1, mp2);
}
