#include "compare/CompareCommand.h"

#include <QFile>

#include "media/FindMedia.h"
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

}  // namespace

bool CanCompare(TItemHeader* target) {
  if (!target) return false;
  if (AsDisk(target)) return true;
  return AsFolder(target) && !ItemIs(target, ifArchive) && target != UpItem();
}

DBNode* CompareNodeOf(TItemHeader* item, DBNode* selected) {
  if (!item) return nullptr;
  if (item == UpItem()) return selected ? selected->parent() : nullptr;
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
  const media::TFoundMedia found = media::FindMedia(node, true, false);
  if (found.result != media::TFoundMedia::fmFound) return std::nullopt;
  const std::optional<QString> folder = MediumFolderOf(node, found.drive.mountPoint);
  if (!folder) {
    Tell("The catalog names " + Quoted(node) +
             " with a path that cannot exist on the media; it cannot be compared.",
         ui::MsgIcon::Error);
    return std::nullopt;
  }
  TCompareRun run{node, found.drive, {}};
  ui.SetStatus("Comparing data in catalog to media, please wait", true);
  struct TClearStatus {
    ~TClearStatus() { ui::Ui().SetStatus(QString(), false); }
  } clear;
  run.result = CompareWithMedium(node, QFile::encodeName(*folder),
                                 scan::MediumRulesOf(found.drive.fsType, options), progress);
  switch (run.result.end) {
    case TCompareEnd::ceCancelled:
      return std::nullopt;
    case TCompareEnd::ceUnreadable:
      Tell("The folder \"" + *folder + "\" on the media could not be read.", ui::MsgIcon::Error);
      return std::nullopt;
    case TCompareEnd::ceLost:
      Tell("The media could no longer be read, so the compare was stopped. Nothing in the "
           "catalog was changed.",
           ui::MsgIcon::Warning);
      return std::nullopt;
    case TCompareEnd::ceDone:
      break;
  }
  if (run.result.Unchanged()) {
    ui.MessageBox("No changes detected", NoChangesText(node), ui::mbOK, ui::MsgIcon::Information);
    return std::nullopt;
  }
  return run;
}

}  // namespace compare
