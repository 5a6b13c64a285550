#pragma once
// Where a node stands in its catalog, by names, so that the same place can be found again
// in another reading of the catalog's file (a reload). Names can repeat among siblings:
// each step also counts the siblings of the same name before it.
#include <QByteArray>
#include <utility>
#include <vector>

class DBNode;

namespace catalogio {

using TNodePath = std::vector<std::pair<QByteArray, int>>;  // below the catalog node

TNodePath PathOf(const DBNode* node);
// The node at `path` below `catalogNode`, reading levels of sub-folders as it goes; where
// the path leads nowhere any more, the deepest node it still reaches.
DBNode* NodeAtPath(DBNode* catalogNode, const TNodePath& path);

// The expanded nodes below a catalog (itself included), and their expansion given back in
// another reading of it.
std::vector<TNodePath> ExpandedPaths(const DBNode* catalogNode);
void ExpandPaths(DBNode* catalogNode, const std::vector<TNodePath>& paths);

}  // namespace catalogio
