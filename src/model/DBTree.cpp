/*
 * Maintains the nodes beneath an invisible root_ and tells the observers before and after each
 * structural change. Observers get nullptr as the parent of a top-level node, so root_ stays
 * hidden from them. The tree owns its nodes: Delete frees a subtree with its records, and TakeIn
 * moves one over from another tree without freeing anything.
 */
#include "model/DBTree.h"

#include <algorithm>

#include "model/Model.h"

int DBNode::index() const {
  // Only a node without a parent, such as root_, gives -1; for others the search is linear in the
  // number of siblings.
  if (!parent_) return -1;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Climbs until the parent is the invisible root, the one node that has no parent itself.
DBNode* DBNode::rootNode() {
  DBNode* n = this;
  while (n->parent_ && n->parent_->parent_) n = n->parent_;
  return n;
}

DBTree::DBTree() { root_.tree_ = this; }

// Taking roots from the back spares shifting the rest. Observers still registered are called for
// each root, so they must outlive the tree or be removed first.
DBTree::~DBTree() {
  while (!root_.children_.empty()) Delete(root_.children_.back());
  CompactItemLists();  // the entries of the records freed here are dropped, not left empty
}

DBNode* DBTree::AddChild(DBNode* parent, const QByteArray& text, TItemHeader* data) {
  DBNode* p = parent ? parent : &root_;
  int row = p->childCount();
  DBNode* invisibleParent = p == &root_ ? nullptr : p;
  for (auto* o : observers_) o->nodesAboutToBeAdded(invisibleParent, row, row);
  auto* n = new DBNode;
  n->tree_ = this;
  n->parent_ = p;
  n->Text = text;
  n->Data = data;
  p->children_.push_back(n);
  for (auto* o : observers_) o->nodesAdded(invisibleParent, row, row);
  return n;
}

void DBTree::destroySubtree(DBNode* node) {
  // Children go first. A child does not erase itself from this vector, so the loop stays valid,
  // and the vector is emptied before the node's own record is released.
  for (DBNode* c : node->children_) destroySubtree(c);
  node->children_.clear();
  ReleaseItems(node, true, false);
  delete node;
}

void DBTree::Delete(DBNode* node) {
  DBNode* p = node->parent_;
  for (auto* o : observers_) o->nodeAboutToBeRemoved(node);
  // The row must be found while the node is still linked; afterwards observers get only parent and
  // row, as the node is gone.
  int row = node->index();
  p->children_.erase(p->children_.begin() + row);
  destroySubtree(node);
  for (auto* o : observers_) o->nodeRemoved(p == &root_ ? nullptr : p, row);
}

void DBTree::adoptSubtree(DBNode* node) {
  node->tree_ = this;
  for (DBNode* c : node->children_) adoptSubtree(c);
}

// `node` must be a root of `from`: its row is used to erase from that tree's roots, so a deeper
// node would remove the wrong entry.
DBNode* DBTree::TakeIn(DBNode* parent, DBTree& from, DBNode* node) {
  auto& roots = from.root_.children_;
  const int fromRow = node->index();
  for (auto* o : from.observers_) o->nodeAboutToBeRemoved(node);
  roots.erase(roots.begin() + fromRow);
  for (auto* o : from.observers_) o->nodeRemoved(nullptr, fromRow);
  DBNode* p = parent ? parent : &root_;
  const int row = p->childCount();
  for (auto* o : observers_) o->nodesAboutToBeAdded(parent, row, row);
  node->parent_ = p;
  // Every node of the subtree must name this tree before the observers hear of it.
  adoptSubtree(node);
  p->children_.push_back(node);
  for (auto* o : observers_) o->nodesAdded(parent, row, row);
  return node;
}

void DBTree::Reorder(DBNode* parent, std::vector<DBNode*> order) {
  DBNode* p = parent ? parent : &root_;
  for (auto* o : observers_) o->childrenAboutToBeReordered(parent);
  // Taken over unchecked: a node left out would never be freed, and one listed twice would be
  // freed twice.
  p->children_ = std::move(order);
  for (auto* o : observers_) o->childrenReordered(parent);
}

void DBTree::NotifyChanged(DBNode* node) {
  for (auto* o : observers_) o->nodeChanged(node);
}

// Do not add or remove observers from within a notification, as the loops there run directly over
// this vector.
void DBTree::addObserver(DBTreeObserver* o) { observers_.push_back(o); }

void DBTree::removeObserver(DBTreeObserver* o) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}
