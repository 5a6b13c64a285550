#pragma once
// The result list's lines over a TFoundListState: texts and icons are made only for the
// lines a view paints, so tens of thousands of hits show at once.
#include <QAbstractTableModel>

#include "search/FoundList.h"

namespace browse {
class TIconCache;
}

namespace search::forms {

class TFoundListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TFoundListModel(TFoundListState& state, browse::TIconCache& icons, QObject* parent = nullptr);

  TFoundListState& State() const { return *state_; }
  // Shows another state (the mode switch).
  void SetState(TFoundListState& state);
  TItemHeader* RecordAt(int row) const;
  // The list grew at its end (hits), or changed in any other way.
  void Grown();
  void Reset();
  void SetFormattedSizes(bool on);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TFoundListState* state_;
  browse::TIconCache& icons_;
  int shown_ = 0;  // rows the views know of
  bool formattedSizes_ = true;
};

}  // namespace search::forms
