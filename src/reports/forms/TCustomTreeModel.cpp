/*
 * Shows the copied tree to Qt views without keeping any rows of its own. Each index carries a
 * pointer to its node, and rows and parents are looked up in the tree when asked for, so a node
 * must keep its address while an index to it is in use. The tree reports its changes through three
 * callbacks, which become Qt's insert and change signals; a click on a check box goes the other
 * way, through setData().
 */
#include "reports/forms/TCustomTreeModel.h"

#include "mainwindow/TIconCache.h"
#include "util/Text.h"

namespace reports::forms {

TCustomTreeModel::TCustomTreeModel(TCustomTree& tree, browse::TIconCache& icons, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), icons_(icons) {
  // Qt needs every beginInsertRows() matched by an endInsertRows(), so the tree has to call this
  // before it adds nodes first to last, and AfterChildrenAdded once they are in place.
  tree_.BeforeChildrenAdded = [this](TCustomNode* parent, int first, int last) {
    beginInsertRows(IndexOf(parent), first, last);
  };
  tree_.AfterChildrenAdded = [this] { endInsertRows(); };
  tree_.NodeChanged = [this](TCustomNode* node) {
    const QModelIndex i = IndexOf(node);
    emit dataChanged(i, i);
    emit ExpandedChanged(i, node->expanded);
  };
}

// A null parent stands for the invisible root above the top-level nodes, matching Qt's invalid
// index.
const std::vector<std::unique_ptr<TCustomNode>>& TCustomTreeModel::ChildrenOf(const TCustomNode* parent) const {
  return parent ? parent->children : tree_.roots();
}

TCustomNode* TCustomTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TCustomNode*>(index.internalPointer()) : nullptr;
}

// The row is found by scanning the siblings, so the cost grows with their number. A node not found
// among them gives an invalid index.
QModelIndex TCustomTreeModel::IndexOf(const TCustomNode* node) const {
  if (!node) return {};
  const auto& siblings = ChildrenOf(node->parent);
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == node) return createIndex(static_cast<int>(i), 0, const_cast<TCustomNode*>(node));
  return {};
}

QModelIndex TCustomTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const auto& children = ChildrenOf(NodeOf(parent));
  if (column != 0 || row < 0 || row >= static_cast<int>(children.size())) return {};
  return createIndex(row, 0, children[row].get());
}

QModelIndex TCustomTreeModel::parent(const QModelIndex& child) const {
  TCustomNode* n = NodeOf(child);
  return n ? IndexOf(n->parent) : QModelIndex();
}

int TCustomTreeModel::rowCount(const QModelIndex& parent) const {
  return static_cast<int>(ChildrenOf(NodeOf(parent)).size());
}

int TCustomTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TCustomTreeModel::hasChildren(const QModelIndex& parent) const {
  TCustomNode* n = NodeOf(parent);
  if (!n) return !tree_.roots().empty();
  // Levels not copied yet show the expand button while the main tree has (or may have) them.
  return !n->children.empty() || (!n->copied && (n->source->HasChildren || n->source->childCount() > 0));
}

QVariant TCustomTreeModel::data(const QModelIndex& index, int role) const {
  TCustomNode* n = NodeOf(index);
  if (!n) return {};
  switch (role) {
    case Qt::DisplayRole:
      return util::DisplayText(n->source->Text);
    case Qt::DecorationRole:
      return icons_.NodeIcon(n->source);
    case Qt::CheckStateRole:
      // An empty value, unlike Unchecked, makes the view draw no check box at all.
      if (n->state == isNoBox) return {};
      return n->state == isIncluded ? Qt::Checked : Qt::Unchecked;
    default:
      return {};
  }
}

bool TCustomTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TCustomNode* n = NodeOf(index);
  if (!n || role != Qt::CheckStateRole || n->state == isNoBox) return false;
  const bool on = value.value<Qt::CheckState>() == Qt::Checked;
  // Toggle() is given no target state, so it is called only when the wanted state differs; ticking
  // a node already included changes nothing.
  if (on != (n->state == isIncluded)) tree_.Toggle(n);
  return true;
}

Qt::ItemFlags TCustomTreeModel::flags(const QModelIndex& index) const {
  TCustomNode* n = NodeOf(index);
  if (!n) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (n->state != isNoBox) f |= Qt::ItemIsUserCheckable;
  return f;
}

}  // namespace reports::forms
