#pragma once
// Toolbar buttons in the size and style the settings give every toolbar of the program:
// square, 21 pixels plus 2 per ButtonSizeBar step, flat unless OldButtonsCheck is set.
#include "settings/TSettingsValues.h"

class QToolBar;

namespace settings::forms {

void FitToolbar(QToolBar* bar, const TSettingsValues& v);

}  // namespace settings::forms
