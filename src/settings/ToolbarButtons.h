#pragma once
// The main window's toolbar as designed: every control left to right with its fixed tag.
// The toolbar is built from this table and stored layouts are merged with it, so a button
// added here appears on the toolbar and joins every stored layout by itself.
#include <span>

namespace settings {

struct TToolbarButtonDef {
  int tag;             // 1-254; stored layouts name buttons by it
  const char* button;  // the button's name; nullptr for a separator of the design order
  const char* action;  // the main window's command the button carries out
  bool Separator() const { return button == nullptr; }
};

std::span<const TToolbarButtonDef> ToolbarButtons();
// The button with this tag; nullptr for separators and tags of no button.
const TToolbarButtonDef* ToolbarButtonOfTag(int tag);

}  // namespace settings
