#pragma once
// DBTree as a Qt item model: one row per node, the model following every change of the
// tree. A folder whose next level is still in the catalog file shows an expand button;
// expanding it reads that level (fetchMore).
#include <QAbstractItemModel>
#include <functional>

#include "model/DBTree.h"

namespace browse {

class TIconCache;

class TCatalogTreeModel : public QAbstractItemModel, private DBTreeObserver {
  Q_OBJECT
 public:
  TCatalogTreeModel(DBTree& tree, TIconCache& icons, QObject* parent = nullptr);
  ~TCatalogTreeModel() override;

  DBTree& Tree() const { return tree_; }
  DBNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const DBNode* node) const;

  // Reads a folder's next level when it is expanded (the window shows its status).
  std::function<void(DBNode*)> OnExpanding;
  // The view's in-place editor finished with this text (the window renames).
  std::function<void(DBNode*, const QString&)> OnEdited;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // Before a node with its subtree leaves the tree (its records are freed next).
  void NodeAboutToBeRemoved(DBNode* node);
  // After it left and its records were freed; `parent` held it (nullptr for a catalog).
  void NodeRemoved(DBNode* parent);

 private:
  void nodesAboutToBeAdded(DBNode* parent, int first, int last) override;
  void nodesAdded(DBNode* parent, int first, int last) override;
  void nodeAboutToBeRemoved(DBNode* node) override;
  void nodeRemoved(DBNode* parent, int row) override;
  void nodeChanged(DBNode* node) override;
  void childrenAboutToBeReordered(DBNode* parent) override;
  void childrenReordered(DBNode* parent) override;

  const std::vector<DBNode*>& ChildrenOf(const DBNode* parent) const;

  DBTree& tree_;
  TIconCache& icons_;
  QModelIndexList reorderedFrom_;
  std::vector<DBNode*> reorderedNodes_;
};

}  // namespace browse
