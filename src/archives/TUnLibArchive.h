#pragma once
// Extracts the members of the formats read through libarchive (tar in any compression,
// 7-Zip, cpio, Debian and RPM packages, xar). A hard link gets the data of the file it
// names, read again from the archive when that file was not extracted itself.
#include <QHash>

#include "archives/TUnBase.h"

namespace archives {

class TArchiveEntries;

class TUnLibArchive : public TUnBase {
 protected:
  bool Handles(TArcType type) const override;
  void Run() override;

 private:
  // Writes the entry's data to `target`.
  void Write(TArchiveEntries& entries, const TArcMember& m, const QString& target);
  // The member `m` written as `target` with the data of the extracted file `from`.
  void Copy(const TArcMember& m, const QString& from, const QString& target);
  // Hard links whose files were not extracted: their files' data, by a second reading.
  void WriteLinks(const QMultiHash<QByteArray, std::pair<TArcMember, QString>>& links);
};

}  // namespace archives
