#pragma once
// The lines of one list of the compare window: texts and icons are made only for the
// lines a view paints.
#include <QAbstractTableModel>

#include "compare/CompareLists.h"

namespace browse {
class TIconCache;
}

namespace compare::forms {

class TCompareListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TCompareListModel(TCompareLists& lists, browse::TIconCache& icons, QObject* parent = nullptr);

  int List() const { return list_; }
  void SetList(int list);
  // The rows were re-ordered under the view (a sort).
  void Reordered();
  // The records' values were edited elsewhere: every line is painted anew.
  void RefreshTexts();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TCompareLists& lists_;
  browse::TIconCache& icons_;
  int list_ = 0;
};

}  // namespace compare::forms
