#pragma once
// Notes every change of a tree, with whether one came on another thread than the one that
// made the watch (work apart must change the live tree on the owner's thread only).
#include <thread>

#include "model/DBTree.h"

namespace testsupport {

class TTreeWatch : public DBTreeObserver {
 public:
  explicit TTreeWatch(DBTree& tree) : tree_(tree) { tree_.addObserver(this); }
  ~TTreeWatch() override { tree_.removeObserver(this); }
  void nodesAboutToBeAdded(DBNode*, int, int) override { Note(); }
  void nodesAdded(DBNode*, int, int) override { ++added; }
  void nodeAboutToBeRemoved(DBNode*) override { Note(); }
  void nodeRemoved(DBNode*, int) override { ++removed; }
  void nodeChanged(DBNode*) override { Note(); }
  void childrenAboutToBeReordered(DBNode*) override { Note(); }
  void childrenReordered(DBNode*) override {}

  int changes = 0, added = 0, removed = 0;
  bool offOwner = false;

 private:
  void Note() {
    ++changes;
    offOwner |= std::this_thread::get_id() != owner_;
  }
  DBTree& tree_;
  const std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace testsupport
