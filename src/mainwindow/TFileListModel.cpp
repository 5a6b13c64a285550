/*
 * Serves the list's records to the views as a table and keeps no text of its own. A view's column
 * is first turned into a position of the current column set through columns_, and the position
 * picks the caption, the alignment and the item text. Changes of records_ are wrapped in the begin
 * and end calls of Qt's model, which the views need to keep their rows and selection in step. An
 * edit made in place is handed to OnEdited and changes nothing here.
 */
#include "mainwindow/TFileListModel.h"

#include <algorithm>

#include "mainwindow/TIconCache.h"

namespace browse {

// A position outside the set gives an empty text, which ColumnPositions relies on to find where
// the set ends.
QString ColumnCaption(TColumnSet set, int position) {
  static const char* const kDisk[] = {"Disk Name",  "Media Type",   "Volume Name", "Capacity",
                                      "Free Space", "Last Updated", "Description"};
  static const char* const kFile[] = {"Filename", "Ext",  "Size",        "Date",
                                      "Time",     "Attr", "Description", "Category"};
  if (set == TColumnSet::Disks) return position >= 0 && position < 7 ? kDisk[position] : "";
  return position >= 0 && position < 8 ? kFile[position] : "";
}

Qt::Alignment ColumnAlignment(TColumnSet set, int position) {
  const bool right =
      set == TColumnSet::Disks ? position >= 3 && position <= 5 : position >= 2 && position <= 4;
  if (right) return Qt::AlignRight | Qt::AlignVCenter;
  if (set == TColumnSet::Files && position == cpAttr) return Qt::AlignCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

std::vector<int> ColumnPositions(TColumnSet set) {
  std::vector<int> p;
  // Eight is the size of the larger set; for disks position 7 has no caption, which leaves 0 to 6.
  for (int i = 0; i < 8; ++i)
    if (!ColumnCaption(set, i).isEmpty()) p.push_back(i);
  return p;
}

TFileListModel::TFileListModel(TIconCache& icons, QObject* parent)
    : QAbstractTableModel(parent), icons_(icons) {
  columns_ = ColumnPositions(set_);
}

TItemHeader* TFileListModel::RecordAt(int row) const {
  return row >= 0 && row < static_cast<int>(records_.size()) ? records_[row] : nullptr;
}

int TFileListModel::RowOf(const TItemHeader* rec) const {
  auto it = std::find(records_.begin(), records_.end(), rec);
  return it == records_.end() ? -1 : static_cast<int>(it - records_.begin());
}

int TFileListModel::PositionOfColumn(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column] : -1;
}

void TFileListModel::SetRecords(std::vector<TItemHeader*> records, TColumnSet set) {
  beginResetModel();
  records_ = std::move(records);
  set_ = set;
  columns_ = ColumnPositions(set);
  endResetModel();
}

void TFileListModel::Clear() { SetRecords({}, set_); }

// The full reset also covers a list that is one line longer or shorter, as when the main window
// adds or removes the up item.
void TFileListModel::Reorder(std::vector<TItemHeader*> records) {
  beginResetModel();
  records_ = std::move(records);
  endResetModel();
}

void TFileListModel::Insert(int row, TItemHeader* rec) {
  // `row` must be from 0 to the number of records; that number itself appends.
  beginInsertRows({}, row, row);
  records_.insert(records_.begin() + row, rec);
  endInsertRows();
}

void TFileListModel::Remove(int row) {
  if (row < 0 || row >= static_cast<int>(records_.size())) return;
  beginRemoveRows({}, row, row);
  records_.erase(records_.begin() + row);
  endRemoveRows();
}

void TFileListModel::RefreshTexts() {
  // An empty list has no valid corner indexes to report.
  if (!records_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TFileListModel::SetTextOptions(const TItemTextOptions& options) {
  options_ = options;
  RefreshTexts();
}

int TFileListModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children; without the 0 a tree view would find the whole list again
  // under each line.
  return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int TFileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
  TItemHeader* rec = RecordAt(index.row());
  const int position = PositionOfColumn(index.column());
  if (!rec || position < 0) return {};
  switch (role) {
    case Qt::DisplayRole:
      // The editor starts from the plain ItemText; only the display goes through ShownItemText.
      return ShownItemText(rec, position, ItemText(rec, position, options_));
    case Qt::EditRole:
      return ItemText(rec, position, options_);
    case Qt::DecorationRole:
      return position == cpName ? icons_.Icon(icons_.RecordIcon(rec)) : QVariant();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(set_, position));
    default:
      return {};
  }
}

bool TFileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TItemHeader* rec = RecordAt(index.row());
  // No dataChanged is sent from here, so whoever handles OnEdited has to see to it that the line
  // is refreshed.
  if (!rec || role != Qt::EditRole || !OnEdited) return false;
  OnEdited(rec, value.toString());
  return true;
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  const int position = PositionOfColumn(section);
  if (role == Qt::DisplayRole) return ColumnCaption(set_, position);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(set_, position));
  return {};
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex& index) const {
  TItemHeader* rec = RecordAt(index.row());
  if (!rec) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  if (index.column() == 0 && (AsDisk(rec) || AsCatalog(rec))) f |= Qt::ItemIsEditable;
  return f;
}

}  // namespace browse
