/*
 * Turns a catalogued file into text for the viewer. LoadDescriptionFile finds the file on the
 * medium or has it extracted from its archive, ReadHead fetches the first bytes, ViewText decodes
 * them, and Shown evens out the line ends and adds the truncation notice. Failures come back as
 * one of the fixed messages in place of the text.
 */
#include "descriptions/DescFileView.h"

#include <QFile>

#include "archives/DescMembers.h"
#include "archives/TypeDetection.h"
#include "descfiles/DescTextFile.h"
#include "descfiles/DosText.h"
#include "media/MediumPath.h"
#include "util/Text.h"

namespace descriptions {

namespace {

const QString kExtractFailed =
    QStringLiteral("***  Description Assistant: UNABLE TO EXTRACT FILE  ***");
const QString kReadFailed = QStringLiteral("***  Description Assistant: FILE READ ERROR  ***");
const QString kTruncated =
    QStringLiteral("***  Description Assistant: File Too Long - TRUNCATED  ***");

bool ReadHead(const QString& path, QByteArray& bytes) {
  return descfiles::TDescTextFile::ReadHead(QFile::encodeName(path), kViewBytes, bytes);
}

QString Shown(const QByteArray& bytes, bool convertDos) {
  QString text = ViewText(bytes, convertDos);
  // CR LF pairs go first; replacing single CRs before them would turn each pair into two line
  // breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  // A full buffer counts as a cut file, and the notice gets a line of its own.
  if (bytes.size() == kViewBytes) {
    if (!text.endsWith('\n')) text += '\n';
    text += kTruncated;
  }
  return text;
}

}  // namespace

QString ViewText(QByteArray bytes, bool convertDos) {
  // A read cut at the limit may end inside a character of UTF-8 text.
  const int cutOff = bytes.size() == kViewBytes ? 3 : 0;
  for (int cut = 0; cut <= cutOff && cut <= bytes.size(); ++cut)
    if (util::IsValidUtf8(bytes.constData(), bytes.size() - cut))
      return QString::fromUtf8(bytes).replace(QChar(0), QChar(0xFF));
  bytes.replace('\0', '\xFF');
  return convertDos ? descfiles::DecodeDosText(bytes) : util::DisplayText(bytes);
}

QString LoadDescriptionFile(const TViewSource& source, TFileEntryRec* entry) {
  QByteArray bytes;
  if (ItemIs(entry, ifArchive)) {
    // The archive is the file the member's folder path names.
    const std::optional<QString> archive =
        media::MediumPath(source.diskRoot, ItemPath(entry, false, false));
    if (!archive) return kExtractFailed;
    // The callback sets read when it is handed an extracted file and readOk when its bytes
    // arrived, which keeps a failed extraction apart from a failed read.
    bool read = false, readOk = false;
    archives::TDescMembers members(source.extractDir);
    const bool extracted = members.Read(
        *archive, archives::DetectArchiveType(*archive).type,
        util::DisplayText(entry->name().toByteArray()), entry->Size, [&](const QString& path) {
          read = true;
          readOk = ReadHead(path, bytes);
        });
    if (!extracted || !read) return kExtractFailed;
    if (!readOk) return kReadFailed;
    return Shown(bytes, source.convertDos);
  }
  const std::optional<QString> path = media::MediumPath(
      source.diskRoot, ItemPath(entry, true, false) + '\\' + entry->name().toByteArray());
  if (!path || !ReadHead(*path, bytes)) return kReadFailed;
  return Shown(bytes, source.convertDos);
}

}  // namespace descriptions
