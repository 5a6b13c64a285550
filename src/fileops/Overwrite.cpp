/*
 * Decides whether an existing item gives way to a new one and words the question put to the user.
 * A decision goes through remembered "for all" answers, then the mode, and only then the question,
 * which is the installed one or the message box. The box describes the existing item by looking at
 * the disk, but takes the description of the incoming one from the caller. The installed question
 * is shared by the whole process, while remembered answers belong to one policy object.
 */
#include "fileops/Overwrite.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QLocale>

#include "browse/SizeText.h"
#include "jobs/Job.h"
#include "uiservices/UiServices.h"
#include "util/BelowFolder.h"

namespace fileops {

namespace {
TOverwriteAsk g_question;
}

void SetOverwriteQuestion(TOverwriteAsk ask) { g_question = std::move(ask); }

TOverwriteReply AskOverwrite(const QString& existing, const QString& incoming,
                             const QString& incomingDetails) {
  return g_question ? g_question(existing, incoming, incomingDetails)
                    : AskOverwriteBox(existing, incoming, incomingDetails);
}

// The policy holds AskOverwrite rather than the installed question itself, so a question installed
// or removed later still counts for policies that already exist.
TOverwritePolicy::TOverwritePolicy() : ask(AskOverwrite) {}

TOverwritePolicy::TDecision TOverwritePolicy::Decide(const QString& existing,
                                                     const QString& incoming,
                                                     const QString& incomingDetails,
                                                     bool incomingNewer) {
  // These flags are set only after a question, and once one is set no further question is reached,
  // so both are never true together until Reset clears them.
  if (yesToAll_) return TDecision::Yes;
  if (noToAll_) return TDecision::No;
  switch (mode) {
    case TOverwriteMode::Yes:
      return TDecision::Yes;
    case TOverwriteMode::No:
      return TDecision::No;
    case TOverwriteMode::Newer:
      // An incoming item that is not newer, equal dates included if the caller counts them so,
      // leaves the existing one in place.
      return incomingNewer ? TDecision::Yes : TDecision::No;
    case TOverwriteMode::Ask:
      break;
  }
  // The question is a window: asked on the owner's thread of a job that asks.
  TOverwriteReply reply;
  // The lambda fills the local reply by reference, and the switch below reads it straight
  // afterwards; until then it holds No.
  jobs::OnOwner([&] { reply = ask(existing, incoming, incomingDetails); });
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
  // Cancel is not remembered in the policy, so the caller has to end its run itself.
  return TDecision::Cancel;
}

namespace {

QString Details(const QString& what, const QDateTime& when) {
  // An invalid date is left out, giving for example "(folder)" alone.
  if (!when.isValid()) return '(' + what + ')';
  const QLocale locale;
  return '(' + what + QStringLiteral(", date: ") +
         locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
         locale.toString(when.time(), QLocale::ShortFormat) + ')';
}

QString SizeText(qint64 size) { return QStringLiteral("size: ") + browse::FormatSize(double(size)); }

}  // namespace

QString ItemDetails(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  // lstat looks at a link itself, so a link whose target is gone is still described instead of
  // reported as unknown.
  if (path.isEmpty() || ::lstat(name.constData(), &st) != 0) return QStringLiteral("unknown");
  return ItemDetailsAt(AT_FDCWD, name, st);
}

QString ItemDetailsAt(int dir, const QByteArray& name, const struct stat& st) {
  QString what;
  // This branch is reached only if the caller took the status without following links.
  if (S_ISLNK(st.st_mode)) {
    QByteArray target;
    util::ReadLinkAt(dir, name, target);
    what = QStringLiteral("symbolic link to ") + QFile::decodeName(target);
  } else if (S_ISDIR(st.st_mode)) {
    what = QStringLiteral("folder");
  } else {
    what = SizeText(st.st_size);
  }
  // Whole milliseconds are kept: 5 s and 250000000 ns give 5250.
  const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
  return Details(what, QDateTime::fromMSecsSinceEpoch(ms));
}

QString MemberDetails(qint64 size, const QDateTime& date) {
  return Details(size >= 0 ? SizeText(size) : QStringLiteral("size unknown"), date);
}

TOverwriteReply AskOverwriteBox(const QString& existing, const QString& incoming,
                                const QString& incomingDetails) {
  const QString text = QStringLiteral("Item with the same name already exists at destination.\r"
                                      "May program replace item:\r") +
                       existing + '\r' + ItemDetails(existing) +
                       QStringLiteral("\rwith new item:\r") + incoming + '\r' +
                       incomingDetails;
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
    // Whatever is not one of the four explicit answers counts as Cancel, so nothing is replaced
    // without a clear yes.
    default:
      return {TOverwriteAnswer::Cancel, false};
  }
}

std::optional<TOverwriteMode> OverwriteModeNamed(const QString& word) {
  // The comparison is case-sensitive, so "Ask" gives nothing.
  if (word == u"ask") return TOverwriteMode::Ask;
  if (word == u"yes") return TOverwriteMode::Yes;
  if (word == u"no") return TOverwriteMode::No;
  if (word == u"newer") return TOverwriteMode::Newer;
  return std::nullopt;
}

}  // namespace fileops
