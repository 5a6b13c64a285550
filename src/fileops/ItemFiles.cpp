#include "fileops/ItemFiles.h"

#include "settings/ArchiveTypeCodes.h"
#include "media/MediumPath.h"
#include "fileops/MediumPath.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace fileops {

DBNode* ArchiveNodeOf(TItemHeader* rec) {
  if (!rec || rec == UpItem() || !ItemIs(rec, ifArchive)) return nullptr;
  if (AsFile(rec) || AsFolder(rec)) return rec->Node;
  return nullptr;
}

int ArchiveCodeOf(TItemHeader* rec) {
  DBNode* archive = ArchiveNodeOf(rec);
  return archive ? settings::ArchiveTypeOf(util::DisplayText(archive->Text)) : 0;
}

bool IsExtractableItem(TItemHeader* rec) { return settings::ArchiveCanExtract(ArchiveCodeOf(rec)); }

std::optional<QString> ItemMediumPath(TItemHeader* rec, bool interactive,
                                      const std::optional<QString>& diskRoot) {
  DBNode* node = rec ? rec->Node : nullptr;
  if (!node) return std::nullopt;
  const std::optional<QString> root =
      diskRoot ? diskRoot : media::FindDiskRootFolder(node, interactive);
  if (!root) return std::nullopt;
  const TMediumPath path = MediumPath(*root, rec);
  if (!path.ok()) {
    if (interactive)
      ui::Ui().MessageBox(QStringLiteral("Invalid name"), path.error, ui::mbOK,
                          ui::MsgIcon::Error);
    return std::nullopt;
  }
  return path.path;
}

std::optional<QString> FolderDialogCaption(const QString& verb,
                                           const std::vector<TItemHeader*>& items) {
  if (items.size() != 1) return QStringLiteral("%1 %2 selected items to:").arg(verb).arg(items.size());
  TItemHeader* rec = items[0];
  QString name;
  if (TFileEntryRec* e = AsFile(rec))
    name = util::DisplayText(e->name().toByteArray());
  else if (AsFolder(rec) && rec->Node)
    name = util::DisplayText(rec->Node->Text);
  else
    return std::nullopt;
  return verb + QStringLiteral(" \"") + name + QStringLiteral("\" to:");
}

void ShowFileNotFound() {
  ui::Ui().MessageBox(QStringLiteral("File not found"),
                      QStringLiteral("Sorry, selected file does not exist any more on the media.\r"
                                     "Please update data for this media."),
                      ui::mbOK, ui::MsgIcon::Warning);
}

}  // namespace fileops
