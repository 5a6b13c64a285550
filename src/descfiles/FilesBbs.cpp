/*
 * Reads and writes FILES.BBS, where an entry can span several lines and ends only when a line
 * appears that does not continue it. That line has already been taken from the file, so it travels
 * to the next call in `lookAhead`; the import primes it with the first line and stops once it is
 * empty and the file is at its end. Lines are cut at a column, and the blanks this leaves in front
 * are trimmed by the import's clean-up.
 */
#include "descfiles/FilesBbs.h"

#include "descfiles/DescTargets.h"
#include "descfiles/DescText.h"
#include "descfiles/DescriptIon.h"

namespace descfiles {

namespace {

// Lines of this length or shorter are headers or comments, never entries.
constexpr int kShortLine = 12;
// The writer's description column.
constexpr int kDescColumn = 13;

bool StartsBlank(const QString& line) { return line.isEmpty() || line[0].unicode() <= 32; }

}  // namespace

bool ReadFilesBbsEntry(TDescTextFile& file, QString& lookAhead, int lineLimit, QString& name,
                       QString& description) {
  // Noted before anything is read: if the file was already used up, `lookAhead` held the last
  // line, and it must stay empty afterwards or that entry would be returned again.
  const bool wasAtEnd = file.AtEnd();
  QString line = lookAhead;
  if (line.isEmpty() && file.AtEnd()) return false;
  lookAhead.clear();
  while (!file.AtEnd() && (line.size() <= kShortLine || StartsBlank(line))) file.ReadTextLine(line);
  if (line.size() <= kShortLine || StartsBlank(line)) return false;

  // The name column: up to the first space, or the writer's quoted name.
  qsizetype column;
  const qsizetype close = line.startsWith(u'"') ? line.indexOf(u'"', 1) : -1;
  if (close > 0) {
    name = line.mid(1, close - 1);
    column = close + 1;
    if (line.mid(column).trimmed().isEmpty()) {
      // A name on a line of its own: the description lines follow in the writer's column.
      column = kDescColumn;
      line.clear();
      if (!file.AtEnd()) file.ReadTextLine(line);
    } else {
      line.replace(0, column, QString(column, u' '));
    }
  } else {
    const qsizetype space = line.indexOf(u' ');
    // A line without a space is split after 12 characters, the length of a full 8.3 name.
    column = space >= 0 ? space + 1 : kShortLine;
    name = line.left(column);
    while (!name.isEmpty() && IsTrailingBlank(name.back())) name.chop(1);
    // Blanks of the same length replace the name, so the first line passes as a continuation line
    // below. In "README.TXT Read me" the column is 11, and the text from there on is the
    // description.
    line.replace(0, column, QString(column, u' '));
  }

  auto continues = [&](const QString& l) { return l.size() <= column || StartsBlank(l); };
  description.clear();
  int lines = 0;
  auto append = [&] {
    // Lines beyond the limit are still counted and consumed, so they are not taken for the next
    // entry.
    ++lines;
    if (lineLimit == 0 || lines <= lineLimit)
      description += LeftChars(line.mid(column), kMaxDescChars) + QStringLiteral("\r\n");
  };
  while (!file.AtEnd() && description.size() <= kMaxDescChars - 1 && continues(line)) {
    append();
    file.ReadTextLine(line);
  }
  // The loop above stops as soon as the last line has been read, before that line is used. It is
  // either added here or kept in `lookAhead` as a new entry.
  if (file.AtEnd() && description.size() <= kMaxDescChars - 1 && continues(line)) {
    append();
    line.clear();
  }
  if (!wasAtEnd) lookAhead = line;
  if (description.endsWith(u"\r\n")) description.chop(2);
  return true;
}

bool ImportFilesBbs(TItemHeader* dir, DBNode* node, const QByteArray& filePath, bool overwrite,
                    int lineLimit) {
  TDescTextFile file;
  if (!file.Open(filePath) || file.IsEmpty()) return true;
  TDescTargets targets(dir, node);
  QString lookAhead, name, description;
  file.ReadTextLine(lookAhead);
  while (!(file.AtEnd() && lookAhead.isEmpty())) {
    if (!ReadFilesBbsEntry(file, lookAhead, lineLimit, name, description)) break;
    QByteArray text = NormalizeDescription(LeftChars(description, kMaxDescChars)).toUtf8();
    // One leading bar is dropped after the clean-up, when no blanks can stand before it.
    if (text.startsWith('|')) text.remove(0, 1);
    if (text.isEmpty()) continue;
    if (TFileEntryRec* entry = targets.File(name)) {
      if (entry->Description && !overwrite) continue;
      SetEntryDescription(entry, text);
      SetItemKind(dir, ifDescribedFiles, true);
    } else if (DBNode* folder = targets.Folder(name)) {
      SetDescriptionOf(folder->Data, text);
    }
  }
  return !file.Failed();
}

QStringList LimitedLines(const QString& description, const TDescLineLimits& limits) {
  // An empty description splits into one empty line, so the entry writer still puts out the name.
  QStringList lines = description.split(QStringLiteral("\r\n"));
  if (limits.maxLines > 0 && lines.size() > limits.maxLines) lines.resize(limits.maxLines);
  if (limits.maxChars > 0)
    for (QString& l : lines) l = LeftChars(l, limits.maxChars);
  return lines;
}

QStringList WriteFilesBbsEntry(const QString& name, const QString& description,
                               const TDescLineLimits& limits) {
  const QString indent(kDescColumn, u' ');
  QStringList out;
  const QStringList lines = LimitedLines(description, limits);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      out << indent + lines[i];
    } else if (name.size() < kDescColumn && !name.contains(u' ')) {
      out << name.leftJustified(kDescColumn) + lines[i];
    } else {
      out << u'"' + name + u'"' << indent + lines[i];
    }
  }
  return out;
}

}  // namespace descfiles
