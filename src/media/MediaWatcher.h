#pragma once
// Notices removable media (USB sticks, cards, optical discs) the moment they are mounted,
// from the UDisks2 service's signals on a D-Bus bus. Nothing is polled: without the bus or
// without the service the watcher simply never reports.
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <functional>
#include <map>

class QDBusMessage;

namespace media {

class TMediaWatcher : public QObject {
  Q_OBJECT
 public:
  // Listens on `bus` (the system bus in the program, a private one in tests).
  explicit TMediaWatcher(const QDBusConnection& bus, QObject* parent = nullptr);

  // The bus is connected and the signals are subscribed.
  bool Listening() const { return listening_; }

 signals:
  // A removable medium got mounted at `mountPoint` (once per mount).
  void MediumMounted(const QString& mountPoint);

 private slots:
  void OnInterfacesAdded(const QDBusMessage& message);
  void OnPropertiesChanged(const QDBusMessage& message);

 private:
  // The file system object's mount points are now `mountPoints` (UDisks2's "aay").
  void MountPointsAre(const QString& object, const QVariant& mountPoints);
  // Reports `mountPoint` when the block device `object` is on removable media.
  void AnnounceIfRemovable(const QString& object, const QString& mountPoint);
  void GetAll(const QString& object, const QString& interface,
              const std::function<void(const QVariantMap&)>& then);

  QDBusConnection bus_;
  bool listening_ = false;
  std::map<QString, QStringList> mounted_;  // mount points seen, by file system object
};

}  // namespace media
