/*
 * Keeps the note file that leads from a missing catalog to its one complete copy. The note is the
 * shared state: writer and readers derive its path from the catalog's resolved name. A save notes
 * the copy and clears the note when done; a later open asks for the copy and restores it, or drops
 * note and copy when the catalog is there.
 */
#include "catalogio/InterruptedSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "catalogio/FileSteps.h"
#include "util/StreamErrors.h"
#include "util/WriteStream.h"

namespace catalogio {

namespace {

// Links are resolved first, so a catalog opened through a link and by its real name share one
// note: /data/Main.cat gives /data/.Main.cat.interrupted.
QString NoteName(const QString& catalogFile) {
  const QFileInfo real(ResolveLinks(catalogFile));
  return real.absolutePath() + "/." + real.fileName() + ".interrupted";
}

// A missing, unreadable or blank note counts as none; the trim takes off the newline written after
// the path.
std::optional<QString> NotedCopy(const QString& catalogFile) {
  QFile note(NoteName(catalogFile));
  if (!note.open(QIODevice::ReadOnly)) return std::nullopt;
  const QString copy = QString::fromUtf8(note.read(1 << 16)).trimmed();
  return copy.isEmpty() ? std::nullopt : std::optional<QString>(copy);
}

// The private folder a copy lies in (TPrivateTemp), removed with it.
void RemoveCopy(const QString& copy) {
  // Limits the recursive removal to folders named the way TPrivateTemp names them; a copy lying in
  // any other folder stays.
  const QFileInfo info(copy);
  if (info.dir().dirName().startsWith("ctf")) QDir(info.absolutePath()).removeRecursively();
}

}  // namespace

void NoteInterruptedSave(const QString& catalogFile, const QString& completeCopy) {
  const QString note = NoteName(catalogFile);
  // Lies in the note's own folder, so the rename below stays on one file system and a reader finds
  // a whole note or none.
  TPrivateTemp temp(QFileInfo(note).absolutePath());
  {
    const QByteArray text = completeCopy.toUtf8() + '\n';
    TWriteStream out(temp.filePath());
    out.write(text.constData(), text.size());
    out.sync();
    out.close();
  }
  // The copy's folder is not a stale temporary one from now on.
  QFile mark(QFileInfo(completeCopy).dir().filePath(kKeptCopyMark));
  // Opening for writing creates the mark. A failure here throws before the rename, so no new note
  // appears.
  if (!mark.open(QIODevice::WriteOnly))
    throw EWriteError(QString("Error writing %1: %2").arg(mark.fileName(), mark.errorString()));
  mark.close();
  if (int err = RenameFile(temp.filePath(), note))
    throw EWriteError(QString("Error writing %1: %2").arg(note, SystemErrorText(err)));
  SyncFolder(QFileInfo(note).absolutePath());
}

void ClearInterruptedSave(const QString& catalogFile) { QFile::remove(NoteName(catalogFile)); }

std::optional<QString> InterruptedSaveCopy(const QString& catalogFile) {
  if (FileIdOf(catalogFile)) return std::nullopt;
  std::optional<QString> copy = NotedCopy(catalogFile);
  if (!copy || !QFileInfo(*copy).isFile()) return std::nullopt;
  return copy;
}

void RemoveOutdatedInterruptedSave(const QString& catalogFile) {
  if (!FileIdOf(catalogFile)) return;
  if (std::optional<QString> copy = NotedCopy(catalogFile)) RemoveCopy(*copy);
  ClearInterruptedSave(catalogFile);
}

void RestoreInterruptedSave(const QString& catalogFile, const QString& completeCopy) {
  const QString real = ResolveLinks(catalogFile);
  // The copy may lie on another drive, which a rename cannot cross. Staging beside the target
  // means a copy that fails midway leaves nothing at the catalog's path.
  TPrivateTemp staging(QFileInfo(real).absolutePath());
  CopyFileDurably(completeCopy, staging.filePath());
  if (int err = RenameFile(staging.filePath(), real))
    throw EWriteError(QString("Error writing %1: %2").arg(real, SystemErrorText(err)));
  SyncFolder(QFileInfo(real).absolutePath());
  // Reached only after the rename succeeded; an exception before this leaves note and copy for
  // another try.
  ClearInterruptedSave(catalogFile);
  RemoveCopy(completeCopy);
}

}  // namespace catalogio
