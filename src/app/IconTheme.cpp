/*
 * Keeps the current theme when it has a "folder" icon, and otherwise makes the first installed
 * theme of a fixed list the fallback.
 */
#include "app/IconTheme.h"

#include <QFileInfo>
#include <QIcon>

namespace app {

void UseInstalledIconTheme() {
  if (QIcon::hasThemeIcon(QStringLiteral("folder"))) return;
  // The list order is the preference: breeze in the last search path still beats Adwaita in the
  // first.
  for (const char* theme : {"breeze", "Adwaita", "oxygen", "Tango", "gnome"}) {
    for (const QString& folder : QIcon::themeSearchPaths()) {
      if (QFileInfo::exists(folder + '/' + QLatin1String(theme) + "/index.theme")) {
        QIcon::setFallbackThemeName(QLatin1String(theme));
        return;
      }
    }
  }
}

}  // namespace app
