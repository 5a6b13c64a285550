// The desktop program: one instance per user, the splash, the settings (revision check
// first), the main window and the deferred opening of catalogs.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QPointer>

#include "app/DesktopOptions.h"
#include "app/FileTypeRegistration.h"
#include "app/IconTheme.h"
#include "app/SingleInstance.h"
#include "app/TSplashForm.h"
#include "catalogio/CatalogSession.h"
#include "mainwindow/TIconCache.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowHelpKey.h"
#include "media/LinuxSystem.h"
#include "media/MediaWatcher.h"
#include "media/UDisksEject.h"
#include "media/forms/TMediaForm.h"
#include "settings/Revision.h"
#include "settings/TSettings.h"
#include "settings/forms/FontConvert.h"
#include "uiservices/forms/TQtUi.h"
#include "util/Version.h"

// The desktop program's command line: catalogs to open, --help and --version.
static void DescribeCommandLine(QCommandLineParser& parser) {
  parser.setApplicationDescription(QString::fromUtf8(app::kDesktopSummary));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(app::kDesktopFilesArgument, QString::fromUtf8(app::kDesktopFilesText),
                               QStringLiteral("[%1...]").arg(app::kDesktopFilesArgument));
}

// --help and --version are answered before the display is opened (they work without one)
// and end the program.
static void AnswerHelpWithoutDisplay(int argc, char** argv) {
  bool asked = false;
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "--") break;
    asked = asked || a == "--help" || a == "-h" || a == "--help-all" || a == "--version" || a == "-v";
  }
  if (!asked) return;
  QCoreApplication probe(argc, argv);
  QCoreApplication::setApplicationName("ondrak");
  QCoreApplication::setApplicationVersion(util::kProgramVersion);
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  parser.process(probe);
}

int main(int argc, char** argv) {
  AnswerHelpWithoutDisplay(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName("ondrak");
  QApplication::setApplicationDisplayName("Ondrak");
  QApplication::setApplicationVersion(util::kProgramVersion);
  // After QApplication has taken its own options (-platform, -style ...) out.
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  parser.process(app);

  QStringList files = parser.positionalArguments();
  app::TSingleInstance instance;
  if (instance.Start(files) == app::TSingleInstance::TStart::HandedOver) return 0;

  QPointer<app::TSplashForm> splash = new app::TSplashForm;
  splash->show();
  QApplication::processEvents();
  app::UseInstalledIconTheme();
  QApplication::setWindowIcon(browse::TIconCache::Resource("MAINICON"));
  const QString executable = QFileInfo(QApplication::applicationFilePath()).absoluteFilePath();
  if (!app::InstalledWithPackage(executable)) app::RegisterCatalogFileType(executable);

  settings::forms::InstallSystemFonts();
  settings::TSettings& live = settings::Live();
  // A store of another revision, or none, starts from scratch; only a missing marker
  // counts as a fresh installation (the setup wizard runs).
  const bool settingsExisted =
      settings::CheckRevisionMarker(live.Store()) != settings::TRevisionCheck::rcAbsent;
  live.LoadSettings();
  media::TMediaForm::InstallAsInsertMediaPrompt();
  browse::InstallWindowHelpKey();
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
