#pragma once
// The custom report's tree copy as a Qt item model: one row per copied node, a check box
// for the nodes whose files can be included, the main tree's icons.
#include <QAbstractItemModel>

#include "reports/CustomTree.h"

namespace browse {
class TIconCache;
}

namespace reports::forms {

class TCustomTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  TCustomTreeModel(TCustomTree& tree, browse::TIconCache& icons, QObject* parent = nullptr);

  TCustomNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const TCustomNode* node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The copy opened or closed a node (a macro, a loaded layout): the view follows.
  void ExpandedChanged(const QModelIndex& index, bool expanded);

 private:
  const std::vector<std::unique_ptr<TCustomNode>>& ChildrenOf(const TCustomNode* parent) const;

  TCustomTree& tree_;
  browse::TIconCache& icons_;
};

}  // namespace reports::forms
