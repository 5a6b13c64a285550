#pragma once
// Numbers the windows take from the settings: description tip timing and toolbar button
// size.
#include "settings/TSettingsValues.h"

namespace settings {

struct TTipTiming {
  int initialPause = 0;  // ms before a tip shows
  int reshowPause = 0;   // ms when moving from one tip to the next
  int hidePause = 0;     // ms a tip stays; -1 = no limit
};

// Over the tree, the file list, the search results, the user list and the compare lists.
TTipTiming DescriptionTipTiming(const TSettingsValues& v);
// Over every other control.
constexpr TTipTiming kStandardTipTiming{800, 50, 2500};

// Toolbar buttons are square: 21 pixels plus 2 per ButtonSizeBar step.
int ToolbarButtonEdge(const TSettingsValues& v);

}  // namespace settings
