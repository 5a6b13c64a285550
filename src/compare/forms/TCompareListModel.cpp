/*
 * Presents one list of a TCompareLists as a flat table, fetching each cell from the lists on
 * demand and storing nothing but the list number. The lists are held by reference, so they must
 * outlive the model's use. Whoever changes them has to report it: SetList resets, Reordered
 * follows a sort, RefreshTexts follows edited values.
 */
#include "compare/forms/TCompareListModel.h"

#include "browse/ItemTexts.h"
#include "mainwindow/TIconCache.h"
#include "settings/TSettings.h"

namespace compare::forms {

TCompareListModel::TCompareListModel(TCompareLists& lists, browse::TIconCache& icons,
                                     QObject* parent)
    : QAbstractTableModel(parent), lists_(lists), icons_(icons) {}

// The reset makes attached views drop selection and current line, which TCompareForm::ShowList
// then sets again.
void TCompareListModel::SetList(int list) {
  beginResetModel();
  list_ = list;
  endResetModel();
}

// Persistent indexes are not remapped, so a selection keeps its old row numbers until
// TCompareForm::SortByColumn moves it.
void TCompareListModel::Reordered() {
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

void TCompareListModel::RefreshTexts() {
  // An empty list has no last row to build the range from.
  if (const int n = lists_.Count(list_); n > 0) emit dataChanged(index(0, 0), index(n - 1, ccColumnCount - 1));
}

int TCompareListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : lists_.Count(list_);
}

int TCompareListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ccColumnCount;
}

QVariant TCompareListModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  if (row < 0 || row >= lists_.Count(list_)) return {};
  TItemHeader* rec = lists_.Record(list_, row);
  switch (role) {
    case Qt::DisplayRole:
      return lists_.CellText(list_, row, index.column(), settings::Live().FormattedSizesCheck);
    case Qt::DecorationRole:
      if (index.column() != ccName) return {};
      // A line without a catalog record takes its icon from the new file's name.
      return icons_.Icon(rec ? icons_.RecordIcon(rec)
                             : icons_.FileIcon(QString::fromUtf8(lists_.NewFiles().at(row).name)));
    case Qt::TextAlignmentRole:
      return IsSizeColumn(index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
      // Descriptions as hints only where the lines are catalog records.
      return rec && index.column() == ccName && settings::Live().DescAsTipsCheck
                 ? QVariant(browse::ItemDescription(rec))
                 : QVariant();
    default:
      return {};
  }
}

QVariant TCompareListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return CompareColumnCaption(section);
}

}  // namespace compare::forms
