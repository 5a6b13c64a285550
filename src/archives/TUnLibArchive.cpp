/*
 * Extracts an archive through libarchive in one forward pass, taking an entry's data while that
 * entry is current. Run writes an entry, skips it or sets its name aside because the data must
 * come from elsewhere: links wait for WriteLinks, which reads the archive a second time, and later
 * waits for an entry that names it. Write takes its data from the archive, Copy from a file
 * already written, and both finish with Commit and EndMember.
 */
#include "archives/TUnLibArchive.h"

#include <unistd.h>

#include <QSet>
#include <vector>

#include "archives/ArchiveEntries.h"
#include "archives/MemberFile.h"

namespace archives {

namespace {

constexpr qint64 kCopyBlock = 64 * 1024;

}  // namespace

bool TUnLibArchive::Handles(TArcType type) const { return ArcFormatOf(type) == afLibArchive; }

void TUnLibArchive::Copy(const TArcMember& m, const QString& from, const QString& target) {
  CountMember(m);
  const util::TFd in = OpenWritten(from);
  if (!in) throw EArchiveError(aeReadError, from);
  const std::unique_ptr<TMemberFile> out = NewMemberFile(target);
  std::vector<char> block(static_cast<size_t>(kCopyBlock));
  for (;;) {
    const ssize_t got = ::read(in.get(), block.data(), block.size());
    if (got < 0) throw EArchiveError(aeReadError, from);
    if (got == 0) break;
    if (!out->Write(block.data(), got)) throw EArchiveError(aeWriteError, target);
  }
  out->Commit();
  EndMember(m.name, target, true, m.date.ToDateTime());
}

void TUnLibArchive::Write(TArchiveEntries& entries, const TArcMember& m, const QString& target) {
  CountMember(m);
  const std::unique_ptr<TMemberFile> out = NewMemberFile(target);
  const std::vector<char> zeros(size_t(kCopyBlock), '\0');
  const void* block;
  size_t size;
  qint64 offset;
  // Counts the bytes written, holes included, so it is also the position in the file. A first
  // block at offset 150000 is preceded by zeros in writes of 65536, 65536 and 18928 bytes.
  qint64 done = 0;
  auto write = [&](const char* data, qint64 n) {
    if (!out->Write(data, n)) throw EArchiveError(aeWriteError, target);
    done += n;
  };
  while (entries.Data(block, size, offset)) {
    ThrowIfCancelled();
    // A sparse member's holes are zeros.
    while (done < offset) write(zeros.data(), qMin(offset - done, kCopyBlock));
    write(static_cast<const char*>(block), qint64(size));
    Progress(target, qMin(done, m.unpackedSize), m.unpackedSize);
  }
  while (done < m.unpackedSize) write(zeros.data(), qMin(m.unpackedSize - done, kCopyBlock));
  // Reached only when every write succeeded; a throw above leaves the file uncommitted.
  out->Commit();
  EndMember(m.name, target, true, m.date.ToDateTime());
}

void TUnLibArchive::WriteLinks(
    const QMultiHash<QByteArray, std::pair<TArcMember, QString>>& links) {
  TArchiveEntries entries(ArcType(), ArchiveFile(), [this](qint64, qint64) { return Cancelled(); },
                          false);
  // Holds a file name once however many links wait for it, so the second reading can stop as soon
  // as the set is empty.
  QSet<QByteArray> left(links.keyBegin(), links.keyEnd());
  while (!left.isEmpty()) {
    archive_entry* e = entries.Next();
    if (!e) break;
    const TArcMember file = LibArchiveMember(e);
    // An entry that is itself a link is passed by, and its name stays in left for an entry that is
    // not.
    if (!IsListedEntry(e) || !left.contains(file.name) || !file.linkName.isEmpty()) {
      entries.SkipData();
      continue;
    }
    left.remove(file.name);
    // Each link is written with the file's data; the first one read from the archive,
    // the others copied from it.
    QString first;
    for (const auto& [link, target] : links.values(file.name)) {
      TArcMember m = link;
      // The link's own size was 0; Write needs the file's size for the progress and for a hole at
      // the end.
      m.unpackedSize = file.unpackedSize;
      if (first.isEmpty()) {
        Write(entries, m, target);
        first = target;
        continue;
      }
      Copy(m, first, target);
      EndMember(m.name, target, true, m.date.ToDateTime());
    }
  }
}

void TUnLibArchive::Run() {
  try {
    TArchiveEntries entries(ArcType(), ArchiveFile(),
                            [this](qint64, qint64) { return Cancelled(); }, false);
    // Hard links waiting for the data of the file they name (tar keeps it with the first
    // name), and names waiting for their data to come with a later name (cpio keeps it
    // with the last).
    QMultiHash<QByteArray, std::pair<TArcMember, QString>> links;
    QHash<QByteArray, std::pair<TArcMember, QString>> later;
    while (archive_entry* e = entries.Next()) {
      ThrowIfCancelled();
      const TArcMember m = LibArchiveMember(e);
      if (m.directory) {
        MakeFolder(m.name);
        continue;
      }
      const QString target = IsListedEntry(e) ? TargetPath(m.name) : QString();
      bool selected = !target.isEmpty() && IsSelected(m.name);
      if (!selected)
        NoteSkipping();
      else
        selected = BeginMember(m.name, target, m.date.ToDateTime(),
                               archive_entry_size_is_set(e) ? m.unpackedSize : -1);
      // BeginMember has already run for these names, so the existing-target question is not asked
      // again when they are written. A link entry that carries data is not set aside.
      if (selected && m.unpackedSize == 0 && !m.linkName.isEmpty()) {
        links.insert(m.linkName, {m, target});
        selected = false;
      } else if (selected && m.unpackedSize == 0 && archive_entry_nlink(e) > 1) {
        later.insert(m.name, {m, target});
        selected = false;
      }
      // When a comes empty and b then brings 10 bytes with a as its linkName, b is written from
      // the archive and a is copied from it.
      const auto waiting = m.unpackedSize > 0 && !m.linkName.isEmpty()
                               ? later.find(m.linkName)
                               : later.end();
      if (waiting != later.end()) {
        // Copied out of the hash, because the erase below destroys the stored pair.
        auto [first, firstTarget] = *waiting;
        later.erase(waiting);
        first.unpackedSize = m.unpackedSize;
        if (selected) {
          Write(entries, m, target);
          Copy(first, target, firstTarget);
        } else {
          // The name that brought the data is not wanted, so the data goes straight to the waiting
          // one.
          Write(entries, first, firstTarget);
        }
      } else if (selected) {
        Write(entries, m, target);
      } else {
        entries.SkipData();
      }
      // Names set aside have not passed EndMember and do not count here yet.
      if (Done()) break;
    }
    // Names whose data never came are empty files.
    for (const auto& [m, target] : std::as_const(later)) {
      CountMember(m);
      NewMemberFile(target)->Commit();
      EndMember(m.name, target, true, m.date.ToDateTime());
    }
    if (!links.isEmpty()) WriteLinks(links);
  } catch (const EArchiveError&) {
    // When the user cancelled, an archive error becomes the silent abort instead of an error
    // event.
    ThrowIfCancelled();
    throw;
  }
  // Must come after the waiting names and links, which are marked found only when written.
  CheckRequestedFound();
}

}  // namespace archives
