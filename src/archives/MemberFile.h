#pragma once
// One extracted file being written. It appears under its name only when complete: a
// failed or cancelled extraction leaves no partial file behind. It is written into a
// folder already open below the destination, and put in place by a rename, so whatever
// the name held before (a link included) is replaced, never written through.
#include <QString>

#include "util/BelowFolder.h"

namespace archives {

class TMemberFile {
 public:
  // A new file `name` in `folder`; error "Error opening file" when it cannot be made.
  // `path` names it in errors and `archive` the archive; `outputError` gets the message
  // of an output failure.
  TMemberFile(util::TFd folder, const QByteArray& name, const QString& path,
              const QString& archive, QString& outputError);
  TMemberFile(const TMemberFile&) = delete;
  TMemberFile& operator=(const TMemberFile&) = delete;

  bool Write(const char* data, qsizetype size);
  // Puts the file in place; error "Error writing to file" or "Error closing file".
  void Commit();
  const QString& Path() const { return path_; }

 private:
  util::TFd folder_;
  util::TNewFile file_;
  QString path_;
  QString archive_;
  QString& outputError_;
  int writeError_ = 0;
};

}  // namespace archives
