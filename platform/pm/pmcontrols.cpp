// pmcontrols.cpp - the layer's controls: push and radio buttons, check boxes, static text,
// entry fields and scroll bars, with their control messages and notifications (list boxes:
// pmlistbox.cpp).
//
// A control tells its owner (the dialog, or a frame's client for its scroll bars) what the
// user did by posting WM_COMMAND or WM_CONTROL, so notifications keep the order of the input.
// A check box ticks and clears itself on each click and reports BN_CLICKED.
// A scroll bar does not move itself on arrow and page clicks: the program moves it with
// SBM_SETPOS; a slider drag reports SB_SLIDERTRACK while dragging and SB_SLIDERPOSITION once,
// on release.
#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "platform/pm/pmint.h"
#include "platform/pm/pmwidgets.h"

namespace pm {
namespace {

HWND NotifyTarget(Window *w) {
  if (w->kind == Kind::ScrollBar) {
    Window *frame = FindWindow(w->parent);
    if (frame && frame->kind == Kind::Frame) return frame->client ? frame->client : frame->hwnd;
  }
  return w->owner ? w->owner : w->parent;
}

void PostScroll(HWND hwnd, USHORT command, int position) {
  Window *w = FindWindow(hwnd);
  if (!w) return;
  auto *bar = qobject_cast<QScrollBar *>(w->widget.data());
  ULONG msg = bar && bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
  WinPostMsg(NotifyTarget(w), msg, MPFROMSHORT(static_cast<USHORT>(w->id)),
             MPFROM2SHORT(static_cast<USHORT>(position), command));
}

QWidget *MakeButton(Window *w, QWidget *parent) {
  HWND hwnd = w->hwnd;
  QAbstractButton *button;
  if (w->style & BS_AUTORADIOBUTTON) {
    button = new QRadioButton(MnemonicText(w->text.c_str()), parent);
    QObject::connect(button, &QAbstractButton::clicked, [hwnd] { NotifyOwner(hwnd, BN_CLICKED); });
  } else if (w->style & BS_AUTOCHECKBOX) {
    button = new QCheckBox(MnemonicText(w->text.c_str()), parent);
    QObject::connect(button, &QAbstractButton::clicked, [hwnd] { NotifyOwner(hwnd, BN_CLICKED); });
  } else {
    auto *push = new QPushButton(MnemonicText(w->text.c_str()), parent);
    push->setAutoDefault(false);
    push->setDefault((w->style & BS_DEFAULT) != 0);
    button = push;
    QObject::connect(button, &QAbstractButton::clicked, [hwnd] {
      Window *b = FindWindow(hwnd);
      if (!b) return;
      WinPostMsg(NotifyTarget(b), WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(b->id)),
                 MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    });
  }
  return button;
}

QWidget *MakeEntry(Window *w, QWidget *parent) {
  HWND hwnd = w->hwnd;
  auto *edit = new QLineEdit(TextOf(w->text.c_str()), parent);
  if (w->style & ES_UNREADABLE) edit->setEchoMode(QLineEdit::Password);
  QObject::connect(edit, &QLineEdit::textChanged, [hwnd] { NotifyOwner(hwnd, EN_CHANGE); });
  return edit;
}

QWidget *MakeScrollBar(Window *w, QWidget *parent) {
  HWND hwnd = w->hwnd;
  bool vertical = w->id == FID_VERTSCROLL || (w->id != FID_HORZSCROLL && (w->style & 1));
  auto *bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
  bar->setTracking(false);
  bar->setRange(0, 0);
  QObject::connect(bar, &QAbstractSlider::actionTriggered, [hwnd, bar](int action) {
    USHORT command = 0;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: command = SB_LINEUP; break;
      case QAbstractSlider::SliderSingleStepAdd: command = SB_LINEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: command = SB_PAGEUP; break;
      case QAbstractSlider::SliderPageStepAdd: command = SB_PAGEDOWN; break;
      default:
        return;
    }
    // The program moves the slider (SBM_SETPOS); the click itself only reports.
    bar->setSliderPosition(bar->value());
    PostScroll(hwnd, command, bar->value());
    PostScroll(hwnd, SB_ENDSCROLL, bar->value());
  });
  QObject::connect(bar, &QAbstractSlider::sliderMoved,
                   [hwnd](int position) { PostScroll(hwnd, SB_SLIDERTRACK, position); });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, [hwnd, bar] {
    PostScroll(hwnd, SB_SLIDERPOSITION, bar->sliderPosition());
    PostScroll(hwnd, SB_ENDSCROLL, bar->sliderPosition());
  });
  return bar;
}

MRESULT ButtonProc(Window *w, ULONG msg, MPARAM mp1) {
  auto *button = static_cast<QAbstractButton *>(w->widget.data());
  switch (msg) {
    case BM_SETCHECK: {
      bool old = button->isChecked();
      button->setCheckable(true);
      bool check = SHORT1FROMMP(mp1) != 0;
      if (auto *radio = qobject_cast<QRadioButton *>(button); radio && !check) {
        // An exclusive radio button cannot be unchecked directly.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
      } else {
        button->setChecked(check);
      }
      return MRFROMSHORT(old ? 1 : 0);
    }
    case BM_QUERYCHECK:
      return MRFROMSHORT(button->isChecked() ? 1 : 0);
    case BM_CLICK:
      button->click();
      return nullptr;
    default:
      return nullptr;
  }
}

MRESULT ScrollProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto *bar = static_cast<QScrollBar *>(w->widget.data());
  switch (msg) {
    case SBM_SETSCROLLBAR: {
      int first = static_cast<SHORT>(SHORT1FROMMP(mp2));
      int last = static_cast<SHORT>(SHORT2FROMMP(mp2));
      if (last < first) last = first;  // a node shorter than the window: nothing to scroll
      QSignalBlocker quiet(bar);
      bar->setRange(first, last);
      bar->setValue(static_cast<SHORT>(SHORT1FROMMP(mp1)));
      bar->setEnabled(last > first);
      return MRFROMLONG(TRUE);
    }
    case SBM_SETPOS: {
      QSignalBlocker quiet(bar);
      bar->setValue(static_cast<SHORT>(SHORT1FROMMP(mp1)));
      return MRFROMLONG(TRUE);
    }
    case SBM_QUERYPOS:
      return MRFROMSHORT(static_cast<USHORT>(bar->value()));
    case SBM_QUERYRANGE:
      return MRFROM2SHORT(static_cast<USHORT>(bar->minimum()), static_cast<USHORT>(bar->maximum()));
    case SBM_SETTHUMBSIZE: {
      int visible = SHORT1FROMMP(mp1);
      bar->setPageStep(visible > 0 ? visible : 1);
      bar->setProperty("qvTotal", static_cast<int>(SHORT2FROMMP(mp1)));
      return MRFROMLONG(TRUE);
    }
    default:
      return nullptr;
  }
}

// EM_SETSEL selects the characters from the first to before the second of mp1 (both cut to the
// text; the second before the first selects backwards); the cursor goes to the second.
MRESULT EntryProc(Window *w, ULONG msg, MPARAM mp1) {
  auto *edit = static_cast<QLineEdit *>(w->widget.data());
  if (msg == EM_SETTEXTLIMIT) {
    edit->setMaxLength(SHORT1FROMMP(mp1));
    return MRFROMLONG(TRUE);
  }
  if (msg == EM_SETSEL) {
    const int Length = static_cast<int>(edit->text().size());
    const int First = std::min<int>(SHORT1FROMMP(mp1), Length), Last = std::min<int>(SHORT2FROMMP(mp1), Length);
    edit->setSelection(First, Last - First);
    return MRFROMLONG(TRUE);
  }
  return nullptr;
}

}  // namespace

QString PlainText(PCSZ text) {
  QString s = MnemonicText(text);
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s.at(i) == QLatin1Char('&')) {
      if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += s.at(i);
  }
  return out;
}

void CreateControlWidget(Window *w, QWidget *parent, LONG x, LONG y, LONG cx, LONG cy) {
  QWidget *widget = nullptr;
  switch (w->kind) {
    case Kind::Button:
      widget = MakeButton(w, parent);
      break;
    case Kind::Static: {
      auto *label = new QLabel(PlainText(w->text.c_str()), parent);
      label->setTextFormat(Qt::PlainText);
      widget = label;
      break;
    }
    case Kind::Entry:
      widget = MakeEntry(w, parent);
      break;
    case Kind::ListBox:
      widget = MakeListBox(w, parent);
      break;
    case Kind::ScrollBar:
      widget = MakeScrollBar(w, parent);
      break;
    default:
      return;
  }
  w->widget = widget;
  if (cx > 0 && cy > 0) {
    int parentHeight = parent ? parent->height() : cy;
    widget->setGeometry(x, parentHeight - y - cy, cx, cy);
  }
  if (w->style & WS_TABSTOP) widget->setFocusPolicy(Qt::StrongFocus);
}

void NotifyOwner(HWND hwnd, USHORT code) {
  Window *w = FindWindow(hwnd);
  if (!w) return;
  WinPostMsg(NotifyTarget(w), WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(w->id), code), MPFROMHWND(hwnd));
}

MRESULT ControlProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!w->widget) return nullptr;
  switch (w->kind) {
    case Kind::Button:
      return ButtonProc(w, msg, mp1);
    case Kind::ListBox:
      return ListBoxProc(w, msg, mp1, mp2);
    case Kind::ScrollBar:
      return ScrollProc(w, msg, mp1, mp2);
    case Kind::Entry:
      return EntryProc(w, msg, mp1);
    default:
      return nullptr;
  }
}

}  // namespace pm
