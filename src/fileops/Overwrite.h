#pragma once
// Whether an item may replace one of the same name at the destination: the one decision
// of Copy To and Extract To, with the mode chosen beforehand (the cli's --overwrite), the
// question, and its "for all" answers remembered for the rest of the run.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

struct stat;

namespace fileops {

enum class TOverwriteMode { Ask, Yes, No, Newer };

enum class TOverwriteAnswer { Yes, No, Cancel };
struct TOverwriteReply {
  TOverwriteAnswer answer = TOverwriteAnswer::No;
  bool sameNextTime = false;  // "Do not ask this again, assume the same answer next time"
};

// The question about `existing`, about to be replaced by `incoming` (paths, or an archive
// member as "ARCHIVE: MEMBER"). `incomingDetails` tells what comes, as the run knows it: a
// file of a disc image or an archive member has no path of its own to look at.
using TOverwriteAsk = std::function<TOverwriteReply(
    const QString& existing, const QString& incoming, const QString& incomingDetails)>;

class TOverwritePolicy {
 public:
  enum class TDecision { Yes, No, Cancel };

  TOverwriteMode mode = TOverwriteMode::Ask;
  // Default: the message box with Yes, Yes to All, No, No to All and Cancel.
  TOverwriteAsk ask;

  TOverwritePolicy();
  // `incomingNewer` answers the Newer mode.
  TDecision Decide(const QString& existing, const QString& incoming,
                   const QString& incomingDetails, bool incomingNewer);
  // A new run: the "for all" answers are forgotten.
  void Reset() { yesToAll_ = noToAll_ = false; }

 private:
  bool yesToAll_ = false, noToAll_ = false;
};

// The texts of the question about an item: its kind or size and its date in parentheses
// (a link is told as one, with the target it holds, never followed).
// Of the item at `path`; "unknown" when there is none.
QString ItemDetails(const QString& path);
// Of the item `name` of the open folder `dir`, whose status is `st`.
QString ItemDetailsAt(int dir, const QByteArray& name, const struct stat& st);
// Of an archive member as its archive stores it; a negative size is not known.
QString MemberDetails(qint64 size, const QDateTime& date);

// The question every run asks by default: the desktop installs its window; without one,
// AskOverwriteBox. Empty: the default again.
void SetOverwriteQuestion(TOverwriteAsk ask);
TOverwriteReply AskOverwrite(const QString& existing, const QString& incoming,
                             const QString& incomingDetails);

// The message box, asked through the Ui services.
TOverwriteReply AskOverwriteBox(const QString& existing, const QString& incoming,
                                const QString& incomingDetails);

// "--overwrite ask|yes|no|newer"; nothing for another word.
std::optional<TOverwriteMode> OverwriteModeNamed(const QString& word);

}  // namespace fileops
