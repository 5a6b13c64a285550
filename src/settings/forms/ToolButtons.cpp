/*
 * Sizes and styles a toolbar's icons and tool buttons from the settings, for the actions it holds
 * at the time of the call.
 */
#include "settings/forms/ToolButtons.h"

#include <QToolBar>
#include <QToolButton>

#include "settings/SettingsMeasures.h"

namespace settings::forms {

void FitToolbar(QToolBar* bar, const TSettingsValues& v) {
  const int edge = ToolbarButtonEdge(v);
  bar->setIconSize(QSize(edge - 6, edge - 6));
  for (QAction* a : bar->actions()) {
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    // Separators and other widgets stay as they are.
    if (!button) continue;
    button->setFixedSize(edge, edge);
    button->setAutoRaise(!v.OldButtonsCheck);
  }
}

}  // namespace settings::forms
