#include "fileops/ImageMedium.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <array>
#include <cerrno>
#include <memory>
#include <utility>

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

QString UnreadableText(const QString& image, archive* a) {
  return QStringLiteral("The image \"%1\" could not be read: %2.")
      .arg(image, QString::fromUtf8(archive_error_string(a)));
}

// The image opened for reading its entries; invalid with `error`.
archives::TArchivePtr OpenImage(const QString& image, QString& error) {
  archives::TArchivePtr a(archive_read_new());
  archive_read_support_format_iso9660(a.get());
  if (archive_read_open_filename(a.get(), QFile::encodeName(image).constData(), 65536) != ARCHIVE_OK) {
    error = UnreadableText(image, a.get());
    a.reset();
  }
  return a;
}

// Progress is told in pieces this large: often enough for a cancel, seldom enough to cost
// nothing.
constexpr qint64 kProgressPiece = 8 << 20;

// The data of the entry just read from `a` written into `fd` at its offsets (what lies
// between its blocks stays a hole). A failed read sets `message`.
TDataCopy WriteEntryData(archive* a, int fd, const std::function<bool(off_t)>& progress,
                         const QString& image, QString& message) {
  const void* block;
  size_t length;
  la_int64_t offset;
  int r;
  qint64 untold = 0;
  while ((r = archive_read_data_block(a, &block, &length, &offset)) == ARCHIVE_OK) {
    for (size_t put = 0; put < length;) {
      const ssize_t n = ::pwrite(fd, static_cast<const char*>(block) + put, length - put,
                                 off_t(offset + la_int64_t(put)));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return {false, false, n < 0 ? errno : ENOSPC};
      put += size_t(n);
    }
    untold += qint64(length);
    if (progress && untold >= kProgressPiece && !progress(off_t(std::exchange(untold, 0))))
      return {false, false, 0};
  }
  if (r != ARCHIVE_EOF) {
    message = UnreadableText(image, a);
    return {false, true, EIO};
  }
  if (progress && untold && !progress(off_t(untold))) return {false, false, 0};
  return {};
}

class TUnpacker {
 public:
  TUnpacker(archive* a, int into, const QString& image, TImageFiles* leftInImage)
      : a_(a), into_(into), image_(image), left_(leftInImage) {}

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
    // A large file is left in the image (libarchive passes over its data): only its size.
    const bool leave = left_ && archive_entry_size(e) >= TImageFiles::kLeftFrom;
    if (!leave)
      if (const TDataCopy data = WriteEntryData(a_, file.fd(), nullptr, image_, error); !data.ok)
        return data.readFailed ? false : Failed(data.error, out.join('/'), error);
    struct stat st {};
    if (::ftruncate(file.fd(), off_t(archive_entry_size(e))) != 0 ||
        ::fchmod(file.fd(), mode & 0777) != 0 || ::fstat(file.fd(), &st) != 0)
      return Failed(errno, out.join('/'), error);
    ::futimens(file.fd(), times);
    if (!file.Commit()) return Failed(errno, out.join('/'), error);
    if (leave) left_->Note(st, archiveParts_);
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
  TImageFiles* left_;
  std::vector<std::pair<QByteArrayList, std::array<struct timespec, 2>>> folders_;
  QHash<QByteArray, QByteArrayList> written_;  // image path -> where it was written
};

// The entry's own path in the image; false for one whose path leaves the image (".." or
// worse), which is no item of any catalog.
bool EntryParts(archive_entry* e, QByteArrayList& parts) {
  const char* path = archives::EntryPath(e);
  return path && util::SplitBelow(path, '/', parts) && !parts.isEmpty();
}

}  // namespace

struct TImageFiles::TReader {
  archives::TArchivePtr a;
};

TImageFiles::TImageFiles(QString image) : image_(std::move(image)) {}
TImageFiles::~TImageFiles() = default;

bool TImageFiles::Holds(const struct stat& st) const {
  return files_.contains({quint64(st.st_dev), quint64(st.st_ino)});
}

void TImageFiles::Note(const struct stat& st, const QByteArrayList& parts) {
  files_.insert({quint64(st.st_dev), quint64(st.st_ino)}, parts);
}

bool TImageFiles::Seek(const QByteArrayList& parts, QString& message) {
  // A copy mostly asks for files in the order the image holds them: the reader goes on
  // from where it is, and starts again only for a file it has passed.
  for (bool fresh = false;;) {
    if (!reader_) {
      archives::TArchivePtr a = OpenImage(image_, message);
      if (!a) return false;
      reader_ = std::make_unique<TReader>(TReader{std::move(a)});
      fresh = true;
    }
    archive_entry* e;
    int r;
    while ((r = archive_read_next_header(reader_->a.get(), &e)) != ARCHIVE_EOF) {
      if (r < ARCHIVE_WARN) {
        message = UnreadableText(image_, reader_->a.get());
        reader_.reset();
        return false;
      }
      QByteArrayList at;
      if (EntryParts(e, at) && at == parts && S_ISREG(archive_entry_mode(e)) &&
          !archive_entry_hardlink(e))
        return true;
    }
    reader_.reset();
    if (fresh) {
      message = QStringLiteral("The image \"%1\" no longer holds \"%2\".")
                    .arg(image_, QFile::decodeName(parts.join('/')));
      return false;
    }
  }
}

TDataCopy TImageFiles::Write(const struct stat& st, int out,
                             const std::function<bool(off_t)>& progress, QString& message) {
  const auto file = files_.constFind({quint64(st.st_dev), quint64(st.st_ino)});
  if (file == files_.constEnd()) return {false, true, ENOENT};
  const archives::TUtf8ThreadLocale names;
  if (!Seek(*file, message)) return {false, true, EIO};
  TDataCopy data = WriteEntryData(reader_->a.get(), out, progress, image_, message);
  if (data.readFailed) reader_.reset();
  if (data.ok && ::ftruncate(out, st.st_size) != 0) data = {false, false, errno};
  return data;
}

bool IsImageMedium(const QString& medium) { return QFileInfo(medium).isFile(); }

bool UnpackImageItems(const QString& image, const std::vector<QByteArrayList>& wanted, int into,
                      QString& error, TImageFiles* leftInImage) {
  const archives::TUtf8ThreadLocale names;
  const archives::TArchivePtr a = OpenImage(image, error);
  if (!a) return false;
  TUnpacker unpacker(a.get(), into, image, leftInImage);
  archive_entry* e;
  int r;
  while ((r = archive_read_next_header(a.get(), &e)) != ARCHIVE_EOF) {
    if (r < ARCHIVE_WARN) {
      error = UnreadableText(image, a.get());
      return false;
    }
    QByteArrayList parts, out;
    if (!EntryParts(e, parts)) continue;
    if (!Mapped(parts, wanted, out)) continue;
    unpacker.archiveParts_ = parts;
    if (!unpacker.Entry(e, out, error)) return false;
  }
  unpacker.FinishFolders();
  return true;
}

}  // namespace fileops
