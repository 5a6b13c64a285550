#include "mainwindow/WindowHelpKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "mainwindow/HelpMode.h"

namespace browse {

namespace {

constexpr struct {
  const char* window;
  const char* page;
} kPages[] = {
    {"TAddDiskForm", "disks.html#add"},
    {"TBrowseFolderForm", "disks.html#add"},
    {"TWaitUpdateForm", "disks.html#add"},
    {"TDiskSelectForm", "disks.html#select"},
    {"TSerialAskForm", "disks.html#serial"},
    {"TSearchForm", "search.html"},
    {"TUserListForm", "userlist.html"},
    {"TColumnsForm", "columns.html"},
    {"TPropertiesForm", "properties.html#properties"},
    {"TAdvDiskForm", "properties.html#properties"},
    {"TCategoriesForm", "properties.html#categories"},
    {"TSetCatForm", "properties.html#setcat"},
    {"TCopyToForm", "files-back.html#copy"},
    {"TFolderOptionsForm", "files-back.html#copy"},
    {"TOverwriteAskForm", "files-back.html#replace"},
    {"TViewerForm", "files-back.html#view"},
    {"TMediaForm", "files-back.html"},
    {"TCompareForm", "compare.html#compare"},
    {"TWaitCompareForm", "compare.html#compare"},
    {"TCheckFilesForm", "compare.html#check"},
    {"TDescAssistForm", "descriptions.html#assistant"},
    {"TExportDescForm", "descriptions.html#export"},
    {"TCatManagerForm", "catalog-manager.html"},
    {"TImportForm", "quillbox.html"},
    {"TReportGenForm", "reports.html#generator"},
    {"TRepSettingsForm", "reports.html#settings"},
    {"TPreviewForm", "reports.html#preview"},
    {"TOptionsForm", "settings.html#options"},
    {"TWizardForm", "settings.html#wizard"},
    {"TTipsForm", "index.html"},
    {"TAboutForm", "index.html"},
};

class TWindowHelpKey : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !widget) return false;
    // Class names carry their namespace; the table has the bare names.
    QString window = QString::fromLatin1(widget->window()->metaObject()->className());
    window = window.mid(window.lastIndexOf(u':') + 1);
    const QString page = ManualPageOf(window);
    if (page.isEmpty()) return false;
    ShowManualPage(page);
    return true;
  }
};

}  // namespace

QString ManualPageOf(const QString& windowClass) {
  for (const auto& p : kPages)
    if (windowClass == QLatin1String(p.window)) return QString::fromLatin1(p.page);
  return {};
}

QStringList WindowsWithManualPages() {
  QStringList out;
  for (const auto& p : kPages) out << QString::fromLatin1(p.window);
  return out;
}

void InstallWindowHelpKey() { qApp->installEventFilter(new TWindowHelpKey(qApp)); }

}  // namespace browse
