// The desktop program: one instance per user, the splash, the settings (revision check
// first), the main window and the deferred opening of catalogs.
#include <QApplication>
#include <QFileInfo>
#include <QPointer>

#include "app/FileTypeRegistration.h"
#include "app/IconTheme.h"
#include "app/SingleInstance.h"
#include "app/TSplashForm.h"
#include "catalogio/CatalogSession.h"
#include "mainwindow/TIconCache.h"
#include "mainwindow/TMainForm.h"
#include "media/LinuxSystem.h"
#include "media/MediaWatcher.h"
#include "media/UDisksEject.h"
#include "media/forms/TMediaForm.h"
#include "settings/Revision.h"
#include "settings/TSettings.h"
#include "settings/forms/FontConvert.h"
#include "uiservices/forms/TQtUi.h"
#include "util/Version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("ondrak");
  QApplication::setApplicationDisplayName("Ondrak");
  QApplication::setApplicationVersion(util::kProgramVersion);

  QStringList files = app.arguments().mid(1);
  app::TSingleInstance instance;
  if (instance.Start(files) == app::TSingleInstance::TStart::HandedOver) return 0;

  QPointer<app::TSplashForm> splash = new app::TSplashForm;
  splash->show();
  QApplication::processEvents();
  app::UseInstalledIconTheme();
  QApplication::setWindowIcon(browse::TIconCache::Resource("MAINICON"));
  app::RegisterCatalogFileType(QFileInfo(QApplication::applicationFilePath()).absoluteFilePath());

  settings::forms::InstallSystemFonts();
  settings::TSettings& live = settings::Live();
  // A store of another revision, or none, starts from scratch; only a missing marker
  // counts as a fresh installation (the setup wizard runs).
  const bool settingsExisted =
      settings::CheckRevisionMarker(live.Store()) != settings::TRevisionCheck::rcAbsent;
  live.LoadSettings();
  media::TMediaForm::InstallAsInsertMediaPrompt();
  media::SetUDisksEject(&media::UDisksEjectOnBus);

  ui::forms::TQtUi qtUi;
  ui::SetUi(&qtUi);
  DBTree tree;
  catalogio::TCatalogSession session(tree, live);
  int result;
  {
    media::TMediaWatcher mediaWatcher(QDBusConnection::systemBus());
    TMainForm form(session, settingsExisted);
    form.WatchInsertedMedia(&mediaWatcher);
    qtUi.SetMainWindow(&form);
    qtUi.SetStatusSink(
        [&form](const QString& text, bool busy) { form.ShowWorkingStatus(text, busy); });
    for (QString& f : files) f = QFileInfo(f).absoluteFilePath();
    form.SetStartupFiles(files);
    form.SplashText = [&splash](const QString& text) {
      if (splash) splash->SetText(text);
    };
    form.CloseSplash = [&splash] {
      if (splash) splash->close();
    };
    QObject::connect(&instance, &app::TSingleInstance::Received, &form,
                     [&form](const QStringList& args) { form.HandOver(args); });
    form.show();
    result = QApplication::exec();
    qtUi.SetStatusSink(nullptr);
  }
  if (live.SettingsModified) live.SaveSettings();
  ui::SetUi(nullptr);
  return result;
}
