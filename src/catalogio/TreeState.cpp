/*
 * Describes nodes by name and count on the way up to the catalog, and follows such paths down
 * again in another tree. SameNamedBefore and ChildAt must count in the same way, or a path leads
 * to the wrong sibling.
 */
#include "catalogio/TreeState.h"

#include "catalogfile/CatalogReader.h"
#include "model/Model.h"
#include "util/StreamErrors.h"

namespace catalogio {

namespace {

int SameNamedBefore(const DBNode* node) {
  int count = 0;
  for (const DBNode* sibling : node->parent()->children()) {
    if (sibling == node) break;
    if (sibling->Text == node->Text) ++count;
  }
  return count;
}

DBNode* ChildAt(DBNode* node, const std::pair<QByteArray, int>& step) {
  try {
    EnsureSubfolders(node, false, false);
  } catch (const EStreamError&) {
    // A damaged level: only what was read can be found.
  }
  int count = 0;
  // The count rises only on a name match: for the step {"Docs", 1} the first "Docs" compares 0 and
  // is passed over, the second compares 1 and is returned.
  for (DBNode* child : node->children())
    if (child->Text == step.first && count++ == step.second) return child;
  return nullptr;
}

void CollectExpanded(const DBNode* node, std::vector<TNodePath>& paths) {
  // Expanded nodes below a collapsed one are not recorded.
  if (!node->Expanded) return;
  paths.push_back(PathOf(node));
  for (const DBNode* child : node->children()) CollectExpanded(child, paths);
}

}  // namespace

TNodePath PathOf(const DBNode* node) {
  TNodePath path;
  // Stops below the catalog node, whose own path is therefore empty.
  for (; node && node->parent() && node->parent()->parent(); node = node->parent())
    path.insert(path.begin(), {node->Text, SameNamedBefore(node)});
  return path;
}

DBNode* NodeAtPath(DBNode* catalogNode, const TNodePath& path) {
  DBNode* node = catalogNode;
  for (const auto& step : path) {
    DBNode* child = ChildAt(node, step);
    if (!child) break;
    node = child;
  }
  return node;
}

std::vector<TNodePath> ExpandedPaths(const DBNode* catalogNode) {
  std::vector<TNodePath> paths;
  CollectExpanded(catalogNode, paths);
  return paths;
}

void ExpandPaths(DBNode* catalogNode, const std::vector<TNodePath>& paths) {
  // An expanded catalog is in the list as the empty path, which sets this again below.
  catalogNode->Expanded = false;
  for (const TNodePath& path : paths) {
    DBNode* node = NodeAtPath(catalogNode, path);
    // NodeAtPath falls back to the deepest node it reaches; without this test a vanished folder
    // would expand its ancestor instead.
    if (PathOf(node) == path) node->Expanded = true;
  }
}

}  // namespace catalogio
