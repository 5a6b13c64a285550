#include "descfiles/DescFileWriter.h"

#include "descfiles/DescFileIo.h"
#include "descfiles/DescText.h"
#include "descfiles/DescTextFile.h"
#include "descfiles/DescriptIon.h"

namespace descfiles {

TDescFileWriter::TDescFileWriter(const QByteArray& dirPath, TDescFileKind kind,
                                 const TDescWriteOptions& options)
    : kind_(kind), options_(options) {
  const bool ion = kind == TDescFileKind::DescriptIon;
  path_ = dirPath + '/' + ExistingFileName(dirPath, ion ? "Descript.ion" : "Files.bbs");
  TDescTextFile file;
  if (!file.Open(path_)) return;
  QString name, description, lookAhead;
  if (!ion) file.ReadTextLine(lookAhead);
  while (!(file.AtEnd() && lookAhead.isEmpty())) {
    if (ion) {
      if (!ReadDescriptIonLine(file, name, description)) continue;
    } else if (!ReadFilesBbsEntry(file, lookAhead, 0, name, description)) {
      break;
    }
    description = NormalizeDescription(description);
    if (!description.isEmpty()) old_.append({name, description});
  }
}

void TDescFileWriter::Add(const QString& name, const QString& description) {
  QString text = description;
  for (qsizetype i = 0; i < old_.size(); ++i) {
    if (old_[i].name.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (options_.keepExisting) text = old_[i].description;
    old_.removeAt(i);
    break;
  }
  Write(name, text);
}

void TDescFileWriter::Write(const QString& name, const QString& description) {
  if (kind_ == TDescFileKind::DescriptIon)
    lines_ << WriteDescriptIonEntry(name, description);
  else
    lines_ << WriteFilesBbsEntry(name, description, options_.limits);
}

bool TDescFileWriter::Finish() {
  for (const TOldEntry& e : old_) Write(e.name, e.description);
  old_.clear();
  if (lines_.isEmpty()) return RemoveFile(path_);
  return ReplaceFile(path_, DosLines(lines_));
}

}  // namespace descfiles
