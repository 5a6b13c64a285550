#include "descriptions/QuillboxCheck.h"

#include <QFile>
#include <QFileInfo>

#include "descfiles/DescText.h"
#include "descfiles/DosText.h"
#include "descriptions/QuillboxDatabase.h"

namespace descriptions {

namespace {

// Only the start of the comments is looked at: enough to tell a database from other files.
constexpr qint64 kCheckedBytes = 1024;
constexpr qsizetype kLongestLine = 255;

TDatabaseCheck Stated(TDatabaseState state, const QString& text) {
  TDatabaseCheck c;
  c.state = state;
  c.nameText = text;
  return c;
}

}  // namespace

TDatabaseCheck CheckDatabase(const QString& dskPath) {
  if (dskPath.isEmpty()) return Stated(TDatabaseState::dsNoneSelected, "(no database selected)");
  QFile cmt(QuillboxPart(dskPath, "CMT"));
  if (!cmt.open(QIODevice::ReadOnly))
    return Stated(TDatabaseState::dsNoComments, "(invalid Quillbox database)");
  // The line that crosses the limit is read whole, so take one longest line more.
  const QByteArray head = cmt.read(kCheckedBytes + kLongestLine + 2);
  const TDatabaseCheck notQuillbox = Stated(TDatabaseState::dsNotQuillbox, "(not Quillbox database)");
  TCommentLines lines(head);
  QByteArrayView line;
  QString name;
  bool header = false;
  while (lines.Consumed() < kCheckedBytes && lines.Next(line)) {
    if (line.size() > kLongestLine) return notQuillbox;
    int number = 0;
    if (!line.isEmpty() && uint8_t(line[0]) == kHeaderMark) {
      name = descfiles::NormalizeDescription(
          descfiles::DecodeDosText(line.sliced(std::min<qsizetype>(2, line.size()))));
      header = true;
    } else if (!ParseCommentDiskNumber(line, number)) {
      return notQuillbox;
    }
  }
  const qint64 dskSize = QFileInfo(dskPath).size();
  if (!header || dskSize % kDiskRecordSize != 0) return notQuillbox;
  TDatabaseCheck c = Stated(TDatabaseState::dsValid, name);
  c.disksText = QString("Disks in database: %1").arg(dskSize / kDiskRecordSize);
  return c;
}

}  // namespace descriptions
