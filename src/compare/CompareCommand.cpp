/*
 * Takes a compare from the confirmation to a result worth showing, and words the messages on the
 * way. RunCompareCommand asks first, then has the medium found or an image picked, turns the
 * node's catalog path into a folder on that medium, and hands both to CompareWithMedium. Whatever
 * ends the command early gives an empty optional, and so does a compare without changes; the user
 * has been told by then wherever this code has a message for the case. The caller therefore needs
 * to act only on a returned run.
 */
#include "compare/CompareCommand.h"

#include <QFile>
#include <QFileInfo>

#include "jobs/Job.h"
#include "media/FindMedia.h"
#include "media/ImageVolume.h"
#include "media/MediaKinds.h"
#include "media/MediumPath.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace compare {

namespace {

const QString kCaption = QStringLiteral("Compare to media");

QString Quoted(DBNode* node) { return '"' + util::DisplayText(node->Text) + '"'; }

void Tell(const QString& text, ui::MsgIcon icon) {
  ui::Ui().MessageBox(kCaption, text, ui::mbOK, icon);
}

// An image of the disc, picked by the user when its medium was not found.
std::optional<media::TDrive> AskImage() {
  const QStringList files = ui::Ui().OpenFiles(media::ImageFileDialog());
  if (files.isEmpty()) return std::nullopt;
  const QString path = QFileInfo(files.front()).absoluteFilePath();
  QString why;
  // The image is read once here, before it is accepted as a drive, so that a bad file is reported
  // with its reason and not as a failed compare.
  if (!media::ReadImageVolume(path, &why)) {
    Tell(media::UnreadableImageText(path, why), ui::MsgIcon::Error);
    return std::nullopt;
  }
  return media::ImageDrive(path);
}

}  // namespace

// Null is allowed and gives false. The up item and archive pseudo-folders are excluded by name,
// since being a folder record is not enough.
bool CanCompare(TItemHeader* target) {
  if (!target) return false;
  if (AsDisk(target)) return true;
  return AsFolder(target) && !ItemIs(target, ifArchive) && target != UpItem();
}

DBNode* CompareNodeOf(TItemHeader* item, DBNode* selected) {
  if (!item) return nullptr;
  // Handled before Node is read, because what the up item stands for depends on the selection.
  // Without a selection there is no node to compare.
  if (item == UpItem()) return selected ? selected->parent() : nullptr;
  // The climb below passes through nested archives: for an archive inside another archive in
  // "Docs" it ends at "Docs". A disk node stops it as well, being no folder, and null is returned
  // if the parents run out.
  DBNode* node = item->Node;
  // An archive member, or an archive: the folder holding the archive.
  if (ItemIs(item, ifArchive))
    while (node && AsFolder(node->Data) && ItemIs(node->Data, ifArchive)) node = node->parent();
  return node;
}

QString KindWord(DBNode* node) {
  const TDiskRec* disk = AsDisk(node->Data);
  if (!disk) return QStringLiteral("folder");
  const QString name = media::MediaKindName(disk->MediaKind);
  // Kinds 10 and 12 keep the capitals of their names; the others are lowered to fit into the
  // middle of a sentence.
  return disk->MediaKind == 10 || disk->MediaKind == 12 ? name : name.toLower();
}

QString ConfirmText(DBNode* node) {
  return "About to compare " + KindWord(node) + ' ' + Quoted(node) +
         " in catalog to original media, please confirm.";
}

QString NoChangesText(DBNode* node) {
  return "No changes have been detected on the media. Catalog data for " + KindWord(node) + ' ' +
         Quoted(node) + " is up to date.";
}

QString UnreadableText(const QString& folder, const QString& image, const TCompareResult& result) {
  // The image's own error is used only when there is both an image and a reason. An image that
  // opened but lacks a readable folder gets the folder message.
  if (!image.isEmpty() && !result.imageError.isEmpty())
    return media::UnreadableImageText(image, result.imageError);
  return "The folder \"" + folder + "\" on the media could not be read.";
}

QString CompareHeading(DBNode* node, const QString& drive) {
  if (AsDisk(node->Data))
    return "Comparing " + KindWord(node) + ' ' + Quoted(node) +
           " in catalog with contents of drive " + drive;
  return "Comparing folder " + Quoted(node) + " in catalog with the same folder on drive " + drive;
}

std::optional<QString> MediumFolderOf(DBNode* node, const QString& mountPoint) {
  return media::MediumPath(mountPoint, ItemPath(node->Data, true, true));
}

std::optional<TCompareRun> RunCompareCommand(DBNode* node, const scan::TScanOptions& options,
                                             TCompareProgress& progress) {
  ui::UiServices& ui = ui::Ui();
  if (ui.MessageBox(kCaption, ConfirmText(node), ui::mbOK | ui::mbCancel, ui::MsgIcon::Warning) !=
      ui::mbOK)
    return std::nullopt;
  const media::TFoundMedia found = media::FindMedia(node, true, true);
  // Stays empty for any result but the two below, and also when AskImage yields nothing; the
  // command then ends without a further message from here.
  std::optional<media::TDrive> drive;
  if (found.result == media::TFoundMedia::fmFound) drive = found.drive;
  if (found.result == media::TFoundMedia::fmManualSelect) drive = AskImage();
  if (!drive) return std::nullopt;
  // An image holds a whole disc: a folder of it is found from its root, never through a
  // virtual root.
  // A folder's path is cached in its record: made on the owner's thread, which shares it.
  std::optional<QString> folder;
  jobs::OnOwner([&] {
    folder = drive->image
                 ? media::MediumPath(QStringLiteral("/"), ItemPath(node->Data, true, false))
                 : MediumFolderOf(node, drive->mountPoint);
  });
  // Comes before any reading of the medium: a catalog name that cannot be a name there leaves no
  // folder to compare.
  if (!folder) {
    Tell("The catalog names " + Quoted(node) +
             " with a path that cannot exist on the media; it cannot be compared.",
         ui::MsgIcon::Error);
    return std::nullopt;
  }
  TCompareRun run{node, *drive, {}};
  ui.SetStatus("Comparing data in catalog to media, please wait", true);
  // Clears the status on each return from here on, and also when the compare throws.
  struct TClearStatus {
    ~TClearStatus() { ui::Ui().SetStatus(QString(), false); }
  } clear;
  // For an image, mountPoint holds the path of the image file. An empty string marks a mounted
  // medium, which UnreadableText relies on to choose its message.
  const QString image = drive->image ? drive->mountPoint : QString();
  run.result = CompareWithMedium(node, QFile::encodeName(*folder),
                                 scan::MediumRulesOf(*drive, options), progress, image);
  // Only ceDone goes on to the lists. A cancel returns without a message, as the user asked for
  // it, while the two read failures are explained first.
  switch (run.result.end) {
    case TCompareEnd::ceCancelled:
      return std::nullopt;
    case TCompareEnd::ceUnreadable:
      Tell(UnreadableText(*folder, image, run.result), ui::MsgIcon::Error);
      return std::nullopt;
    case TCompareEnd::ceLost:
      Tell("The media could no longer be read, so the compare was stopped. Nothing in the "
           "catalog was changed.",
           ui::MsgIcon::Warning);
      return std::nullopt;
    case TCompareEnd::ceDone:
      break;
  }
  // Without differences there are no lists to show, so the message takes the place of the window.
  if (run.result.Unchanged()) {
    ui.MessageBox("No changes detected", NoChangesText(node), ui::mbOK, ui::MsgIcon::Information);
    return std::nullopt;
  }
  return run;
}

}  // namespace compare
