/*
 * Moves a layout between a TCustomTree and disk, showing failures in message boxes. Loading
 * touches the tree only after the whole file was read without error; saving builds the text only
 * once the file is open.
 */
#include "reports/CustomLayoutFile.h"

#include <QFile>
#include <QSaveFile>

#include "uiservices/UiServices.h"

namespace reports {

namespace {

void ShowError(const QString& text) {
  ui::Ui().MessageBox(QStringLiteral("Error"), text, ui::mbOK, ui::MsgIcon::Error);
}

}  // namespace

bool LoadLayoutFile(TCustomTree& copy, const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file.errorString()));
    return false;
  }
  if (file.size() > kMaxLayoutFileSize) {
    ShowError(QStringLiteral("\"%1\" is not a custom report layout.").arg(fileName));
    return false;
  }
  const QByteArray text = file.readAll();
  // readAll returns whatever it got before a failure, so only error() tells a cut-off read from a
  // complete one.
  if (file.error() != QFileDevice::NoError) {
    ShowError(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString()));
    return false;
  }
  // False means some lines were skipped; the others are applied, so the load still succeeds.
  if (!copy.LoadLayout(text))
    ui::Ui().MessageBox(QStringLiteral("Warning"),
                        QStringLiteral("Some disks or folders stored in custom report layout\r"
                                       "were not found in currently loaded catalogs."),
                        ui::mbOK, ui::MsgIcon::Warning);
  return true;
}

bool SaveLayoutFile(const TCustomTree& copy, const QString& fileName) {
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly)) {
    const QByteArray text = copy.SaveLayout();
    // After a short write commit is not reached, and QSaveFile drops its temporary file.
    if (file.write(text) == text.size() && file.commit()) return true;
  }
  ShowError(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
  return false;
}

}  // namespace reports
