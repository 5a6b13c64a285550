/*
 * Serves the rows of a TFoundListState to the views and tells them when that list changes. The
 * list can change before the views hear of it, so shown_ holds the row count last announced, and
 * Grown, Reset and SetState bring it up to date between Qt's begin and end calls. The same three
 * empty bands_, the shading cache that data() hands to InShadedGroup.
 */
#include "search/forms/TFoundListModel.h"

#include <QApplication>
#include <QMimeData>
#include <QPalette>

#include "browse/ItemTexts.h"
#include "lists/forms/ItemDrag.h"
#include "mainwindow/TIconCache.h"
#include "settings/TSettings.h"

namespace search::forms {

namespace {
QBrush GroupTint() {
  const QPalette palette = QApplication::palette();
  const QColor base = palette.base().color(), mark = palette.highlight().color();
  // Seven parts base to one part highlight, per channel: base 255 and highlight 0 give 1785 / 8 =
  // 223. Taking both from the palette keeps the tint in step with dark and light styles.
  auto mix = [](int b, int m) { return (b * 7 + m) / 8; };
  return QColor(mix(base.red(), mark.red()), mix(base.green(), mark.green()), mix(base.blue(), mark.blue()));
}
}  // namespace

TFoundListModel::TFoundListModel(TFoundListState& state, browse::TIconCache& icons, QObject* parent,
                                 const TColumnTable& columns)
    : QAbstractTableModel(parent), state_(&state), icons_(icons), columns_(columns),
      shown_(state.count()) {}

void TFoundListModel::SetState(TFoundListState& state) {
  beginResetModel();
  state_ = &state;
  shown_ = state.count();
  bands_.clear();
  endResetModel();
}

TItemHeader* TFoundListModel::RecordAt(int row) const {
  // Both limits matter: rows past shown_ are not announced yet, and rows past count() are gone
  // although the views may still ask for them until the next reset. Callers must expect null.
  return row >= 0 && row < shown_ && row < state_->count() ? state_->at(row) : nullptr;
}

void TFoundListModel::Grown() {
  const int n = state_->count();
  // A shorter list cannot be told as an insertion, so it becomes a full reset.
  if (n < shown_) {
    Reset();
    return;
  }
  if (n == shown_) return;
  // The last row is inclusive: with 10 rows shown and 13 in the list, rows 10 to 12 are announced.
  // Unlike a reset, this keeps the selection and the scroll position.
  beginInsertRows({}, shown_, n - 1);
  shown_ = n;
  bands_.clear();
  endInsertRows();
}

void TFoundListModel::Reset() {
  beginResetModel();
  shown_ = state_->count();
  bands_.clear();
  endResetModel();
}

void TFoundListModel::SetFormattedSizes(bool on) {
  if (formattedSizes_ == on) return;
  formattedSizes_ = on;
  // An empty list has no last row to name, hence the check.
  if (shown_ > 0)
    emit dataChanged(index(0, columns_.sizeColumn), index(shown_ - 1, columns_.sizeColumn));
}

void TFoundListModel::RefreshTexts() {
  if (shown_ > 0) emit dataChanged(index(0, 0), index(shown_ - 1, columns_.count - 1));
}

int TFoundListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children; tree views rely on the 0.
  return parent.isValid() ? 0 : shown_;
}

int TFoundListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_.count;
}

QVariant TFoundListModel::data(const QModelIndex& index, int role) const {
  TItemHeader* rec = RecordAt(index.row());
  if (!rec) return {};
  switch (role) {
    case Qt::DisplayRole:
      return browse::ShownItemText(rec, columns_.FieldCode(index.column(), AsDisk(rec) != nullptr),
                                   columns_.CellText(rec, index.column(), formattedSizes_));
    case Qt::DecorationRole:
      return index.column() == columns_.nameColumn ? icons_.Icon(icons_.RecordIcon(rec)) : QVariant();
    case Qt::TextAlignmentRole:
      return index.column() == columns_.sizeColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                   : QVariant();
    case Qt::BackgroundRole:
      // Duplicate groups are set apart: every other group is tinted with the selection
      // colour (the alternate base of many styles is too pale to tell groups by).
      return InShadedGroup(*state_, index.row(), bands_) ? QVariant(GroupTint()) : QVariant();
    case Qt::ToolTipRole:
      return index.column() == columns_.nameColumn && settings::Live().DescAsTipsCheck
                 ? QVariant(browse::ItemDescription(rec))
                 : QVariant();
    default:
      return {};
  }
}

QVariant TFoundListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return columns_.Caption(section);
}

Qt::ItemFlags TFoundListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Without a drag source no line can be dragged, whatever the view's own drag setting.
  if (dragSource_ && index.isValid()) f |= Qt::ItemIsDragEnabled;
  return f;
}

QStringList TFoundListModel::mimeTypes() const { return {lists::forms::ItemDragMimeType()}; }

QMimeData* TFoundListModel::mimeData(const QModelIndexList& indexes) const {
  if (!dragSource_ || indexes.isEmpty()) return nullptr;
  auto* mime = new QMimeData;
  // The data carries the source, not the dragged indexes.
  lists::forms::SetItemDragData(mime, *dragSource_);
  return mime;
}

}  // namespace search::forms
