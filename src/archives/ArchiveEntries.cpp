/*
 * Reads archive entries one at a time through libarchive. The constructor opens an outer reader
 * over the volume files, Next moves to a header, and Data or SkipData then consumes that entry's
 * data. For kinds with a data member, the first Next opens an inner reader fed from the outer
 * one's blocks, and current_ points at the inner reader from then on. A bounded reader checks its
 * limits as headers and blocks arrive.
 */
#include "archives/ArchiveEntries.h"

#include <QFileInfo>
#include <cerrno>

#include "archives/ArcErrors.h"
#include "archives/ArcFormats.h"
#include "archives/VolumeFiles.h"

namespace archives {

namespace {

const TLibArchiveKind& KindOf(TArcType type) {
  const TArcFormatRow* row = FormatRowOf(type);
  if (!row || !row->libarchive) throw EArchiveError(aeUnsupportedType, QString());
  return *row->libarchive;
}

TArchivePtr NewReader() {
  TArchivePtr a(archive_read_new());
  if (!a) throw EArchiveError(aeOutOfMemory, QString());
  return a;
}

}  // namespace

QStringList TArchiveEntries::FilesOf(TArcType type, const QString& path) {
  QStringList files{path};
  if (!KindOf(type).numberedVolumes || !path.endsWith(QStringLiteral(".001"))) return files;
  QString next = path;
  // The set ends at the first volume that is not found, so a gap cuts it short: with .001, .002
  // and .004 present, .004 is left out.
  while (files.size() < kMaxVolumes) {
    next = NextNumberedVolume(next);
    const QString found = next.isEmpty() ? QString() : FindVolumeFile(files.last(), next);
    if (found.isEmpty()) break;
    files << found;
  }
  return files;
}

TArchiveEntries::TArchiveEntries(TArcType type, const QString& path, TArchiveSource::TPoll poll,
                                 bool bounded)
    : path_(path), bounded_(bounded), source_(FilesOf(type, path), std::move(poll)) {
  // For a source of 1 MiB the limits are 65536 + 1048576 / 8 = 196608 entries and 256 MiB + 2048
  // MiB = 2304 MiB of expanded data. The floors keep small, highly compressible archives readable.
  maxEntries_ = kEntryFloor + source_.Total() / kMinEntryBytes;
  maxExpanded_ = kExpansionFloor + kExpansionRatio * source_.Total();
  kind_ = &KindOf(type);
  outer_ = NewReader();
  kind_->support(outer_.get());
  if (source_.Open(outer_.get()) != ARCHIVE_OK) Fail(outer_.get());
  current_ = outer_.get();
}

void TArchiveEntries::Fail(archive* a) const {
  // Cancellation is tested first so that a stopped source is reported as such, whatever error the
  // library recorded. memberFailure_ comes next because it holds the outer reader's own message,
  // which is closer to the cause than what the inner reader reports.
  if (source_.Stopped()) throw EArchiveError(aeReadError, QStringLiteral("Canceled by user"), path_);
  if (!memberFailure_.isEmpty()) throw EArchiveError(aeReadError, memberFailure_, path_);
  const int error = a ? archive_errno(a) : 0;
  if (error == ENOMEM) throw EArchiveError(aeOutOfMemory, path_);
  const char* why = a ? archive_error_string(a) : nullptr;
  // The file itself could not be read, or what was read is no archive (damaged, cut).
  const int code = error == EIO ? int(aeReadError) : int(aeBadFileHeader);
  QString text = ArcErrorText(code);
  if (why && *why) text += QStringLiteral(" (%1)").arg(QString::fromUtf8(why));
  throw EArchiveError(code, text, path_);
}

void TArchiveEntries::CheckLimits() {
  if (!bounded_) return;
  // Filter 0 is the last in the chain, so this counts bytes after decompression. With an inner
  // reader both stages add up: a data member of 10 MiB that unpacks to 100 MiB counts as at least
  // 110 MiB.
  qint64 expanded = archive_filter_bytes(outer_.get(), 0);
  if (inner_) expanded += archive_filter_bytes(inner_.get(), 0);
  if (expanded > maxExpanded_)
    throw EArchiveError(
        aeBadFileHeader,
        QStringLiteral("Listing stopped: the archive expands to more than %1 times its size")
            .arg(kExpansionRatio),
        path_);
  if (entries_ > maxEntries_)
    throw EArchiveError(aeBadFileHeader,
                        QStringLiteral("Listing stopped: more entries than the archive can hold"),
                        path_);
}

// The inner reader's read callback: it returns the block's length, 0 at the end of the member and
// -1 on failure. The block stays in the outer reader's memory, so nothing else may advance that
// reader while the inner one is in use.
la_ssize_t TArchiveEntries::ReadMember(archive* a, void* self, const void** block) {
  auto* s = static_cast<TArchiveEntries*>(self);
  size_t size = 0;
  la_int64_t offset = 0;
  const int r = archive_read_data_block(s->outer_.get(), block, &size, &offset);
  if (r == ARCHIVE_EOF) return 0;
  if (r != ARCHIVE_OK) {
    const char* why = archive_error_string(s->outer_.get());
    s->memberFailure_ = QString::fromUtf8(why ? why : "read error");
    archive_set_error(a, EIO, "%s", why ? why : "read error");
    return -1;
  }
  return la_ssize_t(size);
}

void TArchiveEntries::OpenDataMember() {
  for (;;) {
    archive_entry* e = nullptr;
    const int r = archive_read_next_header(outer_.get(), &e);
    if (r == ARCHIVE_EOF)
      throw EArchiveError(aeBadFileHeader, QStringLiteral("The package has no data member"), path_);
    if (r != ARCHIVE_OK) Fail(outer_.get());
    const char* name = archive_entry_pathname(e);
    // The prefix matches data.tar as well as data.tar.gz or data.tar.xz. Leaving the loop here
    // keeps the member's data unread, so ReadMember starts at its first byte.
    if (name && QByteArray(name).startsWith("data.tar")) break;
    archive_read_data_skip(outer_.get());
  }
  inner_ = NewReader();
  archive_read_support_filter_all(inner_.get());
  archive_read_support_format_tar(inner_.get());
  if (archive_read_open(inner_.get(), this, nullptr, ReadMember, nullptr) != ARCHIVE_OK)
    Fail(inner_.get());
  current_ = inner_.get();
}

archive_entry* TArchiveEntries::Next() {
  if (kind_->dataMember && !inner_) OpenDataMember();
  archive_entry* e = nullptr;
  const int r = archive_read_next_header(current_, &e);
  if (r == ARCHIVE_EOF) return nullptr;
  // A header the library had to pass over or find again (a warning, a retry) is damage.
  if (r != ARCHIVE_OK) Fail(current_);
  ++entries_;
  CheckLimits();
  // Without this reset, Data would report the end at once for each entry after the first one read
  // through.
  dataDone_ = false;
  if (archive_entry_is_encrypted(e)) throw EArchiveError(aePasswordProtected, path_);
  return e;
}

bool TArchiveEntries::Data(const void*& block, size_t& size, qint64& offset) {
  if (dataDone_) return false;
  if (!source_.Poll()) Fail(current_);
  // la_int64_t and qint64 can be distinct types of the same width, so the offset goes through a
  // local variable.
  la_int64_t at = 0;
  const int r = archive_read_data_block(current_, &block, &size, &at);
  offset = at;
  if (r == ARCHIVE_EOF) {
    dataDone_ = true;
    return false;
  }
  if (r != ARCHIVE_OK) Fail(current_);
  CheckLimits();
  return true;
}

void TArchiveEntries::SkipData() {
  // The entries of a data member are read through even when its tar is uncompressed, so that Data
  // can poll and check the limits for each block.
  if (!Compressed() && !kind_->dataMember) {
    if (archive_read_data_skip(current_) != ARCHIVE_OK) Fail(current_);
    return;
  }
  const void* block;
  size_t size;
  qint64 offset;
  while (Data(block, size, offset)) {
  }
}

// The count includes the pass-through stage at the bottom of the chain: a plain tar gives 1, a
// tar.gz gives 2.
bool TArchiveEntries::Compressed() const { return archive_filter_count(current_) > 1; }

QString TArchiveEntries::MethodName() const {
  if (Compressed()) return QString::fromLatin1(archive_filter_name(current_, 0));
  const char* format = archive_format_name(current_);
  return format ? QString::fromLatin1(format) : QString();
}

}  // namespace archives
