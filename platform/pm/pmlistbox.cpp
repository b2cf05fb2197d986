// pmlistbox.cpp - the layer's list box: its rows, its messages and its notifications.
//
// A list box holds its rows as texts, or, once it is given a source (LM_SETVIRTUALITEMS), only
// their number: the text of a row is asked of the source when the row is drawn or queried, so
// that a list of many thousand rows is filled at once and costs only what is on the screen.
// The rows are all one line high (one layout for all of them).
// A row whose text fits is drawn with that text laid out once; the style elides a wider one.
#include <QAbstractListModel>
#include <QApplication>
#include <QCache>
#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <new>
#include <vector>

#include "platform/pm/pmint.h"
#include "platform/pm/pmwidgets.h"

namespace pm {
namespace {

class ListModel : public QAbstractListModel {
 public:
  explicit ListModel(QObject *parent) : QAbstractListModel(parent) {}

  int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : Count(); }
  // The index Qt's list model gives, without its two virtual calls: the view asks for one per row,
  // twice, each time it lays out a list of many thousand rows.
  QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override {
    return row >= 0 && column == 0 && row < Count() && !parent.isValid() ? createIndex(row, column) : QModelIndex();
  }
  QVariant data(const QModelIndex &index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count()) return {};
    return Text(index.row());
  }

  int Count() const { return IsVirtual() ? virtualCount_ : static_cast<int>(rows_.size()); }
  bool IsVirtual() const { return source_.pfnText != nullptr; }

  QString Text(int row) const {
    if (!IsVirtual()) return rows_[static_cast<size_t>(row)];
    char buffer[2048];
    ULONG n = source_.pfnText(source_.pUser, static_cast<ULONG>(row), buffer, sizeof(buffer));
    if (n >= sizeof(buffer)) n = sizeof(buffer) - 1;
    return TextOf(buffer, n);
  }

  // A list with a source takes no rows of its own (until LM_DELETEALL).
  int Insert(int at, QStringList texts) {
    if (IsVirtual() || texts.isEmpty()) return Count();
    beginInsertRows(QModelIndex(), at, at + static_cast<int>(texts.size()) - 1);
    rows_.insert(rows_.begin() + at, texts.begin(), texts.end());
    endInsertRows();
    return at;
  }
  void Remove(int row) {
    if (IsVirtual()) return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
  }
  void Clear() {
    beginResetModel();
    rows_.clear();
    source_ = LISTITEMSOURCE{};
    virtualCount_ = 0;
    endResetModel();
  }
  // The same source with more rows keeps the rows shown and the selection.
  void SetVirtual(int count, const LISTITEMSOURCE *pSource) {
    const bool same = IsVirtual() && (!pSource || (pSource->pfnText == source_.pfnText && pSource->pUser == source_.pUser));
    if (!same) {
      if (!pSource || !pSource->pfnText) return;
      beginResetModel();
      rows_.clear();
      source_ = *pSource;
      virtualCount_ = count;
      endResetModel();
    } else if (count > virtualCount_) {
      beginInsertRows(QModelIndex(), virtualCount_, count - 1);
      virtualCount_ = count;
      endInsertRows();
    } else if (count < virtualCount_) {
      beginRemoveRows(QModelIndex(), count, virtualCount_ - 1);
      virtualCount_ = count;
      endRemoveRows();
    }
  }

 private:
  std::vector<QString> rows_;
  LISTITEMSOURCE source_{};
  int virtualCount_ = 0;
};

// The focus frame of a row, as the style draws it after the row's text.
void DrawFocus(QPainter *painter, QStyleOptionViewItem opt, QStyle *style, const QWidget *widget) {
  opt.state |= QStyle::State_HasFocus;
  QStyleOptionFocusRect frame;
  frame.QStyleOption::operator=(opt);
  frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
  frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
  const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  frame.backgroundColor = opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
  style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
}

// Draws a row as the style does, but lays out and shapes its text once instead of for each of
// the style's measures; a text too wide for its row is left to the style, which elides it.
//
// The layouts of the rows drawn last, in every list box, are kept with their shaped glyphs (at
// most LayoutsKept of them, by text, font and room), so that a row drawn again (a scroll back, a
// new selection, the same hits listed in a dialog opened again) is not laid out and shaped again;
// without its glyphs kept, a layout is shaped once more each time it is drawn.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    if (text.isEmpty() || (opt.features & QStyleOptionViewItem::WrapText)) return QStyledItemDelegate::paint(painter, option, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    opt.text.clear();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
    const LaidOutRow *row = LayoutOf(text, opt, textRect.width());
    if (!row || !row->fits || !(opt.displayAlignment & Qt::AlignVCenter))
      return QStyledItemDelegate::paint(painter, option, index);
    const bool focus = opt.state & QStyle::State_HasFocus;
    opt.state &= ~QStyle::State_HasFocus;  // the focus frame goes over the text, as the style draws it
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);  // background and selection
    QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    const QRect lineRect = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                               QSize(textRect.width(), static_cast<int>(row->height)), textRect);
    row->layout.draw(painter, QPointF(textRect.x(), lineRect.y()));
    if (focus) DrawFocus(painter, opt, style, widget);
    painter->restore();
  }

 private:
  static constexpr int LayoutsKept = 256;  // a few screens of rows
  struct LaidOutRow {
    LaidOutRow(const QString &text, const QFont &font) : layout(text, font) {}
    QTextLayout layout;
    qreal height = 0;   // of its one line
    bool fits = false;  // one line, no wider than the room it was laid out in
  };
  // The row text's layout in the room of Width pixels, as the option's font and direction give
  // it; kept for the next paint. Null only when memory runs out.
  const LaidOutRow *LayoutOf(const QString &text, const QStyleOptionViewItem &opt, int width) const {
    const QString key = QString::number(width) + QLatin1Char('\x1f') + QString::number(int(opt.direction)) +
                        QLatin1Char('\x1f') + QString::number(int(opt.displayAlignment)) + QLatin1Char('\x1f') +
                        opt.font.key() + QLatin1Char('\x1f') + text;
    QCache<QString, LaidOutRow> &kept = KeptLayouts();
    if (const LaidOutRow *row = kept.object(key)) return row;
    auto *row = new (std::nothrow) LaidOutRow(text, opt.font);
    if (!row) return nullptr;
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    row->layout.setTextOption(textOption);
    row->layout.setCacheEnabled(true);  // keeps the shaped glyphs: a kept layout is drawn without shaping again
    row->layout.beginLayout();
    QTextLine line = row->layout.createLine();
    line.setLineWidth(width);
    const bool oneLine = !row->layout.createLine().isValid();
    row->height = line.height();
    row->fits = oneLine && line.naturalTextWidth() <= width;
    // A row too wide is drawn by the style, never from its layout: its glyphs go as it ends, so
    // that what is kept stays within a row's room however long the rows' texts are.
    if (!row->fits) row->layout.setCacheEnabled(false);
    row->layout.endLayout();
    kept.insert(key, row);  // the cache owns it now
    return kept.object(key);
  }
  // Shared by the list boxes of the run (all drawn on the window thread); emptied as the
  // application quits, while its fonts are still there.
  static QCache<QString, LaidOutRow> &KeptLayouts() {
    static QCache<QString, LaidOutRow> *kept = [] {
      auto *cache = new QCache<QString, LaidOutRow>(LayoutsKept);
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, [cache] { cache->clear(); });
      return cache;
    }();
    return *kept;
  }
};

QListView *ViewOf(Window *w) { return static_cast<QListView *>(w->widget.data()); }
ListModel *ModelOf(QListView *view) { return static_cast<ListModel *>(view->model()); }

void SelectRow(QListView *view, int row) {
  QItemSelectionModel *selection = view->selectionModel();
  if (row < 0) {
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    selection->clearSelection();
  } else {
    selection->setCurrentIndex(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
  }
}

int SelectedRow(QListView *view) {
  const QModelIndexList selected = view->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

}  // namespace

QWidget *MakeListBox(Window *w, QWidget *parent) {
  HWND hwnd = w->hwnd;
  auto *view = new QListView(parent);
  view->setModel(new ListModel(view));
  view->setItemDelegate(new RowDelegate(view));
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setUniformItemSizes(true);  // one-line rows: long lists lay out at once
  QItemSelectionModel *selection = view->selectionModel();
  // Qt makes the first row current, unselected, when the list gets the focus: no choice made.
  QObject::connect(selection, &QItemSelectionModel::currentRowChanged,
                   [hwnd, selection](const QModelIndex &current, const QModelIndex &) {
                     if (!current.isValid() || selection->isSelected(current)) NotifyOwner(hwnd, LN_SELECT);
                   });
  QObject::connect(view, &QAbstractItemView::activated, [hwnd](const QModelIndex &) { NotifyOwner(hwnd, LN_ENTER); });
  return view;
}

MRESULT ListBoxProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2) {
  QListView *view = ViewOf(w);
  ListModel *model = ModelOf(view);
  const int count = model->Count();
  const SHORT index = static_cast<SHORT>(SHORT1FROMMP(mp1));
  switch (msg) {
    case LM_QUERYITEMCOUNT:
      return MRFROMSHORT(static_cast<USHORT>(count));
    case LM_INSERTITEM: {
      const int at = (index < 0 || index > count) ? count : index;
      return MRFROMSHORT(static_cast<USHORT>(model->Insert(at, {TextOf(static_cast<PCSZ>(PVOIDFROMMP(mp2)))})));
    }
    case LM_INSERTMULTITEMS: {
      const ULONG n = LONGFROMMP(mp1);
      const auto *texts = static_cast<const PCSZ *>(PVOIDFROMMP(mp2));
      QStringList rows;
      rows.reserve(static_cast<qsizetype>(n));
      for (ULONG i = 0; texts && i < n; ++i) rows.append(TextOf(texts[i] ? texts[i] : ""));
      model->Insert(count, std::move(rows));
      return MRFROMSHORT(static_cast<USHORT>(model->Count()));
    }
    case LM_SETVIRTUALITEMS:
      model->SetVirtual(static_cast<int>(LONGFROMMP(mp1)), static_cast<const LISTITEMSOURCE *>(PVOIDFROMMP(mp2)));
      return MRFROMLONG(model->IsVirtual() ? TRUE : FALSE);
    case LM_DELETEITEM:
      if (index >= 0 && index < count) model->Remove(index);
      return MRFROMSHORT(static_cast<USHORT>(model->Count()));
    case LM_DELETEALL: {
      QSignalBlocker quiet(view->selectionModel());
      model->Clear();
      return MRFROMLONG(TRUE);
    }
    case LM_SELECTITEM:
      if (index < 0) {
        SelectRow(view, -1);
      } else if (index < count) {
        if (LONGFROMMP(mp2)) SelectRow(view, index);
        else if (view->currentIndex().row() == index) SelectRow(view, -1);
      } else {
        return MRFROMLONG(FALSE);
      }
      return MRFROMLONG(TRUE);
    case LM_QUERYSELECTION: {
      const int row = SelectedRow(view);
      return MRFROMSHORT(static_cast<USHORT>(row < 0 ? LIT_NONE : row));
    }
    case LM_SETTOPINDEX:
      if (index >= 0 && index < count) view->scrollTo(model->index(index, 0), QAbstractItemView::PositionAtTop);
      return MRFROMLONG(TRUE);
    case LM_QUERYITEMTEXTLENGTH:
      if (index < 0 || index >= count) return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
      return MRFROMSHORT(static_cast<USHORT>(Utf8Of(model->Text(index)).size()));
    case LM_QUERYITEMTEXT: {
      LONG cch = SHORT2FROMMP(mp1);
      auto *buffer = static_cast<PSZ>(PVOIDFROMMP(mp2));
      if (index < 0 || index >= count) {
        if (buffer && cch > 0) buffer[0] = '\0';
        return MRFROMSHORT(0);
      }
      return MRFROMSHORT(static_cast<USHORT>(CopyOut(Utf8Of(model->Text(index)), cch, buffer)));
    }
    default:
      return nullptr;
  }
}

int ListBoxCount(Window *w) { return ModelOf(ViewOf(w))->Count(); }
bool ListBoxHasSource(Window *w) { return ModelOf(ViewOf(w))->IsVirtual(); }
std::string ListBoxText(Window *w, int row) { return Utf8Of(ModelOf(ViewOf(w))->Text(row)); }
int ListBoxSelection(Window *w) { return SelectedRow(ViewOf(w)); }
void ListBoxSelect(Window *w, int row) { SelectRow(ViewOf(w), row < ListBoxCount(w) ? row : -1); }

}  // namespace pm
