// The formats read through libarchive: each regular file is a member, hard links too
// (with the size their entry gives); folders, symbolic links and devices are not.
#include "archives/ArcFormats.h"
#include "archives/ArchiveEntries.h"
#include "archives/DirectoryWalk.h"

namespace archives {

TArcMember LibArchiveMember(archive_entry* e) {
  TArcMember m;
  const char* path = EntryPath(e);
  m.name = path ? QByteArray(path) : QByteArray();
  m.name.replace('/', '\\');
  m.unpackedSize = archive_entry_size_is_set(e) ? archive_entry_size(e) : 0;
  if (archive_entry_mtime_is_set(e)) m.date = TArcDate::FromUnix(archive_entry_mtime(e));
  if (const char* link = archive_entry_hardlink(e)) {
    m.linkName = link;
    m.linkName.replace('/', '\\');
  }
  m.directory = archive_entry_filetype(e) == AE_IFDIR;
  return m;
}

bool IsListedEntry(archive_entry* e) {
  return archive_entry_hardlink(e) || archive_entry_filetype(e) == AE_IFREG;
}

void WalkLibArchive(TWalk& w) {
  const TArcType type = w.detection.type;
  TArchiveEntries entries(type, w.file.Path(), w.poll, true);
  // Stored streams keep each member's bytes as they are; compressed ones and the
  // formats that pack each member keep no size of a member's packed bytes.
  const bool stored = !FormatRowOf(type)->libarchive->packsMembers;
  qint64 index = 0;
  while (archive_entry* e = entries.Next()) {
    if (IsListedEntry(e)) {
      TArcMember m = LibArchiveMember(e);
      m.headerPos = index;
      m.packedSize = stored && !entries.Compressed() ? m.unpackedSize : 0;
      m.methodName = entries.MethodName();
      if (!w.Emit(m)) return;
    }
    ++index;
    entries.SkipData();
  }
}

}  // namespace archives
