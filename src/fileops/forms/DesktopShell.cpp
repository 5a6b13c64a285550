/*
 * Opens documents and folders through QDesktopServices and asks the file manager over the session
 * bus to show an item. Where that call cannot be made or fails, it opens the folder instead,
 * without a selection.
 */
#include "fileops/forms/DesktopShell.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace fileops::forms {

bool TDesktopShell::OpenDocument(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool TDesktopShell::ShowInFileManager(const QString& path, bool isFolder) {
  const QString service = QStringLiteral("org.freedesktop.FileManager1");
  QDBusConnection bus = QDBusConnection::sessionBus();
  // interface() can be null without a connection, so both are tested before the service is looked
  // up.
  if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service)) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/freedesktop/FileManager1"), service,
        isFolder ? QStringLiteral("ShowFolders") : QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // The call blocks for up to 5000 ms. A timeout also comes back as an error message and so
    // leads to the fallback below.
    if (bus.call(call, QDBus::Block, 5000).type() != QDBusMessage::ErrorMessage) return true;
  }
  return OpenDocument(isFolder ? path : QFileInfo(path).path());
}

}  // namespace fileops::forms
