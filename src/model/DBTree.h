#pragma once
// The catalog tree: roots are catalogs, their children disks, below them folders. Each
// node carries the record of its item. The desktop program shows it through a model/view
// adapter (an observer); the cli and the search use it without any widget.
#include <QByteArray>
#include <vector>

#include "model/Types.h"

struct TItemHeader;
class DBTree;

// Icons the tree shows; a disk's icon is iiDriveBase + its media kind.
enum TTreeIcon : int16_t {
  iiNone = -1,
  iiCatalog = 0,
  iiFolderClosed,
  iiFolderOpen,
  iiArchiveClosed,
  iiArchiveOpen,
  iiVirtualRoot,
  iiDriveUnknown,
  iiDriveBase = 16,  // + media kind 0-15
};

class DBNode {
 public:
  DBNode* parent() const { return parent_; }
  const std::vector<DBNode*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  DBNode* child(int i) const { return children_[i]; }
  int index() const;  // position among its parent's children
  DBTree* tree() const { return tree_; }
  // The catalog node above (or this one when it is a catalog).
  DBNode* rootNode();

  QByteArray Text;  // the item's name (bytes as stored)
  TItemHeader* Data = nullptr;
  TTreeIcon ImageIndex = iiNone;
  TTreeIcon SelectedIndex = iiNone;
  bool Bold = false;
  bool HasChildren = false;  // shows the expand button before its children are read
  bool Expanded = false;

 private:
  friend class DBTree;
  DBTree* tree_ = nullptr;
  DBNode* parent_ = nullptr;
  std::vector<DBNode*> children_;
};

// Notified of every structural change, so views can follow.
class DBTreeObserver {
 public:
  virtual ~DBTreeObserver() = default;
  virtual void nodesAboutToBeAdded(DBNode* parent, int first, int last) = 0;
  virtual void nodesAdded(DBNode* parent, int first, int last) = 0;
  virtual void nodeAboutToBeRemoved(DBNode* node) = 0;
  virtual void nodeRemoved(DBNode* parent, int row) = 0;
  virtual void nodeChanged(DBNode* node) = 0;
  virtual void childrenAboutToBeReordered(DBNode* parent) = 0;
  virtual void childrenReordered(DBNode* parent) = 0;
};

class DBTree {
 public:
  DBTree();
  ~DBTree();  // deletes every node (freeing its records)
  DBTree(const DBTree&) = delete;
  DBTree& operator=(const DBTree&) = delete;

  const std::vector<DBNode*>& roots() const { return root_.children_; }
  // Appends a node at the end of `parent`'s children (a root when parent is nullptr).
  DBNode* AddChild(DBNode* parent, const QByteArray& text, TItemHeader* data = nullptr);
  // Removes a node with its whole subtree; every removed node's record is freed through
  // the deletion event (ReleaseItems) before the node goes.
  void Delete(DBNode* node);
  // Moves `node`, a root of `from`, with its subtree to the end of `parent`'s children: a
  // subtree built apart (a disk being scanned, on a worker thread) joins this tree in one
  // step, the observers told of one new node. Returns the node.
  DBNode* TakeIn(DBNode* parent, DBTree& from, DBNode* node);
  // Re-orders `parent`'s children; `order` is a permutation of them.
  void Reorder(DBNode* parent, std::vector<DBNode*> order);
  void NotifyChanged(DBNode* node);

  void addObserver(DBTreeObserver* o);
  void removeObserver(DBTreeObserver* o);

 private:
  void destroySubtree(DBNode* node);
  void adoptSubtree(DBNode* node);
  DBNode root_;  // invisible; its children are the catalogs
  std::vector<DBTreeObserver*> observers_;
};
