#include "app/FileTypeRegistration.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "mainwindow/TIconCache.h"

namespace app {

namespace {

// Writes `content` unless the file holds it already; true when the file was changed.
bool WriteIfChanged(const QString& path, const QByteArray& content, bool* ok) {
  QFile existing(path);
  // `ok` stays untouched here, so the caller has to start it as true; a false result alone means
  // either unchanged or failed.
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) return false;
  existing.close();
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
  // leaves the old file whole.
  QSaveFile out(path);
  *ok = out.open(QIODevice::WriteOnly) && out.write(content) == content.size() && out.commit();
  return *ok;
}

QByteArray ResourceBytes(const QString& path) {
  browse::TIconCache::EnsureResources();
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void RunTool(const char* tool, const QString& folder) {
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
  // Detached, so the start does not wait for the tool; a tool that is not installed is skipped.
  if (!program.isEmpty()) QProcess::startDetached(program, {folder});
}

}  // namespace

QString DataHome() {
  const QString env = qEnvironmentVariable("XDG_DATA_HOME");
  return env.isEmpty() ? QDir::homePath() + "/.local/share" : env;
}

QString DesktopExecLine(const QString& executable) {
  // Inside double quotes the characters " ` $ \ are escaped with a backslash; then the
  // value itself escapes its backslashes, and "%" is written "%%".
  QString quoted;
  for (QChar c : executable) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  // Has to follow the loop, because it also doubles the backslashes added there: /a$b becomes
  // /a\$b above and /a\\$b here, and a backslash of the path itself ends as four.
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'%', QStringLiteral("%%"));
  return '"' + quoted + "\" %F";
}

// The type name has to equal kCatalogMimeType, which DesktopEntry announces, and the icon name has
// to match the svg written to mimetypes.
QByteArray MimePackage() {
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"application/x-ondrak-catalog\">\n"
      "    <comment>Ondrak Catalog File</comment>\n"
      "    <icon name=\"application-x-ondrak-catalog\"/>\n"
      "    <magic priority=\"60\">\n"
      "      <match type=\"string\" value=\"Catalog 1.0\" offset=\"0\"/>\n"
      "    </magic>\n"
      "    <glob pattern=\"*.ctf\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n");
}

QByteArray DesktopEntry(const QString& executable) {
  QString name = executable;
  // A line break would end the Exec line and start another one in the entry.
  name.replace(u'\n', u' ');
  // Both values go into one arg() call, so a "%2" inside the path is not taken for a placeholder.
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Ondrak\n"
             "GenericName=Disk Catalog\n"
             "Comment=Browse and search catalogs of your disks without the media\n"
             "Exec=%1\n"
             "Icon=ondrak\n"
             "Terminal=false\n"
             "Categories=Utility;Archiving;\n"
             "MimeType=%2;\n")
      .arg(DesktopExecLine(name), QString::fromLatin1(kCatalogMimeType))
      .toUtf8();
}

bool InstalledWithPackage(const QString& executable) {
  return QFileInfo::exists(QFileInfo(executable).absolutePath() + "/../share/applications/" + kDesktopFileName);
}

bool RegisterCatalogFileType(const QString& executable, const QString& dataHome) {
  bool mimeOk = true, desktopOk = true, iconsOk = true;
  const bool mimeChanged =
      WriteIfChanged(dataHome + "/mime/packages/ondrak-catalog.xml", MimePackage(), &mimeOk);
  const bool desktopChanged = WriteIfChanged(dataHome + "/applications/ondrak.desktop",
                                             DesktopEntry(executable), &desktopOk);
  const QString icons = dataHome + "/icons/hicolor/scalable/";
  // Icon failures end in iconsOk, which the result leaves out.
  WriteIfChanged(icons + "apps/ondrak.svg", ResourceBytes(":/icons/ondrak.svg"), &iconsOk);
  WriteIfChanged(icons + "mimetypes/application-x-ondrak-catalog.svg",
                 ResourceBytes(":/icons/catalog.svg"), &iconsOk);
  if (mimeChanged) RunTool("update-mime-database", dataHome + "/mime");
  if (desktopChanged) RunTool("update-desktop-database", dataHome + "/applications");
  return mimeOk && desktopOk;
}

}  // namespace app
