// pmmsgbox.cpp - the message box: a caption, a text, an icon and its buttons, run modally like
// a dialog (owner disabled, nested loop, other windows alive).
//
// Esc and the close box choose Cancel (or No) when the box has one, else its first button.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/pm/pmint.h"
#include "platform/pm/pmwidgets.h"

namespace pm {
namespace {

struct ButtonDef {
  ULONG id;
  const char *text;
};

// The low four bits of the style choose the set. Order counts: the first button becomes the
// default and gets the focus, and the last of two is the answer for Esc.
std::vector<ButtonDef> ButtonsOf(ULONG style) {
  switch (style & 0x000F) {
    case MB_OKCANCEL:
      return {{MBID_OK, "~OK"}, {MBID_CANCEL, "~Cancel"}};
    case MB_YESNO:
      return {{MBID_YES, "~Yes"}, {MBID_NO, "~No"}};
    default:
      return {{MBID_OK, "~OK"}};
  }
}

// SP_CustomBase stands for no icon here; the caller compares against it and then adds no icon
// label.
QStyle::StandardPixmap IconOf(ULONG style) {
  switch (style & 0x00F0) {
    case MB_ERROR:
      return QStyle::SP_MessageBoxCritical;
    case MB_WARNING:
      return QStyle::SP_MessageBoxWarning;
    case MB_INFORMATION:
      return QStyle::SP_MessageBoxInformation;
    default:
      return QStyle::SP_CustomBase;
  }
}

// Only WM_COMMAND is handled here; it ends the box with the id of one of its buttons. Everything
// else goes to the default dialog procedure.
MRESULT MessageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_COMMAND) return WinDefDlgProc(hwnd, msg, mp1, mp2);
  Window *box = FindWindow(hwnd);
  if (!box) return nullptr;
  ULONG id = SHORT1FROMMP(mp1);
  bool known = false;
  for (const ButtonDef &b : ButtonsOf(box->boxStyle)) known = known || b.id == id;
  if (!known) {
    // Esc: Cancel or No when there is one, else the first button.
    std::vector<ButtonDef> buttons = ButtonsOf(box->boxStyle);
    // In a Yes/No box an id that is neither becomes No; in a box with OK alone it becomes OK.
    id = buttons.size() > 1 ? buttons.back().id : buttons.front().id;
  }
  WinDismissDlg(hwnd, id);
  return nullptr;
}

}  // namespace

}  // namespace pm

using namespace pm;

// Must be called on the Qt thread, with a message queue; otherwise the error is set and MBID_ERROR
// returned before any window is made. Returns once the box is dismissed.
ULONG WinMessageBox(HWND, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG, ULONG flStyle) {
  if (!OnQtThread() || !ThisQueue()) {
    SetError(ThisQueue() ? PMERR_WRONG_THREAD : PMERR_NO_MSG_QUEUE);
    return MBID_ERROR;
  }
  Window *box = NewDialogWindow(hwndOwner, MessageBoxProc, pszCaption ? pszCaption : "", 1, 1);
  box->isMessageBox = true;
  box->boxText = pszText ? pszText : "";
  // Kept on the window because MessageBoxProc works out the buttons again from it.
  box->boxStyle = flStyle;
  QWidget *widget = box->widget;
  // The box was made with a token size of 1 by 1; opening the limits lets the layout decide the
  // size.
  widget->setMinimumSize(0, 0);
  widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

  auto *outer = new QVBoxLayout(widget);
  auto *body = new QHBoxLayout();
  QStyle::StandardPixmap icon = IconOf(flStyle);
  if (icon != QStyle::SP_CustomBase) {
    auto *iconLabel = new QLabel(widget);
    iconLabel->setPixmap(QApplication::style()->standardIcon(icon).pixmap(32, 32));
    body->addWidget(iconLabel, 0, Qt::AlignTop);
  }
  auto *text = new QLabel(TextOf(box->boxText.c_str()), widget);
  // Without this the label would guess the format, and a text containing tags could be shown as
  // rich text.
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(false);
  body->addWidget(text, 1);
  outer->addLayout(body);
  auto *row = new QHBoxLayout();
  row->addStretch(1);
  bool first = true;
  for (const ButtonDef &b : ButtonsOf(flStyle)) {
    // Position and size are zero because the row layout places the buttons.
    HWND h = AddDialogItem(box, first ? DLGC_DEFPUSHBUTTON : DLGC_PUSHBUTTON, static_cast<USHORT>(b.id), b.text, 0, 0,
                           0, 0, WS_TABSTOP);
    if (Window *bw = FindWindow(h))
      if (bw->widget) row->addWidget(bw->widget);
    first = false;
  }
  outer->addLayout(row);
  widget->adjustSize();
  // Fixed only now, when the icon, text and buttons are all in the layout and its size hint covers
  // them.
  widget->setFixedSize(widget->sizeHint());
  HWND hwnd = box->hwnd;
  if (!box->items.empty())
    if (Window *b = FindWindow(box->items.front()))
      if (b->widget) b->widget->setFocus(Qt::OtherFocusReason);
  ULONG result = WinProcessDlg(hwnd);
  // The handle was saved before the loop and is looked up again, since the window may already have
  // been destroyed while the loop ran.
  if (FindWindow(hwnd)) WinDestroyWindow(hwnd);
  return result == DID_ERROR ? MBID_ERROR : result;
}
