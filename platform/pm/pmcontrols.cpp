// pmcontrols.cpp - the layer's controls: push and radio buttons, check boxes, static text,
// entry fields, list boxes and scroll bars, with their control messages and notifications.
//
// A control tells its owner (the dialog, or a frame's client for its scroll bars) what the
// user did by posting WM_COMMAND or WM_CONTROL, so notifications keep the order of the input.
// A check box ticks and clears itself on each click and reports BN_CLICKED.
// A scroll bar does not move itself on arrow and page clicks: the program moves it with
// SBM_SETPOS; a slider drag reports SB_SLIDERTRACK while dragging and SB_SLIDERPOSITION once,
// on release.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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

void Notify(HWND hwnd, USHORT code) {
  Window *w = FindWindow(hwnd);
  if (!w) return;
  WinPostMsg(NotifyTarget(w), WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(w->id), code), MPFROMHWND(hwnd));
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
    QObject::connect(button, &QAbstractButton::clicked, [hwnd] { Notify(hwnd, BN_CLICKED); });
  } else if (w->style & BS_AUTOCHECKBOX) {
    button = new QCheckBox(MnemonicText(w->text.c_str()), parent);
    QObject::connect(button, &QAbstractButton::clicked, [hwnd] { Notify(hwnd, BN_CLICKED); });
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
  QObject::connect(edit, &QLineEdit::textChanged, [hwnd] { Notify(hwnd, EN_CHANGE); });
  return edit;
}

QWidget *MakeListBox(Window *w, QWidget *parent) {
  HWND hwnd = w->hwnd;
  auto *list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformItemSizes(true);  // one-line rows: long lists lay out at once
  // Qt makes the first row current, unselected, when the list gets the focus: no choice made.
  QObject::connect(list, &QListWidget::currentRowChanged, [hwnd, list](int row) {
    QListWidgetItem *item = row < 0 ? nullptr : list->item(row);
    if (row < 0 || (item && item->isSelected())) Notify(hwnd, LN_SELECT);
  });
  QObject::connect(list, &QListWidget::itemActivated, [hwnd](QListWidgetItem *) { Notify(hwnd, LN_ENTER); });
  return list;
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

MRESULT ListProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto *list = static_cast<QListWidget *>(w->widget.data());
  int count = list->count();
  SHORT index = static_cast<SHORT>(SHORT1FROMMP(mp1));
  switch (msg) {
    case LM_QUERYITEMCOUNT:
      return MRFROMSHORT(static_cast<USHORT>(count));
    case LM_INSERTITEM: {
      int at = (index < 0 || index > count) ? count : index;
      list->insertItem(at, TextOf(static_cast<PCSZ>(PVOIDFROMMP(mp2))));
      return MRFROMSHORT(static_cast<USHORT>(at));
    }
    case LM_INSERTMULTITEMS: {
      // Many rows at once: one layout of the list instead of one per row.
      const ULONG n = LONGFROMMP(mp1);
      const auto *texts = static_cast<const PCSZ *>(PVOIDFROMMP(mp2));
      QStringList rows;
      rows.reserve(static_cast<qsizetype>(n));
      for (ULONG i = 0; texts && i < n; ++i) rows.append(TextOf(texts[i] ? texts[i] : ""));
      list->addItems(rows);
      return MRFROMSHORT(static_cast<USHORT>(list->count()));
    }
    case LM_DELETEITEM:
      if (index >= 0 && index < count) delete list->takeItem(index);
      return MRFROMSHORT(static_cast<USHORT>(list->count()));
    case LM_DELETEALL: {
      QSignalBlocker quiet(list);
      list->clear();
      return MRFROMLONG(TRUE);
    }
    case LM_SELECTITEM:
      if (index < 0) {
        list->setCurrentRow(-1);
        list->clearSelection();
      } else if (index < count) {
        if (LONGFROMMP(mp2)) list->setCurrentRow(index);
        else if (list->currentRow() == index) list->setCurrentRow(-1);
      } else {
        return MRFROMLONG(FALSE);
      }
      return MRFROMLONG(TRUE);
    case LM_QUERYSELECTION: {
      QList<QListWidgetItem *> selected = list->selectedItems();
      if (selected.isEmpty()) return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
      return MRFROMSHORT(static_cast<USHORT>(list->row(selected.first())));
    }
    case LM_SETTOPINDEX:
      if (index >= 0 && index < count) list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
      return MRFROMLONG(TRUE);
    case LM_QUERYITEMTEXTLENGTH:
      if (index < 0 || index >= count) return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
      return MRFROMSHORT(static_cast<USHORT>(Utf8Of(list->item(index)->text()).size()));
    case LM_QUERYITEMTEXT: {
      LONG cch = SHORT2FROMMP(mp1);
      auto *buffer = static_cast<PSZ>(PVOIDFROMMP(mp2));
      if (index < 0 || index >= count) {
        if (buffer && cch > 0) buffer[0] = '\0';
        return MRFROMSHORT(0);
      }
      return MRFROMSHORT(static_cast<USHORT>(CopyOut(Utf8Of(list->item(index)->text()), cch, buffer)));
    }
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

MRESULT ControlProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!w->widget) return nullptr;
  switch (w->kind) {
    case Kind::Button:
      return ButtonProc(w, msg, mp1);
    case Kind::ListBox:
      return ListProc(w, msg, mp1, mp2);
    case Kind::ScrollBar:
      return ScrollProc(w, msg, mp1, mp2);
    case Kind::Entry:
      if (msg == EM_SETTEXTLIMIT) {
        static_cast<QLineEdit *>(w->widget.data())->setMaxLength(SHORT1FROMMP(mp1));
        return MRFROMLONG(TRUE);
      }
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace pm
