#include "archives/ExtractFeedback.h"

#include <QFileInfo>

#include "uiservices/UiServices.h"

namespace archives {

TExtractFeedback::TExtractFeedback(TUnBase& extractor) {
  extractor.OnBegin = [this](TUnBase& x, const QString& path, int, bool&) {
    if (!x.Cancelled()) Begin(path);
  };
  extractor.OnProgress = [this](TUnBase& x, const QString&, int percent) { Progress(x, percent); };
  extractor.OnEnd = [this](TUnBase&, const QString& path, bool crcPassed) { End(path, crcPassed); };
}

void TExtractFeedback::Begin(const QString& path) {
  ui::UiServices& u = ui::Ui();
  shownPercent_ = 0;
  if (!u.WaitShowing()) return;
  u.SetWaitText(QStringLiteral("Extracting ") + QFileInfo(path).fileName());
  // Each member adds its hundred percent to the bar's total, so the bar fills up with
  // every member.
  u.SetWaitTotal(100.0 * ++members_);
}

void TExtractFeedback::Progress(TUnBase& extractor, int percent) {
  ui::UiServices& u = ui::Ui();
  if (!u.WaitShowing()) return;
  if (extractor.Cancelled()) {
    u.SetWaitText(QStringLiteral("Canceled, please wait..."));
    return;
  }
  if (percent > shownPercent_) {
    u.AdvanceWait(percent - shownPercent_);
    shownPercent_ = percent;
  }
  // The wait window cannot take its Cancel back: after a "No" the question is not asked
  // again during this extraction.
  if (u.WaitCancelled() && !asked_) {
    asked_ = true;
    u.HideWait(true);
    ui::MsgButton answer = u.MessageBox(
        QStringLiteral("Cancel extract"),
        QStringLiteral("Extracting was temporarily halted by user.\rWould you like to cancel "
                       "extracting file(s) from this archive?"),
        ui::mbYes | ui::mbNo, ui::MsgIcon::Question);
    u.HideWait(false);
    if (answer == ui::mbYes) extractor.Cancel();
  }
}

void TExtractFeedback::End(const QString& path, bool crcPassed) {
  if (!crcPassed && !quietCrc)
    ui::Ui().MessageBox(
        QStringLiteral("Warning"),
        QStringLiteral("CRC check failed on extracting ") + QFileInfo(path).fileName(), ui::mbOK,
        ui::MsgIcon::Error);
  if (onExtracted) onExtracted(path, crcPassed);
}

}  // namespace archives
