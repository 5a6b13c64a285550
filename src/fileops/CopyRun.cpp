#include "fileops/CopyRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStorageInfo>

#include "browse/SizeText.h"
#include "catalogfile/CatalogReader.h"
#include "fileops/CopyList.h"
#include "media/MediumPath.h"
#include "fileops/MediumPath.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace fileops {

namespace {

constexpr qint64 kBlock = 16384;

const QString kAbortQuestion = QStringLiteral("Would you really like to abort copying?");

bool AskAbort() {
  return ui::Ui().MessageBox(QStringLiteral("Confirmation"), kAbortQuestion, ui::mbYes | ui::mbNo,
                             ui::MsgIcon::Question) == ui::mbYes;
}

std::optional<QString> AskForMedium(DBNode* diskNode) {
  for (;;) {
    if (std::optional<QString> root = media::FindDiskRootFolder(diskNode, true)) return root;
    if (AskAbort()) return std::nullopt;
  }
}

TOverwriteReply AskOverwriteBox(const QString& existing, const QString& incoming) {
  const QString text = QStringLiteral("Item with the same name already exists at destination.\r"
                                      "May program replace item:\r") +
                       existing + '\r' + ItemDetails(existing) +
                       QStringLiteral("\rwith new item:\r") + incoming + '\r' +
                       ItemDetails(incoming);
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
    default:
      return {TOverwriteAnswer::Cancel, false};
  }
}

bool ConfirmMissingBox(const QStringList& missing) {
  const QString text =
      QStringLiteral("Some of selected files or folders were not found on the current media, as "
                     "stated in the catalog. You should update catalog data for this media.\r"
                     "If you proceed with copying, these items will be skipped.\r"
                     "Selected items missing on real media are:\r") +
      missing.join('\r');
  return ui::Ui().MessageBox(QStringLiteral("Missing Files or Folders"), text,
                             ui::mbOK | ui::mbAbort, ui::MsgIcon::Warning) == ui::mbOK;
}

// A file's size, or a folder's summed file sizes (below it too with `deep`).
qint64 RealSize(const QFileInfo& info, bool deep) {
  if (!info.isDir()) return info.size();
  qint64 sum = 0;
  QDirIterator it(info.filePath(), QDir::Files | QDir::Hidden | QDir::System,
                  deep ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) sum += it.nextFileInfo().size();
  return sum;
}

bool SameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
         ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Whether `path` is `folder` or lies below it (both resolved, so links cannot hide it).
bool InsideFolder(const QString& path, const QString& folder) {
  const QString f = QFileInfo(folder).canonicalFilePath();
  // The path may not exist yet: its nearest existing ancestor decides.
  QString p = QFileInfo(path).absoluteFilePath();
  while (!QFileInfo::exists(p) && p != QStringLiteral("/")) p = QFileInfo(p).path();
  p = QFileInfo(p).canonicalFilePath();
  return !f.isEmpty() && (p == f || p.startsWith(f.endsWith('/') ? f : f + '/'));
}

// Opens only regular files, and without blocking on a FIFO or a device.
int OpenRegular(const QString& path, QString& reason) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = QString::fromLocal8Bit(strerror(errno));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    reason = QStringLiteral("not a regular file");
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

QString ItemDetails(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("unknown");
  const QLocale locale;
  const QDateTime when = info.lastModified();
  const QString date = locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
                       locale.toString(when.time(), QLocale::ShortFormat);
  const QString what = info.isDir() ? QStringLiteral("folder")
                                    : QStringLiteral("size: ") + browse::FormatSize(info.size());
  return '(' + what + QStringLiteral(", date: ") + date + ')';
}

TCopyRun::TCopyRun(QString destination, TCopyOptions options, TCopyView* view)
    : destination_(std::move(destination)), options_(options), view_(view) {
  static TCopyView silent;
  if (!view_) view_ = &silent;
  locateMedium = AskForMedium;
  askOverwrite = AskOverwriteBox;
  confirmMissing = ConfirmMissingBox;
}

QString TCopyRun::ResultText() const {
  if (skipped_ == 0) return QStringLiteral("All files were successfully copied.");
  if (skipped_ == 1) return QStringLiteral("Warning: 1 file or folder was skipped.");
  return QStringLiteral("Warning: %1 files or folders were skipped.").arg(skipped_);
}

QString TCopyRun::TotalsText() const {
  return QStringLiteral("%1 file%2 (%3)")
      .arg(filesCopied_)
      .arg(filesCopied_ == 1 ? "" : "s")
      .arg(browse::FormatSize(double(bytesCopied_)));
}

double TCopyRun::CataloguedSize(TItemHeader* rec) const {
  if (TFileEntryRec* e = AsFile(rec)) return double(e->Size);
  TFolderRec* f = AsFolder(rec);
  if (!f) return 0;
  ScaledBytes size = f->TotalSize;
  if (!ItemIs(rec, ifArchive) && !options_.withSubfolders && rec->Node) {
    EnsureSubfolders(rec->Node, false, false);
    for (DBNode* c : rec->Node->children())
      if (TFolderRec* sub = AsFolder(c->Data)) size -= sub->TotalSize;
  }
  return double(size) / 10000.0;
}

void TCopyRun::Fail(const QString& path, const QString& reason) {
  ++skipped_;
  failures_.push_back({path, reason});
}

void TCopyRun::Advance(double amount) {
  progress_ += amount;
  view_->ShowProgress(progress_ / 1024.0, total_ / 1024.0);
}

void TCopyRun::Run(const std::vector<TItemHeader*>& list) {
  aborted_ = yesToAll_ = noToAll_ = false;
  filesCopied_ = 0;
  bytesCopied_ = 0;
  skipped_ = 0;
  failures_.clear();
  std::vector<TEntry> entries;
  total_ = progress_ = 0;
  for (TItemHeader* rec : list) {
    entries.push_back({rec, {}, CataloguedSize(rec)});
    total_ += entries.back().catalogued;
  }
  view_->ShowProgress(0, total_ / 1024.0);
  for (size_t first = 0; first < entries.size() && !aborted_;) {
    DBNode* disk = ItemDiskNode(entries[first].rec);
    size_t end = first;
    while (end < entries.size() && ItemDiskNode(entries[end].rec) == disk) ++end;
    RunDisk(entries, first, end);
    first = end;
  }
  view_->ShowAnimation(false);
  view_->ShowStatus(QStringLiteral("Finished."));
}

void TCopyRun::RunDisk(std::vector<TEntry>& entries, size_t first, size_t end) {
  DBNode* disk = ItemDiskNode(entries[first].rec);
  const QString diskName = disk ? util::DisplayText(disk->Text) : QString();
  view_->ShowAnimation(false);
  view_->ShowMedia(diskName);
  view_->ShowStatus(QStringLiteral("Waiting for disk..."));
  std::optional<QString> root = disk ? locateMedium(disk) : std::nullopt;
  if (!root) {
    if (options_.interactive) {
      aborted_ = true;
      return;
    }
    for (size_t i = first; i < end; ++i) {
      Fail(diskName, QStringLiteral("The medium of disk \"%1\" is not mounted.").arg(diskName));
      Advance(entries[i].catalogued);
    }
    return;
  }
  for (size_t i = first; i < end; ++i) {
    const TMediumPath path = MediumPath(*root, entries[i].rec);
    if (path.ok()) {
      entries[i].source = path.path;
    } else {
      Fail(util::DisplayText(ItemPath(entries[i].rec, true, true)), path.error);
      Advance(entries[i].catalogued);
    }
  }
  if (!CheckMissing(entries, first, end)) {
    aborted_ = true;
    return;
  }
  view_->ShowAnimation(true);
  for (size_t i = first; i < end && !aborted_; ++i)
    if (!entries[i].source.isEmpty()) CopyEntry(entries[i]);
}

bool TCopyRun::CheckMissing(std::vector<TEntry>& entries, size_t first, size_t end) {
  view_->ShowStatus(QStringLiteral("Searching for files on the current media..."));
  QStringList missing;
  double catalogued = 0, real = 0;
  for (size_t i = first; i < end; ++i) {
    TEntry& e = entries[i];
    if (e.source.isEmpty()) continue;
    const QFileInfo info(e.source);
    if (!info.exists()) {
      missing << e.source;
      Fail(e.source, QStringLiteral("not found on the medium"));
      Advance(e.catalogued);
      e.source.clear();
      continue;
    }
    catalogued += e.catalogued;
    real += double(RealSize(info, options_.withSubfolders && IsPlainFolder(e.rec)));
    ui::Ui().ProcessEvents();
  }
  scale_ = real > 0 ? catalogued / real : 0;
  return missing.isEmpty() || !options_.reportMissing || confirmMissing(missing);
}

void TCopyRun::CopyEntry(const TEntry& entry) {
  const QString name = QFileInfo(entry.source).fileName();
  if (IsPlainFolder(entry.rec))
    CopyFolder(entry.source, destination_, name);
  else
    CopyFile(entry.source, QDir(destination_).filePath(name));
}

TCopyRun::TDecision TCopyRun::Decide(const QString& existing, const QString& incoming,
                                     bool folder) {
  if (folder && !options_.interactive) return TDecision::Yes;
  if (yesToAll_) return TDecision::Yes;
  if (noToAll_) return TDecision::No;
  switch (options_.overwrite) {
    case TOverwriteMode::Yes:
      return TDecision::Yes;
    case TOverwriteMode::No:
      return TDecision::No;
    case TOverwriteMode::Newer:
      return folder || QFileInfo(incoming).lastModified() > QFileInfo(existing).lastModified()
                 ? TDecision::Yes
                 : TDecision::No;
    case TOverwriteMode::Ask:
      break;
  }
  const TOverwriteReply reply = askOverwrite(existing, incoming);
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
  return TDecision::Cancel;
}

bool TCopyRun::MayReplace(const QString& existing, const QString& incoming, bool folder) {
  switch (Decide(existing, incoming, folder)) {
    case TDecision::Yes:
      return true;
    case TDecision::No:
      ++skipped_;
      return false;
    case TDecision::Cancel:
      aborted_ = true;
      return false;
  }
  return false;
}

bool TCopyRun::Retry(const QString& caption, const QString& text, const QString& path,
                     const QString& reason) {
  if (options_.interactive) {
    const ui::MsgButton answer = ui::Ui().MessageBox(caption, text, ui::mbYes | ui::mbNo | ui::mbCancel,
                                                     ui::MsgIcon::Error);
    if (answer == ui::mbYes) return true;
    if (answer == ui::mbCancel) aborted_ = true;
  }
  Fail(path, reason);
  return false;
}

void TCopyRun::CopyFile(const QString& source, const QString& target) {
  if (source == target || SameFile(source, target)) return;
  view_->ShowStatus(QStringLiteral("Copying: ") + source);
  const QFileInfo targetInfo(target);
  if (targetInfo.exists() || targetInfo.isSymLink()) {
    if (targetInfo.isDir()) {
      Fail(source, QStringLiteral("a folder of that name exists at %1").arg(target));
      return;
    }
    if (!MayReplace(target, source, false)) return;
  }
  QFile in;
  for (;;) {
    QString reason;
    const int fd = OpenRegular(source, reason);
    if (fd >= 0 && in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) break;
    if (fd >= 0) ::close(fd);
    if (!Retry(QStringLiteral("Can't open source file"),
               QStringLiteral("Can't open source file \"") + source +
                   QStringLiteral("\".\rWould you like for program to retry opening it? "
                                  "Selecting \"No\" will skip this file."),
               source, QStringLiteral("cannot open: ") + reason))
      return;
  }
  const qint64 size = in.size();
  for (;;) {
    const QStorageInfo storage(QFileInfo(target).absolutePath());
    if (!storage.isValid() || storage.bytesAvailable() < 0 || storage.bytesAvailable() >= size)
      break;
    if (!options_.interactive) {
      Fail(source, QStringLiteral("not enough free space at the destination"));
      return;
    }
    if (ui::Ui().MessageBox(
            QStringLiteral("Out of Disk Space"),
            QStringLiteral("Destination drive does not have enough free space to\rhold the next "
                           "file to be copied. Please free some space\rand try again, or cancel "
                           "copying and skip the rest of files."),
            ui::mbRetry | ui::mbCancel, ui::MsgIcon::Error) != ui::mbRetry) {
      aborted_ = true;
      Fail(source, QStringLiteral("not enough free space at the destination"));
      return;
    }
  }
  QSaveFile out(target);
  while (!out.open(QIODevice::WriteOnly)) {
    if (!Retry(QStringLiteral("Can't create destination file"),
               QStringLiteral("Can't create destination file \"") + target +
                   QStringLiteral("\".\rPlease make sure disk is not write protected, and "
                                  "supports writing.\rWould you like for program to retry "
                                  "creating it? Selecting \"No\" will skip this file."),
               source, QStringLiteral("cannot create %1: %2").arg(target, out.errorString())))
      return;
  }
  QByteArray block(kBlock, Qt::Uninitialized);
  for (;;) {
    const qint64 got = in.read(block.data(), kBlock);
    if (got < 0) {
      out.cancelWriting();
      Fail(source, QStringLiteral("read error: ") + in.errorString());
      return;
    }
    if (got == 0) break;
    if (out.write(block.constData(), got) != got) {
      const QString reason = out.errorString();
      out.cancelWriting();
      Fail(source, QStringLiteral("write error: ") + reason);
      return;
    }
    bytesCopied_ += got;
    Advance(double(got) * scale_);
    view_->ShowTotals(TotalsText());
    ui::Ui().ProcessEvents();
    if (aborted_) {
      out.cancelWriting();
      return;
    }
  }
  // The copy keeps the source's times.
  struct stat st {};
  if (::fstat(in.handle(), &st) == 0) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    out.flush();
    ::futimens(out.handle(), times);
  }
  if (!out.commit()) {
    Fail(source, QStringLiteral("write error: ") + out.errorString());
    return;
  }
  ++filesCopied_;
  view_->ShowTotals(TotalsText());
}

void TCopyRun::CopyFolder(const QString& source, const QString& destRoot, const QString& name) {
  if (QFileInfo(source).absoluteFilePath() == QFileInfo(destRoot).absoluteFilePath()) return;
  const QString target = QDir(destRoot).filePath(name);
  if (InsideFolder(target, source)) {
    Fail(source, QStringLiteral("the destination %1 is inside the folder being copied").arg(target));
    return;
  }
  const QFileInfo targetInfo(target);
  if (targetInfo.exists()) {
    if (!targetInfo.isDir()) {
      Fail(source, QStringLiteral("a file of that name exists at %1").arg(target));
      return;
    }
    if (!MayReplace(target, source, true)) return;
  }
  while (!QDir().mkpath(target)) {
    if (!Retry(QStringLiteral("Can't create folder"),
               QStringLiteral("Can't create target folder \"") + target +
                   QStringLiteral("\".\rPlease make sure disk is not write protected, and "
                                  "supports writing.\rWould you like for program to retry "
                                  "creating it? Selecting \"No\" will skip this folder."),
               source, QStringLiteral("cannot create the folder ") + target))
      return;
  }
  const QDir dir(source);
  for (const QFileInfo& f :
       dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    if (aborted_) return;
    CopyFile(f.filePath(), QDir(target).filePath(f.fileName()));
  }
  if (!options_.withSubfolders) return;
  for (const QFileInfo& d : dir.entryInfoList(
           QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
    if (aborted_) return;
    CopyFolder(d.filePath(), target, d.fileName());
  }
}

}  // namespace fileops
