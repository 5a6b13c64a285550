#pragma once
// Writing the DESCRIPT.ION or FILES.BBS of one folder. What the existing file describes is
// kept: an entry the catalog also describes is written once (with the old description
// when asked to keep it), the others after the catalog's entries.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "descfiles/DescFileIo.h"
#include "descfiles/FilesBbs.h"

namespace descfiles {

enum class TDescFileKind { DescriptIon, FilesBbs };

struct TDescWriteOptions {
  bool keepExisting = false;  // KeepDescCheck: old descriptions win
  TDescLineLimits limits;     // FILES.BBS lines
};

class TDescFileWriter {
 public:
  // Reads the existing file of the kind (its name in any case) of the open folder.
  TDescFileWriter(int dirFd, TDescFileKind kind, const TDescWriteOptions& options);

  // Writes an entry; `description` as stored (CR LF between lines). An empty description
  // is no entry: what the old file says of the name stays.
  void Add(const QString& name, const QString& description);
  // Writes the file ("Descript.ion" or "Files.bbs" unless one exists under another case)
  // with the remaining old entries in name order. With no entry at all nothing is written: no empty file
  // is made, and an existing file without entries is left as it is.
  TWriteResult Finish();

 private:
  struct TOldEntry {
    QString name, description;
  };
  void Write(const QString& name, const QString& description);

  int dirFd_;
  QByteArray name_;
  TDescFileKind kind_;
  TDescWriteOptions options_;
  QList<TOldEntry> old_;
  QStringList lines_;
};

}  // namespace descfiles
