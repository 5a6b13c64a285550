/*
 * Reads DESCRIPT.ION lines into names and descriptions, assigns them to the records of a
 * directory, and builds such lines for writing. The import looks each name up among the file
 * entries first and among the sub-folders only if that fails. Each line stands alone, so an
 * unusable one is skipped without affecting the next.
 */
#include "descfiles/DescriptIon.h"

#include "descfiles/DescTargets.h"
#include "descfiles/DescText.h"

namespace descfiles {

namespace {

// The description part of a line: up to a Ctrl-D, with the multi-line mark honoured.
QByteArray VisibleDescription(const QByteArray& raw) {
  const qsizetype hidden = raw.indexOf('\x04');
  if (hidden < 0) return raw;
  QByteArray text = raw.left(hidden);
  if (raw.mid(hidden + 1).startsWith('\xC2')) text.replace("\\n", "\r\n");
  return text;
}

}  // namespace

bool ReadDescriptIonLine(TDescTextFile& file, QString& name, QString& description) {
  QByteArray line;
  if (!file.ReadLine(line)) return false;
  // Positions are 0-based here; `sep` is where the separator is (-1: none).
  qsizetype sep;
  const bool quoted = line.startsWith('"');
  if (quoted) {
    const qsizetype close = line.indexOf('"', 1);
    // For "my file.txt" in quotes the closing quote is at 12 and the separator at 13; the quotes
    // are stripped from the name below.
    sep = close >= 0 ? close + 1 : 1;
  } else {
    sep = line.indexOf(' ');
  }
  // False is also returned for unusable lines, such as one starting with a space, so it does not
  // mean the end of the file.
  if (sep == 0 || sep < 0) return false;
  qsizetype start = sep;
  while (start < line.size() && line[start] == ' ') ++start;
  // The cast matters where char is signed: bytes from 80 up would be negative and fail as control
  // characters.
  if (start >= line.size() || static_cast<unsigned char>(line[start]) <= 32) return false;
  QByteArray rawName = line.left(sep);
  if (quoted) {
    rawName.remove(0, 1);
    if (rawName.endsWith('"')) rawName.chop(1);
  }
  name = file.Decode(rawName);
  description = LeftChars(file.Decode(VisibleDescription(line.mid(start))), kMaxDescChars);
  return true;
}

bool ImportDescriptIon(TItemHeader* dir, DBNode* node, const QByteArray& filePath, bool overwrite,
                       int lineLimit) {
  TDescTextFile file;
  if (!file.Open(filePath)) return true;
  TDescTargets targets(dir, node);
  auto assign = [&](TItemHeader* target, QString text) {
    if (!DescriptionOf(target).isEmpty() && !overwrite) return;
    WrapDescription(text, 50, lineLimit);
    // Wrapping leaves the space it broke at in front of the new line, so the clean-up has to come
    // after it. Text that cleans to nothing leaves the old description in place.
    const QByteArray cleaned = NormalizeDescription(text).toUtf8();
    if (!cleaned.isEmpty()) SetDescriptionOf(target, cleaned);
  };
  QString name, description;
  while (!file.AtEnd()) {
    if (!ReadDescriptIonLine(file, name, description) || description.isEmpty()) continue;
    if (TFileEntryRec* entry = targets.File(name)) {
      assign(entry, description);
      SetItemKind(dir, ifDescribedFiles, true);
    } else if (DBNode* folder = targets.Folder(name)) {
      assign(folder->Data, description);
    }
  }
  return !file.Failed();
}

QString WriteDescriptIonEntry(const QString& name, const QString& description) {
  constexpr int kFillWidth = 40;
  constexpr int kMaxLine = 512;
  QString out = name.contains(u' ') ? QString("\"%1\" ").arg(name) : name + u' ';
  const QStringList lines = description.split(QStringLiteral("\r\n"));
  bool fill = true;
  for (qsizetype i = 0; i < lines.size() && out.size() < kMaxLine; ++i) {
    const QString& line = lines[i];
    if (line.size() > kFillWidth) fill = false;
    out += line;
    if (i + 1 == lines.size()) break;
    // While no line so far exceeds 40 characters, each is padded to 40, so "abc" gets 37 spaces.
    // The first longer line ends the padding for the rest.
    if (fill) out += QString(kFillWidth - line.size(), u' ');
    if (!lines[i + 1].startsWith(u' ')) out += u' ';
  }
  // At most 508 characters and three dots make 511, which stays below kMaxLine.
  if (out.size() >= kMaxLine) out = LeftChars(out, kMaxLine - 4) + QStringLiteral("...");
  return out;
}

}  // namespace descfiles
