#pragma once
// The file list's lines: one borrowed record per line. Texts and icons are made only when
// a view asks for a line, so a folder of any size lists at once.
#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "browse/ItemTexts.h"

namespace browse {

class TIconCache;

// The two column sets: disk columns while a catalog is listed, file columns otherwise.
enum class TColumnSet { Disks, Files };
QString ColumnCaption(TColumnSet set, int position);
Qt::Alignment ColumnAlignment(TColumnSet set, int position);
std::vector<int> ColumnPositions(TColumnSet set);

class TFileListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TFileListModel(TIconCache& icons, QObject* parent = nullptr);

  const std::vector<TItemHeader*>& Records() const { return records_; }
  TItemHeader* RecordAt(int row) const;
  int RowOf(const TItemHeader* rec) const;  // -1 when not listed
  TColumnSet ColumnSetShown() const { return set_; }
  int PositionOfColumn(int column) const;

  // Shows `records` with a column set (the view is reset).
  void SetRecords(std::vector<TItemHeader*> records, TColumnSet set);
  void Clear();
  // The records in a new order (the same records); the views' selection is reset.
  void Reorder(std::vector<TItemHeader*> records);
  // Adds or takes away one line.
  void Insert(int row, TItemHeader* rec);
  void Remove(int row);
  // Texts may have changed (sizes format, renames).
  void RefreshTexts();

  void SetTextOptions(const TItemTextOptions& options);
  const TItemTextOptions& TextOptions() const { return options_; }

  // The in-place editor finished a line with this text (the window renames).
  std::function<void(TItemHeader*, const QString&)> OnEdited;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  TIconCache& icons_;
  std::vector<TItemHeader*> records_;
  std::vector<int> columns_;
  TColumnSet set_ = TColumnSet::Files;
  TItemTextOptions options_;
};

}  // namespace browse
