#include "mainwindow/HelpManual.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include "mainwindow/TIconCache.h"

namespace browse {

namespace {

// The manual's files as they are in the program's resources, copied where a browser can
// read them; files already there with the same size are left alone.
QString UnpackedManual() {
  TIconCache::EnsureResources();
  const QString target =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/manual";
  QDir().mkpath(target);
  QDirIterator it(":/manual", QDir::Files);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString copy = target + '/' + it.fileName();
    QFile existing(copy);
    QFile original(source);
    if (existing.exists() && existing.size() == original.size()) continue;
    QFile::remove(copy);
    if (QFile::copy(source, copy))
      QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  }
  return target;
}

}  // namespace

QUrl ManualUrl(int context) {
  QUrl url = QUrl::fromLocalFile(UnpackedManual() + "/index.html");
  if (context > 1) url.setFragment(QStringLiteral("context-%1").arg(context));
  return url;
}

QUrl ManualPageUrl(const QString& page) {
  const qsizetype hash = page.indexOf(u'#');
  QUrl url = QUrl::fromLocalFile(UnpackedManual() + '/' + page.left(hash));
  if (hash >= 0) url.setFragment(page.mid(hash + 1));
  return url;
}

bool OpenManual(int context) { return OpenManual(ManualUrl(context)); }

bool OpenManual(const QUrl& url) { return QFile::exists(url.toLocalFile()) && QDesktopServices::openUrl(url); }

}  // namespace browse
