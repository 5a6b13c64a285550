#pragma once
// Whether an item may replace one of the same name at the destination: the one decision
// of Copy To and Extract To, with the mode chosen beforehand (the cli's --overwrite), the
// question, and its "for all" answers remembered for the rest of the run.
#include <QString>
#include <functional>
#include <optional>

namespace fileops {

enum class TOverwriteMode { Ask, Yes, No, Newer };

enum class TOverwriteAnswer { Yes, No, Cancel };
struct TOverwriteReply {
  TOverwriteAnswer answer = TOverwriteAnswer::No;
  bool sameNextTime = false;  // "Do not ask this again, assume the same answer next time"
};

// The question about `existing`, about to be replaced by `incoming` (paths, or an archive
// member as "ARCHIVE: MEMBER" with `incomingDetails` when it is no file yet).
using TOverwriteAsk = std::function<TOverwriteReply(const QString& existing, const QString& incoming)>;

class TOverwritePolicy {
 public:
  enum class TDecision { Yes, No, Cancel };

  TOverwriteMode mode = TOverwriteMode::Ask;
  // Default: the message box with Yes, Yes to All, No, No to All and Cancel.
  TOverwriteAsk ask;

  TOverwritePolicy();
  // `incomingNewer` answers the Newer mode.
  TDecision Decide(const QString& existing, const QString& incoming, bool incomingNewer);
  // A new run: the "for all" answers are forgotten.
  void Reset() { yesToAll_ = noToAll_ = false; }

 private:
  bool yesToAll_ = false, noToAll_ = false;
};

// The texts of the question about `path`: "unknown", or its kind or size and its date in
// parentheses (a link is told as one, never followed).
QString ItemDetails(const QString& path);

// The question every run asks by default: the desktop installs its window; without one,
// AskOverwriteBox. Empty: the default again.
void SetOverwriteQuestion(TOverwriteAsk ask);
TOverwriteReply AskOverwrite(const QString& existing, const QString& incoming);

// The message box, asked through the Ui services. `incomingDetails` replaces the details
// read from `incoming` when given.
TOverwriteReply AskOverwriteBox(const QString& existing, const QString& incoming,
                                const QString& incomingDetails = {});

// "--overwrite ask|yes|no|newer"; nothing for another word.
std::optional<TOverwriteMode> OverwriteModeNamed(const QString& word);

}  // namespace fileops
