#include "settings/SettingsMeasures.h"

#include <cmath>

namespace settings {

TTipTiming DescriptionTipTiming(const TSettingsValues& v) {
  TTipTiming t;
  t.initialPause = v.DescWaitBar * 100;
  // Two thirds of the first pause, halves rounded to the even neighbour.
  t.reshowPause = int(std::nearbyint(t.initialPause * 0.67));
  t.hidePause = v.AutohideCheck ? v.DescHideBar * 1000 : -1;
  if (t.hidePause == 0) t.hidePause = -1;
  return t;
}

int ToolbarButtonEdge(const TSettingsValues& v) { return 21 + 2 * v.ButtonSizeBar; }

}  // namespace settings
