#pragma once
// Which items an item command acts on. Every command asks the main window for the items
// of its source instead of reading a tree, list or tool window on its own.
#include <vector>

struct TItemHeader;

enum class TItemSource {
  Tree,       // the tree popup's target, else the selected node
  List,       // the file list's focused and selected lines (not the up item)
  FoundList,  // the search window's result list
  UserList,
  CompareList,
};

struct TCommandItems {
  TItemHeader* focused = nullptr;
  std::vector<TItemHeader*> selected;
  bool empty() const { return !focused && selected.empty(); }
  // What Copy To and Extract To take: the selected items, else the focused one.
  std::vector<TItemHeader*> chosen() const {
    if (!selected.empty() || !focused) return selected;
    return {focused};
  }
};
