/*
 * Runs one archive extraction from request to result and turns its outcome into text for the user.
 * ExtractArchive gets an extractor for the type code, hooks its callbacks to the result and the
 * overwrite policy, runs it, then settles code and message. The callbacks refer to locals of that
 * call, so extractor and feedback must not outlive it. The other functions build the wording for
 * failures and for the final count.
 */
#include "fileops/Extract.h"

#include <QDateTime>
#include <QFileInfo>
#include <memory>

#include "archives/ExtractFeedback.h"
#include "archives/Extractors.h"
#include "uiservices/UiServices.h"

namespace fileops {

// Codes with the same meaning for the user share one text. The default also serves -2, which
// ExtractArchive gives for codes outside the archive range, so no code yields an empty message.
QString ExtractErrorMessage(int code) {
  switch (code) {
    case 25108: case 25109: case 25110: case 25111: case 25112: case 25113: case 25116:
    case 25118: case 25135: case 25137: case 25138: case 25140: case 25145: case 25157:
    case 25192:
      return QStringLiteral("An error was encountered while trying to extract files from \r"
                            "archive. The archive file is not supported or damaged.");
    case 25114: case 25115:
      return QStringLiteral("An error has occurred while trying to write extracted file.");
    case 25117: case 25136:
      return QStringLiteral("CRC check has failed. Archive file may be damaged.");
    case 25125:
      return QStringLiteral("Disk is full, not enough space to extract files.");
    case 25132: case 25134: case 25139:
      return QStringLiteral("Sorry, selected file does not exist any more on the media.\r"
                            "Please update data for this media.");
    case 25148:
      return QStringLiteral("Archive file was compressed with unsupported compression method.");
    case 25150:
      return QStringLiteral("Maximum supported archive volumes (999) has been exceeded.");
    case 25153:
      return QStringLiteral("Out of memory, extraction aborted.");
    case 25163:
      return QStringLiteral("Archive file contains too many nested folders.");
    case 25190:
      return QStringLiteral("Archive file is password protected.");
    case 25196:
      return QStringLiteral("Stack overflow encountered while unpacking.");
    case 25197:
      return QStringLiteral("Error has occurred while reading archive file.");
    case 25200:
      return QStringLiteral("Archive file is using unknown or unsupported compression method.");
    case 25202:
      return QStringLiteral("Unknown file type, file is not a supported archive file.");
    case 25204: case 25302:
      return QStringLiteral(
          "This archive file was made by unsupported version of compression program.");
    default:
      return QStringLiteral("Unknown error has occurred while uncompressing file(s).");
  }
}

// The destination is filled in last, so a percent sequence in a folder name is not taken for a
// placeholder. With 1 file and 2 kept the text reads "1 file extracted into DEST, 2 existing files
// kept."
QString ExtractSummary(int files, int kept, const QString& destination) {
  QString text = QStringLiteral("%1 file%2 extracted into %3")
                     .arg(files)
                     .arg(files == 1 ? "" : "s")
                     .arg(destination);
  if (kept)
    text += QStringLiteral(", %1 existing file%2 kept").arg(kept).arg(kept == 1 ? "" : "s");
  return text + '.';
}

// Failure leaves ok false; files and kept still tell what was done before it.
TExtractResult ExtractArchive(const TExtractRequest& request, bool quiet) {
  TExtractResult result;
  ui::UiServices& u = ui::Ui();
  const QString& shown = request.shownArchive.isEmpty() ? request.archive : request.shownArchive;
  std::unique_ptr<archives::TUnBase> x = archives::MakeExtractorForCode(request.typeCode, request.archive);
  if (!x) {
    result.code = archives::aeUnsupportedType;
  } else {
    x->SetArchiveFile(request.archive);
    x->SetExtractDir(request.destination);
    x->SetRestoreFolders(request.keepFolders);
    x->SetRequestedNames(request.names);
    int reported = 0;
    // The first error is the one remembered, so later errors that follow from it do not hide the
    // cause.
    x->OnError = [&](int code, const QString&, const QString&) {
      if (!reported) reported = code;
    };
    if (TOverwritePolicy* policy = request.overwrite)
      x->OnExisting = [policy, &shown](const QString& target, const QDateTime& date, qint64 size) {
        const QString member = shown + QStringLiteral(": ") + QFileInfo(target).fileName();
        // A member without a valid date never counts as newer, nor does one with exactly the
        // target's time.
        const bool newer = date.isValid() && date > QFileInfo(target).lastModified();
        switch (policy->Decide(target, member, MemberDetails(size, date), newer)) {
          case TOverwritePolicy::TDecision::Yes:
            return archives::TUnBase::TExisting::Replace;
          case TOverwritePolicy::TDecision::No:
            return archives::TUnBase::TExisting::Keep;
          case TOverwritePolicy::TDecision::Cancel:
            // Cancel leaves the switch for the return below, which also gives the function a value
            // on every path.
            break;
        }
        return archives::TUnBase::TExisting::Cancel;
      };
    // Built on the extractor and declared after it, so it is destroyed first.
    archives::TExtractFeedback feedback(*x);
    feedback.quietCrc = quiet;
    feedback.onExtracted = [&](const QString& path, bool) { result.files << path; };
    // A wait window that is already up belongs to a caller, such as ExtractToCommand with several
    // items; it is neither reopened here nor closed afterwards.
    const bool ownWait = request.showProgress && !u.WaitShowing();
    if (ownWait) {
      u.ShowWait(QStringLiteral("Extracting files"), true, true);
      u.SetStatus(QStringLiteral("Extracting file(s), please wait"), true);
    }
    result.ok = x->Extract();
    if (ownWait) {
      u.CloseWait();
      u.SetStatus({}, false);
    }
    result.kept = x->KeptCount();
    if (!result.ok) {
      // The extractor's own result code wins; the first reported error stands in when that is 0.
      const int code = x->ResultCode() ? x->ResultCode() : reported;
      if (code == 0 && x->Cancelled()) return result;  // the user's own cancel
      // Codes 25100 to 25899 pass unchanged and anything else becomes -2. A failure with code 0
      // that was no cancel thus gets -2 too, keeping 0 with !ok for the user's cancel.
      result.code = code > 25099 && code < 25900 ? code : -2;
      // The output side's failure is told as such, with its path.
      result.message = x->OutputError();
    }
  }
  // An output error's text set above is kept. Both arguments go in with one call, so a percent
  // sign in the archive's name cannot disturb the second; for "a.tar.gz" the type shown is GZ.
  if (!result.ok && result.message.isEmpty())
    result.message = result.code == archives::aeUnsupportedType
                         ? QStringLiteral("\"%1\" cannot be extracted: its type (%2) is not supported.")
                               .arg(shown, QFileInfo(shown).suffix().toUpper())
                         : ExtractErrorMessage(result.code);
  if (!result.ok && !quiet)
    u.MessageBox(QStringLiteral("Extract Error"), result.message, ui::mbOK, ui::MsgIcon::Error);
  return result;
}

}  // namespace fileops
