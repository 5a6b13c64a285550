/*
 * Keeps one folder path in the live settings store under a single value name, so the folder one
 * command remembers is what the next is offered.
 */
#include "fileops/LastFolder.h"

#include <QDir>
#include <QFileInfo>

#include "settings/TSettings.h"

namespace fileops {

namespace {
const QString kLastFolderValue = QStringLiteral("LastFileFolder");
}

QString ProposedFolder() {
  const QString last =
      settings::Live().Store().ReadString(QString(), kLastFolderValue).value_or(QString());
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void RememberFolder(const QString& folder) {
  settings::Live().Store().WriteString(QString(), kLastFolderValue, folder);
}

}  // namespace fileops
