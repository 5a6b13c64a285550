/*
 * Presents the catalog tree to Qt views without copying it: each valid index carries its DBNode
 * pointer, and texts, icons and child lists are read from the tree on request. The model observes
 * the tree and turns its before and after notices into Qt's begin and end calls, which have to
 * come in pairs around the change. Reading deeper levels and renaming are left to the OnExpanding
 * and OnEdited callbacks.
 */
#include "mainwindow/TCatalogTreeModel.h"

#include <QFont>

#include "mainwindow/TIconCache.h"
#include "model/Model.h"
#include "util/Text.h"

namespace browse {

namespace {

// The catalogs' parent is the tree's invisible root, which has no parent of its own.
bool IsRoot(const DBNode* node) { return !node->parent() || !node->parent()->parent(); }

}  // namespace

TCatalogTreeModel::TCatalogTreeModel(DBTree& tree, TIconCache& icons, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), icons_(icons) {
  tree_.addObserver(this);
}

TCatalogTreeModel::~TCatalogTreeModel() { tree_.removeObserver(this); }

const std::vector<DBNode*>& TCatalogTreeModel::ChildrenOf(const DBNode* parent) const {
  return parent ? parent->children() : tree_.roots();
}

DBNode* TCatalogTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<DBNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TCatalogTreeModel::IndexOf(const DBNode* node) const {
  // The invisible root gives an invalid index just as null does, which is how Qt denotes the
  // parent of the top level rows.
  if (!node || !node->parent()) return {};
  return createIndex(node->index(), 0, const_cast<DBNode*>(node));
}

QModelIndex TCatalogTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const auto& children = ChildrenOf(NodeOf(parent));
  if (column != 0 || row < 0 || row >= static_cast<int>(children.size())) return {};
  return createIndex(row, 0, children[row]);
}

QModelIndex TCatalogTreeModel::parent(const QModelIndex& child) const {
  DBNode* node = NodeOf(child);
  if (!node || IsRoot(node)) return {};
  return IndexOf(node->parent());
}

int TCatalogTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(ChildrenOf(NodeOf(parent)).size());
}

int TCatalogTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TCatalogTreeModel::hasChildren(const QModelIndex& parent) const {
  DBNode* node = NodeOf(parent);
  if (!node) return !tree_.roots().empty();
  // A level not read yet has no rows, so the expand button depends on HasChildren and the offset.
  // With no children loaded and HasChildren set, an offset of 120 gives true and an offset of 0
  // gives false.
  return node->childCount() > 0 || (node->HasChildren && canFetchMore(parent));
}

bool TCatalogTreeModel::canFetchMore(const QModelIndex& parent) const {
  DBNode* node = NodeOf(parent);
  auto* folder = node ? AsFolder(node->Data) : nullptr;
  return folder && folder->SubfoldersOffset >= 1;
}

void TCatalogTreeModel::fetchMore(const QModelIndex& parent) {
  if (DBNode* node = NodeOf(parent); node && canFetchMore(parent) && OnExpanding) OnExpanding(node);
}

QVariant TCatalogTreeModel::data(const QModelIndex& index, int role) const {
  DBNode* node = NodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return util::DisplayText(node->Text);
    case Qt::DecorationRole:
      return icons_.NodeIcon(node);
    case Qt::FontRole:
      if (node->Bold) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return {};
  }
}

// True means that the text was handed over, not that the name was accepted. Views learn of a
// changed name through nodeChanged, as no dataChanged is emitted here.
bool TCatalogTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  DBNode* node = NodeOf(index);
  if (!node || role != Qt::EditRole || !OnEdited) return false;
  OnEdited(node, value.toString());
  return true;
}

Qt::ItemFlags TCatalogTreeModel::flags(const QModelIndex& index) const {
  DBNode* node = NodeOf(index);
  // The invalid index stands for the area outside the rows, where drops are accepted too.
  if (!node) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  TItemHeader* rec = node->Data;
  if (rec && (AsCatalog(rec) || AsDisk(rec))) f |= Qt::ItemIsEditable;
  if (rec && AsCatalog(rec))
    f |= Qt::ItemIsDropEnabled;
  else
    f |= Qt::ItemIsDragEnabled;
  return f;
}

void TCatalogTreeModel::nodesAboutToBeAdded(DBNode* parent, int first, int last) {
  beginInsertRows(IndexOf(parent), first, last);
}

void TCatalogTreeModel::nodesAdded(DBNode*, int, int) { endInsertRows(); }

void TCatalogTreeModel::nodeAboutToBeRemoved(DBNode* node) {
  // Sent before the rows are touched, so receivers still find the node, its records and its
  // ancestors in place.
  emit NodeAboutToBeRemoved(node);
  const int row = node->index();
  beginRemoveRows(IndexOf(IsRoot(node) ? nullptr : node->parent()), row, row);
}

void TCatalogTreeModel::nodeRemoved(DBNode* parent, int) {
  endRemoveRows();
  // Sent after endRemoveRows, so receivers can ask for indexes and move the selection on a
  // consistent model.
  emit NodeRemoved(parent);
}

void TCatalogTreeModel::nodeChanged(DBNode* node) {
  const QModelIndex i = IndexOf(node);
  emit dataChanged(i, i);
}

// Persistent indexes, such as the view's current one, store row numbers that the reorder makes
// stale. Those under this parent are noted with their nodes, which can tell their new rows
// afterwards.
void TCatalogTreeModel::childrenAboutToBeReordered(DBNode* parent) {
  const QModelIndex p = IndexOf(parent);
  emit layoutAboutToBeChanged({QPersistentModelIndex(p)});
  reorderedFrom_.clear();
  reorderedNodes_.clear();
  for (const QModelIndex& i : persistentIndexList()) {
    // Deeper indexes need no change: their row within their own parent stays, and the parent is
    // found through the node.
    if (i.parent() != p) continue;
    reorderedFrom_.push_back(i);
    reorderedNodes_.push_back(NodeOf(i));
  }
}

// Both lists must match position by position: for a node moved from row 2 to row 0, the old index
// with row 2 and the new one with row 0 stand at the same place.
void TCatalogTreeModel::childrenReordered(DBNode* parent) {
  QModelIndexList to;
  for (DBNode* node : reorderedNodes_) to.push_back(IndexOf(node));
  changePersistentIndexList(reorderedFrom_, to);
  reorderedFrom_.clear();
  reorderedNodes_.clear();
  emit layoutChanged({QPersistentModelIndex(IndexOf(parent))});
}

}  // namespace browse
