/*
 * Merges new descriptions with those in a folder's existing list file. The constructor loads the
 * old entries, Add takes a matching one out and queues a line, and Finish queues what is left and
 * replaces the file. Finish comes last, as it empties the old entries.
 */
#include "descfiles/DescFileWriter.h"

#include <algorithm>

#include "descfiles/DescFileIo.h"
#include "descfiles/DescText.h"
#include "descfiles/DescTextFile.h"
#include "descfiles/DescriptIon.h"

namespace descfiles {

TDescFileWriter::TDescFileWriter(int dirFd, TDescFileKind kind, const TDescWriteOptions& options)
    : dirFd_(dirFd), kind_(kind), options_(options) {
  const bool ion = kind == TDescFileKind::DescriptIon;
  name_ = ExistingFileName(dirFd, ion ? "Descript.ion" : "Files.bbs");
  TDescTextFile file;
  if (!file.OpenAt(dirFd, name_)) return;
  QString name, description, lookAhead;
  if (!ion) file.ReadTextLine(lookAhead);
  // For FILES.BBS the line that starts the next entry has already left the file, so the end is
  // reached only when that line is used up too. For DESCRIPT.ION `lookAhead` stays empty.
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
  if (description.isEmpty()) return;
  QString text = description;
  for (qsizetype i = 0; i < old_.size(); ++i) {
    if (old_[i].name.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (options_.keepExisting) text = old_[i].description;
    // Taking the entry out keeps Finish from writing it a second time.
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

TWriteResult TDescFileWriter::Finish() {
  // The stable sort leaves names that differ only in case in their old order.
  std::stable_sort(old_.begin(), old_.end(), [](const TOldEntry& a, const TOldEntry& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  for (const TOldEntry& e : old_) Write(e.name, e.description);
  old_.clear();
  if (lines_.isEmpty()) return TWriteResult::Unchanged;
  return ReplaceFile(dirFd_, name_, DosLines(lines_)) ? TWriteResult::Written : TWriteResult::Failed;
}

}  // namespace descfiles
