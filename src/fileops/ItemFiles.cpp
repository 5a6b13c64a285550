#include "fileops/ItemFiles.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "fileops/ImageMedium.h"
#include "fileops/TempFiles.h"
#include "jobs/Job.h"
#include "settings/ArchiveTypeCodes.h"
#include "settings/TSettings.h"
#include "util/BelowFolder.h"
#include "media/MediumPath.h"
#include "fileops/MediumPath.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace fileops {

DBNode* ArchiveNodeOf(TItemHeader* rec) {
  if (!rec || rec == UpItem() || !ItemIs(rec, ifArchive)) return nullptr;
  // A member's Node is the pseudo-folder it is listed in, while a pseudo-folder's Node is its own,
  // so one expression serves both.
  if (AsFile(rec) || AsFolder(rec)) return rec->Node;
  return nullptr;
}

int ArchiveCodeOf(TItemHeader* rec) {
  DBNode* archive = ArchiveNodeOf(rec);
  return archive ? settings::ArchiveTypeOf(util::DisplayText(archive->Text)) : 0;
}

bool IsExtractableItem(TItemHeader* rec) { return settings::ArchiveCanExtract(ArchiveCodeOf(rec)); }

namespace {

void Tell(bool interactive, const QString& caption, const QString& text) {
  if (interactive) ui::Ui().MessageBox(caption, text, ui::mbOK, ui::MsgIcon::Error);
}

// A file taken out of the disk's image into a fresh private folder, removed at exit.
std::optional<QString> FromImage(const QString& image, const QByteArrayList& parts, bool interactive,
                                 QString& shown) {
  // The list of temporary files is the owner's (a job extracting shares it with the window).
  QString folder;
  jobs::OnOwner([&] { folder = TempFiles().NewFolder(settings::Live().ExtractDir); });
  const util::TFd into = folder.isEmpty() ? util::TFd() : util::OpenFolder(folder, false);
  QString error;
  if (!into) error = util::OutputErrorText(errno, settings::Live().ExtractDir);
  if (into && UnpackImageItems(image, {parts}, into.get(), error)) {
    QString path = folder;
    shown = image;
    for (const QByteArray& part : parts) {
      path += '/' + QFile::decodeName(part);
      shown += '/' + QFile::decodeName(part);
    }
    jobs::OnOwner([&] { TempFiles().Add(path); });
    // Other programs follow links: a link of the image is not handed out.
    if (!QFileInfo(path).isSymLink()) return path;
    error = util::InputErrorText(ELOOP, shown);
  }
  Tell(interactive, QStringLiteral("Disk Image"), error);
  return std::nullopt;
}

}  // namespace

std::optional<QString> ItemMediumPath(TItemHeader* rec, bool interactive,
                                      const std::optional<QString>& diskRoot, QString* shown) {
  DBNode* node = rec ? rec->Node : nullptr;
  if (!node) return std::nullopt;
  // The medium is asked for, and its place looked up, on the owner's thread of a job.
  std::optional<QString> root = diskRoot;
  if (!root) jobs::OnOwner([&] { root = media::FindDiskRootFolder(node, interactive); });
  if (!root) return std::nullopt;
  QByteArrayList parts;
  QString error;
  if (!MediumParts(rec, parts, error)) {
    Tell(interactive, QStringLiteral("Invalid name"), error);
    return std::nullopt;
  }
  const bool file = AsFile(rec) || ItemIs(rec, ifArchive);
  QString ignored;
  QString& named = shown ? *shown : ignored;
  if (IsImageMedium(*root)) {
    named = *root;
    return file ? FromImage(*root, parts, interactive, named) : root;
  }
  const TMediumPath path = MediumPath(*root, rec);
  named = path.path;
  // The path goes to other programs, which follow links: it is given only when every
  // folder on the way is a real folder, and a file is no link.
  const util::TFd rootFd = util::OpenFolder(*root, false);
  util::TWalkError walk;
  const util::TFd parent =
      rootFd ? util::OpenFolderBelow(rootFd.get(), parts.mid(0, parts.size() - 1), false, &walk)
             : util::TFd();
  struct stat st {};
  int refused = 0;
  QString at = path.path;
  if (!parent && walk.error != ENOENT) {
    refused = rootFd ? walk.error : errno;
    at = rootFd ? *root + '/' + QFile::decodeName(walk.at) : *root;
  } else if (parent && !parts.isEmpty() && util::StatAt(parent.get(), parts.last(), st) &&
             S_ISLNK(st.st_mode)) {
    refused = ELOOP;
  }
  if (refused) {
    Tell(interactive, QStringLiteral("Not opened"), util::InputErrorText(refused, at));
    return std::nullopt;
  }
  return path.path;
}

std::optional<QString> FolderDialogCaption(const QString& verb,
                                           const std::vector<TItemHeader*>& items) {
  // An empty list would also take this plural form, with 0 as the count, so ExtractToCommand
  // returns before asking for a caption.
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
