#pragma once
// Writing the DESCRIPT.ION or FILES.BBS of one folder. What the existing file describes is
// kept: an entry the catalog also describes is written once (with the old description
// when asked to keep it), the others after the catalog's entries.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "descfiles/FilesBbs.h"

namespace descfiles {

enum class TDescFileKind { DescriptIon, FilesBbs };

struct TDescWriteOptions {
  bool keepExisting = false;  // KeepDescCheck: old descriptions win
  TDescLineLimits limits;     // FILES.BBS lines
};

class TDescFileWriter {
 public:
  // Reads the folder's existing file of the kind (its name in any case).
  TDescFileWriter(const QByteArray& dirPath, TDescFileKind kind, const TDescWriteOptions& options);

  // Writes an entry; `description` as stored (CR LF between lines).
  void Add(const QString& name, const QString& description);
  // Writes the file ("Descript.ion" or "Files.bbs" unless one exists under another case)
  // with the remaining old entries; removes it when no entry was written. False when it
  // could not be written or removed.
  bool Finish();

 private:
  struct TOldEntry {
    QString name, description;
  };
  void Write(const QString& name, const QString& description);

  QByteArray path_;
  TDescFileKind kind_;
  TDescWriteOptions options_;
  QList<TOldEntry> old_;
  QStringList lines_;
};

}  // namespace descfiles
