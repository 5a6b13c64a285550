/*
 * Ejects a medium with blocking calls to UDisks2: it finds the block object by its escaped kernel
 * name, reads its drive, unmounts the file system and ejects the drive. Unavailable is returned
 * only before anything has been changed; from the unmount on, an error means Failed.
 */
#include "media/UDisksEject.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <cctype>

namespace media {

namespace {

// UDisks2 object path element: anything but letters, digits and '_' as _xx.
QString UDisksEscape(const QString& name) {
  // Letters and digits pass unchanged, so "sr0" stays "sr0", while "dm-0" becomes "dm_2d0".
  QString out;
  for (char c : name.toUtf8()) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
      out += QChar(c);
    else
      out += QStringLiteral("_%1").arg(static_cast<unsigned char>(c), 2, 16, QChar('0'));
  }
  return out;
}

}  // namespace

EjectOutcome UDisksEjectOnBus(const QString& kernelName) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return EjectOutcome::Unavailable;
  const QString service = QStringLiteral("org.freedesktop.UDisks2");
  const QString blockPath = "/org/freedesktop/UDisks2/block_devices/" + UDisksEscape(kernelName);
  QDBusInterface block(service, blockPath, "org.freedesktop.UDisks2.Block", bus);
  if (!block.isValid()) return EjectOutcome::Unavailable;
  const QString drivePath = block.property("Drive").value<QDBusObjectPath>().path();
  if (drivePath.isEmpty() || drivePath == "/") return EjectOutcome::Unavailable;

  QDBusInterface fs(service, blockPath, "org.freedesktop.UDisks2.Filesystem", bus);
  // A device without a Filesystem interface, such as an empty drive, goes straight to the eject.
  if (fs.isValid()) {
    const QDBusMessage reply = fs.call("Unmount", QVariantMap());
    // Already being unmounted is no obstacle; another error stops before the eject.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() != "org.freedesktop.UDisks2.Error.NotMounted")
      return EjectOutcome::Failed;
  }
  QDBusInterface drive(service, drivePath, "org.freedesktop.UDisks2.Drive", bus);
  const QDBusMessage reply = drive.call("Eject", QVariantMap());
  return reply.type() == QDBusMessage::ErrorMessage ? EjectOutcome::Failed : EjectOutcome::Done;
}

}  // namespace media
