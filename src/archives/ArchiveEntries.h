#pragma once
// The entries of the archive formats read through libarchive (tar in any compression,
// 7-Zip, cpio, Debian and RPM packages, xar), one after the other, for the directory walk
// and the extractor alike. A Debian package shows the files of its data member; an RPM
// package those of its payload; a 7-Zip set NAME.7z.001, .002, ... is read as one.
//
// Hostile input costs bounded work: reading ends, as a damaged archive, once the archive
// expanded to more than kExpansionRatio times its size (plus kExpansionFloor), or lists
// more entries than its bytes can hold. Compressed streams are read through, block by
// block, to get from one entry to the next, so that the limits and the poll are heard in
// between; formats that can jump over member data do.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "archives/ArcTypes.h"
#include "archives/LibArchive.h"
#include "archives/TArcMember.h"

namespace archives {

struct TLibArchiveKind;

class TArchiveEntries {
 public:
  static constexpr qint64 kExpansionRatio = 2048;
  static constexpr qint64 kExpansionFloor = qint64(256) << 20;
  static constexpr qint64 kMinEntryBytes = 8;
  static constexpr qint64 kEntryFloor = 65536;

  // `bounded`: the limits above apply (listing); extraction reads what it is asked for.
  TArchiveEntries(TArcType type, const QString& path, TArchiveSource::TPoll poll, bool bounded);

  // The next entry; nullptr after the last one. Throws EArchiveError.
  archive_entry* Next();
  // The next block of the entry's data and its place in the member (sparse members leave
  // holes); false after its end. Throws EArchiveError.
  bool Data(const void*& block, size_t& size, qint64& offset);
  // The entry's data is passed over.
  void SkipData();
  // The stream is compressed as a whole: members carry no packed size of their own.
  bool Compressed() const;
  // The compression's name ("xz", "gzip", ...), or the format's own.
  QString MethodName() const;
  qint64 BytesRead() const { return source_.Furthest(); }

  // The files of the set that `path` starts (NAME.7z.001 and the volumes after it).
  static QStringList FilesOf(TArcType type, const QString& path);

 private:
  [[noreturn]] void Fail(archive* a) const;
  void CheckLimits();
  // Debian packages: the entries of the data member, read from inside the package.
  void OpenDataMember();
  static la_ssize_t ReadMember(archive* a, void* self, const void** block);

  const TLibArchiveKind* kind_ = nullptr;  // its row's reading
  QString path_;
  bool bounded_;
  TUtf8ThreadLocale utf8_;
  TArchiveSource source_;
  TArchivePtr outer_;
  TArchivePtr inner_;  // a package's data member
  archive* current_ = nullptr;
  qint64 entries_ = 0;
  qint64 maxEntries_ = 0;
  qint64 maxExpanded_ = 0;
  bool dataDone_ = false;
  QString memberFailure_;
};

// The entry as a member: its name with backslashes, size and date.
TArcMember LibArchiveMember(archive_entry* e);
// Whether the entry is a member: a regular file or a hard link.
bool IsListedEntry(archive_entry* e);

}  // namespace archives
