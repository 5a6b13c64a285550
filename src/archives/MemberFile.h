#pragma once
// One extracted file being written. It appears under its name only when complete: a
// failed or cancelled extraction leaves no partial file behind.
#include <QSaveFile>
#include <QString>

namespace archives {

class TMemberFile {
 public:
  // Opens `path` for writing, making its folders; error "Error opening file" when that
  // fails. `archive` names the archive in errors.
  TMemberFile(const QString& path, const QString& archive);
  TMemberFile(const TMemberFile&) = delete;
  TMemberFile& operator=(const TMemberFile&) = delete;

  bool Write(const char* data, qsizetype size);
  // Puts the file in place; error "Error writing to file" or "Error closing file".
  void Commit();
  const QString& Path() const { return path_; }

 private:
  QString path_;
  QString archive_;
  QSaveFile file_;
  bool writeFailed_ = false;
};

}  // namespace archives
