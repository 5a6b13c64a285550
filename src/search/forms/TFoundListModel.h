#pragma once
// The lines of a result list (or of the user list) over a TFoundListState: texts and icons are made only for the
// lines a view paints, so tens of thousands of hits show at once.
#include <QAbstractTableModel>

#include <optional>

#include "mainwindow/ItemResolver.h"
#include "search/FoundList.h"

namespace browse {
class TIconCache;
}

namespace search::forms {

class TFoundListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TFoundListModel(TFoundListState& state, browse::TIconCache& icons, QObject* parent = nullptr,
                  const TColumnTable& columns = FoundColumns());
  const TColumnTable& Columns() const { return columns_; }

  TFoundListState& State() const { return *state_; }
  // Shows another state (the mode switch).
  void SetState(TFoundListState& state);
  TItemHeader* RecordAt(int row) const;
  // The list grew at its end (hits), or changed in any other way.
  void Grown();
  void Reset();
  void SetFormattedSizes(bool on);
  // The items' values changed (an edit of their properties or descriptions): the views
  // paint every line anew.
  void RefreshTexts();
  // Lines can be dragged; the drag names this source (its target asks it for the items).
  void SetDragSource(TItemSource source) { dragSource_ = source; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }

 private:
  TFoundListState* state_;
  browse::TIconCache& icons_;
  const TColumnTable& columns_;
  int shown_ = 0;  // rows the views know of
  bool formattedSizes_ = true;
  std::optional<TItemSource> dragSource_;
  mutable std::vector<bool> bands_;  // the shaded groups' lines, made when first painted
};

}  // namespace search::forms
