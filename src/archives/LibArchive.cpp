/*
 * Feeds libarchive from one or more files laid end to end as a single stream. Seeks and skips only
 * move pos_; the next ReadBlock polls, has Reach open and position the right file, and hands out
 * one block. Here pos_ stays within 0 to total_, while furthest_ never falls, so progress does not
 * run backwards when the library seeks back.
 */
#include "archives/LibArchive.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace archives {

namespace {

constexpr size_t kBlock = 64 * 1024;

}  // namespace

void TArchiveFree::operator()(archive* a) const { archive_read_free(a); }

TUtf8ThreadLocale::TUtf8ThreadLocale() {
  const locale_t base = ::duplocale(LC_GLOBAL_LOCALE);
  utf8_ = base ? ::newlocale(LC_CTYPE_MASK, "C.UTF-8", base) : locale_t(nullptr);
  // A failed newlocale leaves base with the caller; a successful one has consumed it, so only this
  // path frees it.
  if (!utf8_ && base) ::freelocale(base);
  if (utf8_) previous_ = ::uselocale(utf8_);
}

TUtf8ThreadLocale::~TUtf8ThreadLocale() {
  // Without a locale of its own the thread was never switched. Otherwise the old locale goes back
  // first, since a locale in use must not be freed.
  if (!utf8_) return;
  ::uselocale(previous_);
  ::freelocale(utf8_);
}

const char* EntryPath(archive_entry* e) {
  const char* utf8 = archive_entry_pathname_utf8(e);
  return utf8 ? utf8 : archive_entry_pathname(e);
}

TArchiveSource::TArchiveSource(const QStringList& files, TPoll poll) : poll_(std::move(poll)) {
  for (const QString& f : files) {
    const qint64 size = std::max<qint64>(QFileInfo(f).size(), 0);
    parts_.push_back({f, total_, size});
    total_ += size;
  }
  sincePoll_.start();
}

int TArchiveSource::Open(archive* a) {
  // The library keeps this pointer for its callbacks, so the source must outlive the reading and
  // stay at its address.
  archive_read_set_callback_data(a, this);
  archive_read_set_read_callback(a, ReadCallback);
  archive_read_set_seek_callback(a, SeekCallback);
  archive_read_set_skip_callback(a, SkipCallback);
  return archive_read_open1(a);
}

bool TArchiveSource::Poll() {
  if (stopped_) return false;
  if (!poll_ || sincePoll_.elapsed() < kPollMilliseconds) return true;
  sincePoll_.restart();
  stopped_ = poll_(furthest_, total_);
  return !stopped_;
}

bool TArchiveSource::Reach(qint64 pos) {
  // Finds the last part starting at or before pos, which passes over empty parts: sizes 100, 0, 50
  // start at 0, 100, 100, and pos 100 gives index 2.
  auto part = std::upper_bound(parts_.begin(), parts_.end(), pos,
                               [](qint64 p, const TPart& t) { return p < t.start; });
  if (part == parts_.begin()) return false;
  const int index = int(part - parts_.begin()) - 1;
  if (index != open_) {
    file_.close();
    open_ = -1;
    file_.setFileName(parts_[size_t(index)].path);
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    open_ = index;
  }
  return file_.seek(pos - parts_[size_t(index)].start);
}

la_ssize_t TArchiveSource::ReadBlock(archive* a, const void** block) {
  if (!Poll()) {
    archive_set_error(a, ECANCELED, "Stopped");
    return -1;
  }
  if (pos_ >= total_) return 0;
  if (!Reach(pos_)) {
    archive_set_error(a, EIO, "Cannot read %s", file_.fileName().toLocal8Bit().constData());
    return -1;
  }
  const TPart& part = parts_[size_t(open_)];
  buffer_.resize(kBlock);
  // A block ends at its part's end: in a part of 100000 bytes at start 0, the second block is
  // 34464 bytes.
  const qint64 wanted = std::min<qint64>(qint64(kBlock), part.start + part.size - pos_);
  const qint64 got = file_.read(buffer_.data(), wanted);
  // The stream's end was handled above, so getting nothing here means the file is shorter than
  // when measured, which is an error.
  if (got <= 0) {
    archive_set_error(a, EIO, "Cannot read %s", file_.fileName().toLocal8Bit().constData());
    return -1;
  }
  pos_ += got;
  furthest_ = std::max(furthest_, pos_);
  *block = buffer_.data();
  return la_ssize_t(got);
}

la_ssize_t TArchiveSource::ReadCallback(archive* a, void* self, const void** block) {
  return static_cast<TArchiveSource*>(self)->ReadBlock(a, block);
}

la_int64_t TArchiveSource::SeekCallback(archive*, void* self, la_int64_t offset, int whence) {
  auto* s = static_cast<TArchiveSource*>(self);
  qint64 to = offset;
  if (whence == SEEK_CUR) to += s->pos_;
  if (whence == SEEK_END) to += s->total_;
  if (to < 0) return ARCHIVE_FATAL;
  // A target past the end becomes the end, where the next read returns 0.
  s->pos_ = std::min(to, s->total_);
  return s->pos_;
}

la_int64_t TArchiveSource::SkipCallback(archive*, void* self, la_int64_t request) {
  auto* s = static_cast<TArchiveSource*>(self);
  const qint64 step = std::clamp<qint64>(request, 0, s->total_ - s->pos_);
  s->pos_ += step;
  return step;
}

}  // namespace archives
