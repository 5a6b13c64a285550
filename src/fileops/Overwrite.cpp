#include "fileops/Overwrite.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include "browse/SizeText.h"
#include "jobs/Job.h"
#include "uiservices/UiServices.h"

namespace fileops {

namespace {
TOverwriteAsk g_question;
}

void SetOverwriteQuestion(TOverwriteAsk ask) { g_question = std::move(ask); }

TOverwriteReply AskOverwrite(const QString& existing, const QString& incoming) {
  return g_question ? g_question(existing, incoming) : AskOverwriteBox(existing, incoming);
}

TOverwritePolicy::TOverwritePolicy() : ask(AskOverwrite) {}

TOverwritePolicy::TDecision TOverwritePolicy::Decide(const QString& existing,
                                                     const QString& incoming,
                                                     bool incomingNewer) {
  if (yesToAll_) return TDecision::Yes;
  if (noToAll_) return TDecision::No;
  switch (mode) {
    case TOverwriteMode::Yes:
      return TDecision::Yes;
    case TOverwriteMode::No:
      return TDecision::No;
    case TOverwriteMode::Newer:
      return incomingNewer ? TDecision::Yes : TDecision::No;
    case TOverwriteMode::Ask:
      break;
  }
  // The question is a window: asked on the owner's thread of a job that asks.
  TOverwriteReply reply;
  jobs::OnOwner([&] { reply = ask(existing, incoming); });
  switch (reply.answer) {
    case TOverwriteAnswer::Yes:
      yesToAll_ = reply.sameNextTime;
      return TDecision::Yes;
    case TOverwriteAnswer::No:
      noToAll_ = reply.sameNextTime;
      return TDecision::No;
    case TOverwriteAnswer::Cancel:
      break;
  }
  return TDecision::Cancel;
}

QString ItemDetails(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return QStringLiteral("unknown");
  const QLocale locale;
  const QDateTime when = info.isSymLink() ? info.fileTime(QFileDevice::FileModificationTime)
                                          : info.lastModified();
  const QString date = locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
                       locale.toString(when.time(), QLocale::ShortFormat);
  const QString what = info.isSymLink() ? QStringLiteral("symbolic link to ") + info.symLinkTarget()
                       : info.isDir()   ? QStringLiteral("folder")
                                        : QStringLiteral("size: ") + browse::FormatSize(info.size());
  return '(' + what + QStringLiteral(", date: ") + date + ')';
}

TOverwriteReply AskOverwriteBox(const QString& existing, const QString& incoming,
                                const QString& incomingDetails) {
  const QString text = QStringLiteral("Item with the same name already exists at destination.\r"
                                      "May program replace item:\r") +
                       existing + '\r' + ItemDetails(existing) +
                       QStringLiteral("\rwith new item:\r") + incoming + '\r' +
                       (incomingDetails.isEmpty() ? ItemDetails(incoming) : incomingDetails);
  switch (ui::Ui().MessageBox(QStringLiteral("Replace Item?"), text,
                              ui::mbYes | ui::mbYesToAll | ui::mbNo | ui::mbNoToAll | ui::mbCancel,
                              ui::MsgIcon::Warning)) {
    case ui::mbYes:
      return {TOverwriteAnswer::Yes, false};
    case ui::mbYesToAll:
      return {TOverwriteAnswer::Yes, true};
    case ui::mbNo:
      return {TOverwriteAnswer::No, false};
    case ui::mbNoToAll:
      return {TOverwriteAnswer::No, true};
    default:
      return {TOverwriteAnswer::Cancel, false};
  }
}

std::optional<TOverwriteMode> OverwriteModeNamed(const QString& word) {
  if (word == u"ask") return TOverwriteMode::Ask;
  if (word == u"yes") return TOverwriteMode::Yes;
  if (word == u"no") return TOverwriteMode::No;
  if (word == u"newer") return TOverwriteMode::Newer;
  return std::nullopt;
}

}  // namespace fileops
