#pragma once
// A custom report's selection: the generator's own copy of the catalog tree, in which the
// user marks, node by node, whether a disk's or folder's files are included. The copy
// grows as the user expands it; gathering turns it into the report's item list. The
// selection is saved to and loaded from layout files (.CRP) that find the same disks
// again by their identity on the medium.
#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

#include "model/Model.h"
#include "reports/ChainRows.h"

namespace reports {

enum TIncludeState : int8_t {
  isNoBox = -1,     // nothing to include (and catalogs)
  isExcluded = 1,   // the node's files are left out
  isIncluded = 2,   // the node's files are reported
};

struct TCustomNode {
  DBNode* source = nullptr;  // the main tree's node
  TCustomNode* parent = nullptr;
  std::vector<std::unique_ptr<TCustomNode>> children;
  int8_t state = isNoBox;
  bool copied = false;    // the next level has been copied from the main tree
  bool expanded = false;  // shown open
  int level = 0;          // 0 catalog, 1 disk, 2 and more folders
  int row() const;        // place among its parent's children (or the roots)
};

// The items of a gathered selection and the chains gathering read (released with
// ReleaseGathered once the report is done with the items). Chains left on file have
// empty places in `items`: their entries are the rows of `onFile`.
struct TGathered {
  std::vector<TItemHeader*> items;
  std::vector<DBNode*> loaded;
  std::shared_ptr<TChainRows> onFile = std::make_shared<TChainRows>();
  bool cancelled = false;
};
void ReleaseGathered(TGathered& gathered);

class TCustomTree {
 public:
  // One node per open catalog with its disks as children.
  explicit TCustomTree(DBTree& tree);

  const std::vector<std::unique_ptr<TCustomNode>>& roots() const { return roots_; }

  // Views follow the copy through these (all optional).
  std::function<void(TCustomNode* parent, int first, int last)> BeforeChildrenAdded;
  std::function<void()> AfterChildrenAdded;
  std::function<void(TCustomNode* node)> NodeChanged;  // state or expanded flag

  // Copies the main node's next level of sub-folders (read from the catalog file when
  // needed) the first time; nothing after that.
  void CopyChildren(TCustomNode* node);
  void SetExpanded(TCustomNode* node, bool expanded);
  // 2 <-> 1; nodes without a box do not change.
  void Toggle(TCustomNode* node);

  // Macros. `levels` counts the node itself as the first level; 0 means all levels.
  void ExpandLevels(TCustomNode* node, int levels);
  void CollapseAll(TCustomNode* node);
  void SetFilesIncluded(TCustomNode* node, int levels, bool include);

  // The report's item list: every disk and folder of the copy in pre-order, each followed,
  // when its files are included, by its archives (when its sub-folders were never copied)
  // and its file entries. `cancelled` is asked now and then.
  // With `from`, only that node's part of the copy is gathered. With `leaveOnFile`, chains
  // not in memory are not read now but left to the report (see TChainRows).
  TGathered Gather(const std::function<bool()>& cancelled = {}, TCustomNode* from = nullptr,
                   bool leaveOnFile = false);

  // The copy's node of a main-tree node, copying the levels above it as needed; nullptr
  // for a node of no open catalog's disks and folders.
  TCustomNode* NodeFor(DBNode* source);

  // The layout file: one line per node of the copy in pre-order, CR LF after each.
  QByteArray SaveLayout() const;
  // Applies a layout file to the copy (collapsed first). Lines that are malformed or name
  // disks or folders not loaded are skipped with what they hold; false when anything was.
  bool LoadLayout(const QByteArray& text);

 private:
  std::unique_ptr<TCustomNode> NewNode(DBNode* source, TCustomNode* parent, int level);
  void Changed(TCustomNode* node);
  void Walk(TCustomNode* node, int depth, int levels, const std::function<void(TCustomNode*, int)>& f);
  void Collapse(TCustomNode* node);
  TCustomNode* FindDisk(uint32_t serial, int64_t clusterSize, int64_t clusters, const QByteArray& name);

  std::vector<std::unique_ptr<TCustomNode>> roots_;
};

// The largest layout file read; anything longer is not one of ours.
constexpr qint64 kMaxLayoutFileSize = 64 * 1024 * 1024;

}  // namespace reports
