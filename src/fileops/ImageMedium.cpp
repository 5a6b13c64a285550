#include "fileops/ImageMedium.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <array>
#include <memory>

#include "archives/LibArchive.h"
#include "util/BelowFolder.h"

namespace fileops {

namespace {

// A plain ISO 9660 name is catalogued tidied (case changed): matched without regard to
// ASCII case when it is not there exactly.
bool SameName(const QByteArray& image, const QByteArray& catalog) {
  return image == catalog || image.compare(catalog, Qt::CaseInsensitive) == 0;
}

// The entry's path below `into`: the catalog's names for the wanted part, the image's below.
bool Mapped(const QByteArrayList& entry, const std::vector<QByteArrayList>& wanted,
            QByteArrayList& out) {
  for (const QByteArrayList& w : wanted) {
    if (entry.size() < w.size()) continue;
    bool match = true;
    for (qsizetype i = 0; match && i < w.size(); ++i) match = SameName(entry[i], w[i]);
    if (!match) continue;
    out = w + entry.mid(w.size());
    return true;
  }
  return false;
}

class TUnpacker {
 public:
  TUnpacker(archive* a, int into, const QString& image) : a_(a), into_(into), image_(image) {}

  bool Entry(archive_entry* e, const QByteArrayList& out, QString& error) {
    const mode_t mode = archive_entry_mode(e);
    const struct timespec times[2] = {{archive_entry_atime(e), archive_entry_atime_nsec(e)},
                                      {archive_entry_mtime(e), archive_entry_mtime_nsec(e)}};
    util::TWalkError walk;
    const bool folder = S_ISDIR(mode) && !archive_entry_hardlink(e);
    const util::TFd parent = util::OpenFolderBelow(into_, folder ? out : out.mid(0, out.size() - 1), true, &walk);
    if (!parent) return Failed(walk.error, walk.at, error);
    if (folder) {
      folders_.push_back({out, {times[0], times[1]}});
      return true;
    }
    const QByteArray& name = out.last();
    if (const char* target = archive_entry_hardlink(e)) {
      // One copy of the data under two names: a second name for the file written.
      QByteArrayList targetParts;
      const auto done = util::SplitBelow(target, '/', targetParts) ? written_.constFind(targetParts.join('/'))
                                                                   : written_.constEnd();
      if (done == written_.constEnd()) return true;
      const QByteArrayList& to = *done;
      const util::TFd from = util::OpenFolderBelow(into_, to.mid(0, to.size() - 1), false);
      if (!from || ::linkat(from.get(), to.last().constData(), parent.get(), name.constData(), 0) != 0)
        return Failed(errno, out.join('/'), error);
      return true;
    }
    if (S_ISLNK(mode)) {
      const char* target = archive_entry_symlink(e);
      if (!util::PlaceLinkAt(parent.get(), name, target ? QByteArray(target) : QByteArray()))
        return Failed(errno, out.join('/'), error);
      util::SetTimesAt(parent.get(), name, times);
      return true;
    }
    if (!S_ISREG(mode)) return true;  // devices and FIFOs are not made
    util::TNewFile file(parent.get(), name, 0600);
    if (!file.valid()) return Failed(errno, out.join('/'), error);
    const void* block;
    size_t length;
    la_int64_t offset;
    int r;
    while ((r = archive_read_data_block(a_, &block, &length, &offset)) == ARCHIVE_OK)
      for (size_t put = 0; put < length;) {
        const ssize_t n = ::pwrite(file.fd(), static_cast<const char*>(block) + put, length - put,
                                   off_t(offset + la_int64_t(put)));
        if (n <= 0) return Failed(n < 0 ? errno : ENOSPC, out.join('/'), error);
        put += size_t(n);
      }
    if (r != ARCHIVE_EOF) {
      error = QStringLiteral("The image \"%1\" could not be read: %2.")
                  .arg(image_, QString::fromUtf8(archive_error_string(a_)));
      return false;
    }
    if (::ftruncate(file.fd(), off_t(archive_entry_size(e))) != 0 ||
        ::fchmod(file.fd(), mode & 0777) != 0)
      return Failed(errno, out.join('/'), error);
    ::futimens(file.fd(), times);
    if (!file.Commit()) return Failed(errno, out.join('/'), error);
    written_.insert(archiveParts_.join('/'), out);
    return true;
  }

  // Folders get their times once everything is in them, the deepest first.
  void FinishFolders() {
    for (auto f = folders_.rbegin(); f != folders_.rend(); ++f)
      if (const util::TFd dir = util::OpenFolderBelow(into_, f->first, false))
        ::futimens(dir.get(), f->second.data());
  }

  QByteArrayList archiveParts_;  // the current entry's own path in the image

 private:
  bool Failed(int why, const QByteArray& at, QString& error) const {
    error = util::OutputErrorText(why, QFile::decodeName(at));
    return false;
  }

  archive* a_;
  int into_;
  QString image_;
  std::vector<std::pair<QByteArrayList, std::array<struct timespec, 2>>> folders_;
  QHash<QByteArray, QByteArrayList> written_;  // image path -> where it was written
};

}  // namespace

bool IsImageMedium(const QString& medium) { return QFileInfo(medium).isFile(); }

bool UnpackImageItems(const QString& image, const std::vector<QByteArrayList>& wanted, int into,
                      QString& error) {
  const archives::TUtf8ThreadLocale names;
  archives::TArchivePtr a(archive_read_new());
  archive_read_support_format_iso9660(a.get());
  if (archive_read_open_filename(a.get(), QFile::encodeName(image).constData(), 65536) != ARCHIVE_OK) {
    error = QStringLiteral("The image \"%1\" could not be read: %2.")
                .arg(image, QString::fromUtf8(archive_error_string(a.get())));
    return false;
  }
  TUnpacker unpacker(a.get(), into, image);
  archive_entry* e;
  int r;
  while ((r = archive_read_next_header(a.get(), &e)) != ARCHIVE_EOF) {
    if (r < ARCHIVE_WARN) {
      error = QStringLiteral("The image \"%1\" could not be read: %2.")
                  .arg(image, QString::fromUtf8(archive_error_string(a.get())));
      return false;
    }
    QByteArrayList parts, out;
    const char* path = archives::EntryPath(e);
    // An entry whose path leaves the image (".." or worse) is no item of any catalog.
    if (!path || !util::SplitBelow(path, '/', parts) || parts.isEmpty()) continue;
    if (!Mapped(parts, wanted, out)) continue;
    unpacker.archiveParts_ = parts;
    if (!unpacker.Entry(e, out, error)) return false;
  }
  unpacker.FinishFolders();
  return true;
}

}  // namespace fileops
