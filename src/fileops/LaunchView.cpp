/*
 * Turns a catalogued item into a real path, then opens it, hands it to a viewer or shows it in a
 * file manager. Items outside archives get their path from ItemMediumPath. For an archive member,
 * that call yields the archive, and the member is then extracted from it into a fresh temporary
 * folder. Launching an EXE member can instead unpack the whole archive into a folder the user
 * picks. An empty path or optional means stop, and the step that returned it has usually told the
 * user why.
 */
#include "fileops/LaunchView.h"

#include <QDir>
#include <QFileInfo>

#include "fileops/CopyList.h"
#include "fileops/Extract.h"
#include "fileops/ExtractItems.h"
#include "fileops/ImageMedium.h"
#include "fileops/ItemFiles.h"
#include "fileops/Shell.h"
#include "fileops/TempFiles.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace fileops {

namespace {

QString MemberName(TFileEntryRec* e) { return util::DisplayText(e->name().toByteArray()); }

// Opens the document, with the messages for what went wrong.
void OpenDocument(const QString& path) {
  const QFileInfo info(path);
  // Existence is tested first because isReadable is also false for a missing file, which would
  // then be reported as access denied.
  if (!info.exists()) {
    ShowFileNotFound();
    return;
  }
  if (!info.isReadable()) {
    ui::Ui().MessageBox(QStringLiteral("Access Denied"),
                        QStringLiteral("Access to this file was denied by operating system."),
                        ui::mbOK, ui::MsgIcon::Warning);
    return;
  }
  if (!Shell().OpenDocument(path))
    ui::Ui().MessageBox(QStringLiteral("Can't launch file"),
                        QStringLiteral("No program is associated with this file type (%1).")
                            .arg(info.suffix().toUpper()),
                        ui::mbOK, ui::MsgIcon::Information);
}

// The EXE question of a program inside an archive: Yes, No or Cancel.
ui::MsgButton AskExtractWholeArchive(const QString& memberFile) {
  const QString upper = memberFile.toUpper();
  const QString word = upper == u"INSTALL.EXE" || upper == u"SETUP.EXE"
                           ? QStringLiteral("installation")
                           : QStringLiteral("executable");
  return ui::Ui().MessageBox(
      QStringLiteral("Launching ") + word + QStringLiteral(" File"),
      QStringLiteral("You have selected to launch a program ") + word +
          QStringLiteral(" file from inside compressed archive file. Such files often can not "
                         "run by themselves, and will need to have other files from the "
                         "package available. It is recommended that you extract entire "
                         "archive file to a temporary folder first.\r\rWould you like to "
                         "extract entire archive file first and then launch the selected "
                         "file?"),
      ui::mbYes | ui::mbNo | ui::mbCancel, ui::MsgIcon::Warning);
}

// The member's file inside the archive, or the archive itself.
std::optional<QString> ArchiveOnMedium(TItemHeader* member) {
  const std::optional<QString> archive = ItemMediumPath(member, true);
  if (!archive) return std::nullopt;
  // ItemMediumPath can return a path whose file is gone, since a missing parent folder is no
  // refusal there, so the archive is checked before anything is extracted.
  if (!QFileInfo(*archive).isFile()) {
    ShowFileNotFound();
    return std::nullopt;
  }
  return archive;
}

// Both the No answer and members that are not EXE files reach the single-member extraction at the
// end; Yes returns before it, and Cancel does nothing.
void LaunchMember(TFileEntryRec* member) {
  if (!IsExtractableItem(member)) return;
  const QString name = MemberName(member);
  // Stored names may carry folders with backslashes: "BIN\SETUP.EXE" becomes "BIN/SETUP.EXE", and
  // file is "SETUP.EXE".
  const QString file = QFileInfo(QString(name).replace('\\', '/')).fileName();
  if (QFileInfo(file).suffix().compare(u"EXE", Qt::CaseInsensitive) == 0) {
    const ui::MsgButton answer = AskExtractWholeArchive(file);
    if (answer == ui::mbCancel) return;
    if (answer == ui::mbYes) {
      const settings::TSettings& s = settings::Live();
      DBNode* archive = ArchiveNodeOf(member);
      // The folder is asked for before the medium, so cancelling here never prompts for a disk.
      // The dialog starts in ExtractDir, and the choice is not passed to RememberFolder.
      const std::optional<TFolderChoice> choice = ChooseExtractFolder(
          QStringLiteral("Extract \"") + util::DisplayText(archive->Text) + QStringLiteral("\" to:"),
          s.RestoreDirCheck, s.ExtractDir);
      if (!choice) return;
      const std::optional<QString> path = ArchiveOnMedium(member);
      if (!path) return;
      // The empty member list stands for the whole archive; ExtractMemberForUse passes one name
      // instead. These files are not added to TempFiles, as they lie in the user's own folder.
      const TExtractResult r = ExtractArchive({ArchiveCodeOf(member), *path, choice->folder, true,
                                               choice->keepFolders, {}});
      if (!r.ok) return;
      // With folders kept, the written path must end in "/BIN/SETUP.EXE"; without them, in
      // "/SETUP.EXE". The leading slash keeps "MYSETUP.EXE" from matching. The first match is
      // opened.
      const QString relative = choice->keepFolders ? QString(name).replace('\\', '/') : file;
      for (const QString& f : r.files)
        if (f.endsWith('/' + relative)) return OpenDocument(f);
      // When no written path matches, for example because letter case differs, the plain name in
      // the chosen folder is tried, and OpenDocument reports it if it is not there.
      return OpenDocument(QDir(choice->folder).filePath(file));
    }
  }
  const std::optional<QString> path = ArchiveOnMedium(member);
  if (!path) return;
  const QString extracted = ExtractMemberForUse(member, *path);
  if (!extracted.isEmpty()) OpenDocument(extracted);
}

}  // namespace

// The caller resolves archivePath first, as ArchiveOnMedium does. The member is written without
// its stored folders into a new folder under ExtractDir, so equal names from different archives do
// not collide. The result is empty on failure, also when the extraction succeeds but lists no
// file.
QString ExtractMemberForUse(TItemHeader* member, const QString& archivePath) {
  TFileEntryRec* e = AsFile(member);
  if (!e) return {};
  const QString folder = TempFiles().NewFolder(settings::Live().ExtractDir);
  if (folder.isEmpty()) {
    ui::Ui().MessageBox(QStringLiteral("Extract Error"), ExtractErrorMessage(25114), ui::mbOK,
                        ui::MsgIcon::Error);
    return {};
  }
  const TExtractResult r =
      ExtractArchive({ArchiveCodeOf(member), archivePath, folder, true, false, {MemberName(e)}});
  // Registered before the result is looked at, so files listed by a failed extraction are tracked
  // too.
  for (const QString& f : r.files) TempFiles().Add(f);
  return r.ok && !r.files.isEmpty() ? r.files.front() : QString();
}

void LaunchItem(TItemHeader* rec) {
  if (!rec || rec == UpItem()) return;
  TFileEntryRec* e = AsFile(rec);
  if (e && ItemIs(rec, ifArchive)) return LaunchMember(e);
  // An archive pseudo-folder passes this test and is opened as the archive file itself.
  if (!e && !(AsFolder(rec) && ItemIs(rec, ifArchive))) return;  // folders and disks are not launched
  if (const std::optional<QString> path = ItemMediumPath(rec, true)) OpenDocument(*path);
}

// An empty result means either that nothing can be shown or that the external viewer has taken the
// file; only a non-empty path is left for the caller to display. The title is set before the
// viewer starts, so it can be filled while the result is empty.
QString ViewItem(TItemHeader* rec, QString* title) {
  TFileEntryRec* e = rec && rec != UpItem() ? AsFile(rec) : nullptr;
  if (!e) return {};
  QString path, shown;
  if (ItemIs(rec, ifArchive)) {
    if (!IsExtractableItem(rec)) return {};
    const std::optional<QString> archive = ArchiveOnMedium(rec);
    if (!archive) return {};
    path = ExtractMemberForUse(rec, *archive);
    if (path.isEmpty()) return {};
    // The archive as the catalog names it (a disk's image gives no path worth showing).
    DBNode* diskNode = ItemDiskNode(rec);
    shown = (diskNode ? util::DisplayText(diskNode->Text) : QString()) +
            util::DisplayText(ItemPath(ArchiveNodeOf(rec)->Data, true, true)).replace('\\', '/') +
            QStringLiteral(": ") + MemberName(e).replace('\\', '/');
  } else {
    const std::optional<QString> medium = ItemMediumPath(rec, true);
    if (!medium) return {};
    path = *medium;
    shown = path;
  }
  if (title) *title = shown;
  const settings::TSettings& s = settings::Live();
  // If the viewer is switched off, blank or fails to start, control falls through and the path is
  // returned to the caller.
  if (s.ExternalViewerCheck && !s.ViewerEdit.trimmed().isEmpty() &&
      Shell().StartProgram(s.ViewerEdit.trimmed(), {path}, QFileInfo(path).path()))
    return {};
  if (!QFileInfo(path).isFile()) {
    ShowFileNotFound();
    return {};
  }
  return path;
}

void OpenInFileManager(TItemHeader* rec, DBNode* upParent) {
  // The up item has no place of its own and stands for the parent folder's record; without a
  // parent there is nothing to show.
  if (rec == UpItem()) rec = upParent ? upParent->Data : nullptr;
  if (!rec || AsCatalog(rec)) return;
  // An archive member or pseudo-folder is shown as its archive file in its folder.
  TItemHeader* shown = rec;
  if (DBNode* archive = ArchiveNodeOf(rec)) shown = archive->Data;
  const std::optional<QString> path = ItemMediumPath(shown, true);
  if (!path) return;
  // A folder of a disk read from its image is shown as the image file.
  const bool folder = (AsDisk(shown) || IsPlainFolder(shown)) && !IsImageMedium(*path);
  // A disk or plain folder is opened itself, anything else through its containing folder:
  // "/mnt/A/x.zip" gives "/mnt/A".
  const QString dir = folder ? *path : QFileInfo(*path).path();
  if (!QFileInfo(dir).isDir()) {
    ui::Ui().MessageBox(QStringLiteral("Folder not found"),
                        QStringLiteral("Sorry, this folder does not exist any more on the media.\r"
                                       "Please update data for this media."),
                        ui::mbOK, ui::MsgIcon::Information);
    return;
  }
  const QString program = settings::Live().ShellEdit.trimmed();
  // The default file manager gets the item, or its folder with the flag true when the item is
  // gone. A configured program gets only the folder, as argument and as working directory.
  const bool started = program.isEmpty()
                           ? Shell().ShowInFileManager(QFileInfo(*path).exists() ? *path : dir,
                                                       folder || !QFileInfo(*path).exists())
                           : Shell().StartProgram(program, {dir}, dir);
  if (!started)
    ui::Ui().MessageBox(QStringLiteral("Can't start external program"),
                        QStringLiteral("Specified external program (") +
                            (program.isEmpty() ? QStringLiteral("file manager") : program) +
                            QStringLiteral(") can not be found. Please check your settings."),
                        ui::mbOK, ui::MsgIcon::Error);
}

}  // namespace fileops
