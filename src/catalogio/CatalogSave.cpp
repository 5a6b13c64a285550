// Saving a catalog: the save dialog loop, then the catalog written to a private temporary
// file and put in place by one rename, so that the target path always holds either the
// old or the new complete catalog.
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <memory>

#include "catalogfile/CatalogWriter.h"
#include "catalogio/CatalogNames.h"
#include "catalogio/CatalogSession.h"
#include "catalogio/FileSteps.h"
#include "catalogio/InterruptedSave.h"
#include "catalogio/SaveSizes.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Abort.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace catalogio {

namespace {

const QString kSaveError = "Save error";
const QString kReplaceProblem = "There was a problem while trying to replace old catalog file.\r";
const QString kUseSaveAs =
    "If everything else fails, you can select 'Cancel', and use 'Save As...'\rto save the "
    "catalog under different name.";
constexpr int kRenameAttempts = 6;

class ENotEnoughSpace : public std::exception {
 public:
  const char* what() const noexcept override { return "not enough disk space"; }
};

// The old file was removed to make room and the new one could not follow it: the complete
// catalog stays in the temporary file, which the user is told about.
class EKeptTemporary : public std::exception {
 public:
  EKeptTemporary(QString file, QString reason) : file(std::move(file)), reason(std::move(reason)) {}
  const char* what() const noexcept override { return "catalog kept in its temporary file"; }
  QString file, reason;
};

std::unique_ptr<TReadAheadStream> OpenForReading(const QString& file) {
  return std::make_unique<TReadAheadStream>(file, TReadAheadStream::kCatalogBufferSize);
}

// Another program may hold the folder busy for a moment: a few attempts, then the user
// decides whether to go on trying. Cancel ends the save silently.
void PlaceByRename(const QString& from, const QString& to) {
  for (;;) {
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
      if (RenameFile(from, to) == 0) return;
      QThread::msleep(50);
      ui::Ui().ProcessEvents();
    }
    if (ui::Ui().MessageBox(kSaveError, kReplaceProblem + kUseSaveAs, ui::mbRetry | ui::mbCancel,
                            ui::MsgIcon::Error) != ui::mbRetry)
      throw EAbort();
  }
}

void RemoveOldFile(const QString& file) {
  for (;;) {
    const int err = RemoveFile(file);
    if (err == 0 || err == ENOENT) return;
    const bool denied = err == EACCES || err == EPERM || err == EBUSY;
    const QString inUse =
        denied ? "It seems this file is still in use, probably in some other application.\r\r" : "";
    if (ui::Ui().MessageBox(kSaveError, kReplaceProblem + inUse + kUseSaveAs,
                            ui::mbRetry | ui::mbCancel, ui::MsgIcon::Error) != ui::mbRetry)
      throw EAbort();
  }
}

// Copies the written catalog onto the target's file system beside the target, opens the
// copy for reading and renames it over the target. Returns the stream on the copy.
std::unique_ptr<TReadAheadStream> CopyIntoPlace(const QString& written, const QString& target,
                                                const std::function<void()>& beforeRename) {
  TPrivateTemp staging(QFileInfo(target).absolutePath());
  CopyFileDurably(written, staging.filePath());
  CopyPermissions(written, staging.filePath());
  auto stream = OpenForReading(staging.filePath());
  if (beforeRename) beforeRename();
  PlaceByRename(staging.filePath(), target);
  return stream;
}

QString ReasonOf(const std::exception& e) {
  const auto* streamError = dynamic_cast<const EStreamError*>(&e);
  return streamError ? streamError->message() : QString();
}

}  // namespace

bool TCatalogSession::SaveCatalog(DBNode* catalogNode, bool saveAs) {
  if (RefusedWhileSearching(TGuarded::Save)) return false;
  TCatalogRec* cat = catalogNode ? AsCatalog(catalogNode->Data) : nullptr;
  if (!cat) return false;
  if (!cat->Modified && !saveAs) return true;
  TOperation saving(*this);
  for (;;) {
    QString target = cat->FileName;
    if (saveAs || target.isEmpty()) {
      target = ChooseSaveName(catalogNode, saveAs);
      if (target.isEmpty()) return false;
    }
    // The check and the save under one lock, so that no other writer comes between them.
    std::unique_ptr<TCatalogLock> own;
    if (!HeldLock(target) && !(own = AcquireLock(target))) return false;
    if (ChangedByAnother(cat, target)) {
      const ui::MsgButton answer = ui::Ui().MessageBox(
          "Catalog changed",
          target + " was changed by another program since you opened it. Save your version "
                 "over it (their changes are lost), save yours under another name, or cancel?",
          ui::mbYes | ui::mbNo | ui::mbCancel, ui::MsgIcon::Warning);
      if (answer == ui::mbNo) {
        saveAs = true;
        continue;
      }
      if (answer != ui::mbYes) return false;
    }
    return WriteCatalogFile(catalogNode, target);
  }
}

QString TCatalogSession::ChooseSaveName(DBNode* catalogNode, bool saveAs) {
  const TCatalogRec* cat = AsCatalog(catalogNode->Data);
  ui::FileDialogOptions options;
  options.title = "Save Catalog \"" + util::DisplayText(catalogNode->Text) + "\" As ...";
  options.filter = kCatalogFilter;
  options.defaultExt = kCatalogExtension;
  options.overwritePrompt = true;
  options.pathMustExist = true;
  options.noReadOnlyResult = true;
  if (cat->Stream) {
    options.fileName = cat->FileName;
    options.initialDir = QFileInfo(cat->FileName).absolutePath();
  } else {
    options.initialDir = DialogFolder();
  }
  for (;;) {
    if (!saveAs) options.fileName = SaveNameProposal(catalogNode->Text);
    const QString chosen = ui::Ui().SaveFile(options);
    if (chosen.isEmpty()) return {};
    RememberDialogFolder(chosen);
    options.initialDir = DialogFolder();
    const QString error = SaveNameError(catalogNode, chosen);
    if (error.isEmpty()) return chosen;
    ui::Ui().MessageBox("File create error", error, ui::mbOK, ui::MsgIcon::Warning);
  }
}

QString TCatalogSession::SaveNameError(DBNode* catalogNode, const QString& chosen) const {
  if (SameCatalogFile(chosen, AsCatalog(catalogNode->Data)->FileName)) return {};
  if (OpenCatalogOf(chosen, catalogNode))
    return "This file already exists and is in use.\rEnter new file name or close this file in "
           "other applications.";
  // An existing file was accepted by the dialog, which asked before overwriting it.
  if (QFileInfo::exists(chosen) || CanCreateFile(chosen)) return {};
  return "Can not create this file for writing.\rPlease enter a valid file name and path, on "
         "write-enabled device.";
}

bool TCatalogSession::WriteCatalogFile(DBNode* catalogNode, const QString& chosen) {
  TCatalogRec* cat = AsCatalog(catalogNode->Data);
  const QString target = QFileInfo(chosen).absoluteFilePath();
  // A link at the target stays a link: the file it leads to is replaced.
  const QString real = ResolveLinks(target);
  const QString folder = QFileInfo(real).absolutePath();
  const std::optional<int64_t> free = freeSpace_(folder);
  const bool beside = !free || double(*free) > 1.5 * double(EstimateCatalogSize(catalogNode));
  const QString oldStreamFile = cat->Stream ? cat->Stream->fileName() : QString();
  const TFileIdentity oldStreamId = cat->Stream ? cat->Stream->identity() : TFileIdentity();

  TOperation saving(*this);
  // Under the catalog's lock: what earlier saves that were killed left behind goes now.
  RemoveOutdatedInterruptedSave(real);
  RemoveStaleTemporaries(folder);
  if (!beside) RemoveStaleTemporaries(QDir::tempPath());
  ui::Ui().SetStatus("Saving catalog...", true);
  ui::Ui().ShowWait("Saving catalog, please wait...", true, false);
  ui::Ui().SetWaitTotal(SaveProgressTotal(catalogNode));
  QString message;
  bool saved = false;
  try {
    TPrivateTemp temp(beside ? folder : QDir::tempPath());
    TSaveShadow shadow;
    {
      TWriteStream out(temp.filePath());
      shadow = WriteCatalog(catalogNode, out, [](double amount) { ui::Ui().AdvanceWait(amount); });
      out.sync();
      out.close();
    }
    // Opened before it is moved, so that the catalog keeps a readable file whatever
    // happens to the names.
    std::unique_ptr<TReadAheadStream> written = OpenForReading(temp.filePath());
    const int64_t size = written->size();
    const std::optional<TFileId> tempId = FileIdOf(temp.filePath()), folderId = FileIdOf(folder);
    const bool sameFileSystem = tempId && folderId && tempId->dev == folderId->dev;
    const bool oldExists = FileIdOf(real).has_value();
    const int64_t oldSize = oldExists ? QFileInfo(real).size() : 0;
    if (!beside) {
      if (!sameFileSystem && size > *free + oldSize) throw ENotEnoughSpace();
      ui::Ui().SetWaitText("Moving catalog file to specified location...");
    }
    if (oldExists) CopyPermissions(real, temp.filePath());
    const QString bak = BakFileName(real);
    const bool roomBesideOld = !free || *free >= size;
    const bool backup =
        settings_.CreateBakCheck && oldExists && roomBesideOld && !SameCatalogFile(bak, real);
    auto makeBackup = [&] {
      if (backup) MakeBackup(real, bak);
    };

    if (sameFileSystem) {
      makeBackup();
      PlaceByRename(temp.filePath(), real);
    } else if (roomBesideOld) {
      written = CopyIntoPlace(temp.filePath(), real, makeBackup);
    } else {
      // Only the old file's room makes the new one fit, so the old file goes first. From
      // then on the written file is the only complete catalog: whatever fails, it is kept
      // and the catalog reads from it.
      // The note goes first: from the removal on, a crash leaves only the copy.
      NoteInterruptedSave(real, temp.filePath());
      if (cat->Stream && SameCatalogFile(cat->Stream->fileName(), real))
        cat->Stream.reset();  // an open file keeps its room
      try {
        RemoveOldFile(real);
      } catch (...) {
        ClearInterruptedSave(real);
        throw;
      }
      try {
        written = CopyIntoPlace(temp.filePath(), real, {});
        ClearInterruptedSave(real);
      } catch (const std::exception& e) {
        temp.keep();
        CommitSave(shadow);
        cat->FileIdentity = TFileIdentity();
        cat->Stream = std::move(written);
        throw EKeptTemporary(temp.filePath(), ReasonOf(e));
      }
    }
    SyncFolder(folder);
    CommitSave(shadow);
    written->rememberIdentity();  // the rename itself changed the file's status time
    cat->FileIdentity = written->identity();
    cat->Stream = std::move(written);
    cat->FileName = target;
    MarkCatalogModified(catalogNode, false);
    saved = true;
  } catch (const EAbort&) {
  } catch (const ENotEnoughSpace&) {
    message = "There is not enough disk space on destination drive to save the catalog.";
  } catch (const EKeptTemporary& e) {
    message = kReplaceProblem + "The saved catalog was kept in the file " + e.file + "." +
              (e.reason.isEmpty() ? QString() : "\r" + e.reason);
  } catch (const EStreamError& e) {
    message = "An error occurred while saving the catalog " + target + "." + "\r" + e.message();
  } catch (const std::exception&) {
    message = "An error occurred while saving the catalog " + target + ".";
  }
  if (!message.isEmpty()) ui::Ui().MessageBox(kSaveError, message, ui::mbOK, ui::MsgIcon::Error);
  if (!cat->Stream && !oldStreamFile.isEmpty()) {
    try {
      // Only the very file the catalog was read from: another version would mix with
      // what is loaded.
      auto reopened = OpenForReading(oldStreamFile);
      if (reopened->identity() == oldStreamId) cat->Stream = std::move(reopened);
    } catch (const EStreamError&) {
      // Only what is loaded can be shown now; a later save says what is missing.
    }
  }
  ui::Ui().SetStatus({}, false);
  ui::Ui().CloseWait();
  return saved;
}

}  // namespace catalogio
