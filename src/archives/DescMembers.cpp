/*
 * Extracts one small member to a temporary folder, lends its path to a callback and deletes the
 * file. The folder is created once and shared by later calls, while each call makes its own
 * extractor.
 */
#include "archives/DescMembers.h"

#include <QDir>
#include <QFile>

#include "archives/Extractors.h"

namespace archives {

bool TDescMembers::Read(const QString& archive, TArcType type, const QString& name, qint64 size,
                        const std::function<void(const QString& path)>& read) {
  if (size < 0 || size > kMaxDescMemberBytes) return false;
  std::unique_ptr<TUnBase> extractor = MakeExtractor(type);
  if (!extractor) return false;
  if (!dir_) {
    const QString base = extractDir_.isEmpty() ? QDir::tempPath() : extractDir_;
    QDir().mkpath(base);
    dir_ = std::make_unique<QTemporaryDir>(QDir(base).filePath("ondrak-desc-XXXXXX"));
  }
  if (!dir_->isValid()) return false;
  QString extracted;
  extractor->SetArchiveFile(archive);
  extractor->SetExtractDir(dir_->path());
  extractor->SetRestoreFolders(false);
  extractor->SetRequestedNames({name});
  // The path is known only from this event; if it never comes, the read counts as failed.
  extractor->OnEnd = [&](TUnBase&, const QString& path, bool) { extracted = path; };
  const bool ok = extractor->Extract() && !extracted.isEmpty();
  if (ok) read(extracted);
  // Also removes what a failed extraction left behind, so the callback must finish with the file
  // before it returns.
  if (!extracted.isEmpty()) QFile::remove(extracted);
  return ok;
}

}  // namespace archives
