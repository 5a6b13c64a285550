/*
 * Catalogues an archive as one folder per volume file, with the members as file entries, during a
 * scan that BeginScan opens and EndScan closes. ListArchive first tries to take the folder over
 * from the old image; otherwise Read fills the tree from the reader's callbacks, and the disk's
 * counts are raised only once that reading has succeeded. Descriptions come last, because they are
 * attached to a folder that must already exist, or left in the directory's pendingDizText when
 * there is none. The directory's listedVolumes links the calls for one set: a volume read along
 * with an earlier one is recognised there and not read again.
 */
#include "scan/ArchiveListing.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <new>

#include "archives/ArcErrors.h"
#include "archives/ArcFormats.h"
#include "archives/ArchiveReader.h"
#include "settings/ArchiveTypeCodes.h"
#include "descfiles/DescText.h"
#include "descfiles/DescriptIon.h"
#include "descfiles/DosText.h"
#include "descfiles/FileIdDiz.h"
#include "descfiles/FilesBbs.h"
#include "jobs/Job.h"
#include "scan/Clusters.h"
#include "scan/TidyName.h"
#include "util/Text.h"

namespace scan {

namespace {

using archives::TArcMember;

bool HasControlCharacter(QByteArrayView name) {
  // The cast matters where char is signed: a byte of a UTF-8 letter, such as 0xC3, would be
  // negative there and pass for a control character.
  return std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) < 32; });
}

bool IsNamed(QByteArrayView name, QByteArrayView wanted) {
  return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Directory entries of archives (the reader never reports names ending with a slash) and
// members no record can hold are not catalogued.
bool Acceptable(const TArcMember& m) {
  return !m.directory && m.attributes != 16 && m.unpackedSize >= 0 && !HasControlCharacter(m.name);
}

TFileEntryRec* MemberEntry(const TArcMember& m, const QByteArray& name) {
  TFileEntryRec* e = NewFileEntry(name);
  e->Attributes = uint8_t(m.attributes);
  e->Size = m.unpackedSize;
  e->WriteTime = m.date.ToDos();
  // Inside an archive the time fields are reused: CreationTime carries the member's CRC and
  // AccessTime its packed size, so code that reads them must know that the entry lies in an
  // archive.
  e->CreationTime = m.crc;
  // The record keeps 32 bits of packed size; larger sizes are unknown (0).
  e->AccessTime = m.packedSize > 0 && m.packedSize <= 0xFFFFFFFFLL ? uint32_t(m.packedSize) : 0;
  return e;
}

QSet<QByteArray> MemberNames(DBNode* folder) {
  QSet<QByteArray> names;
  for (TFileEntryRec* e = folder->Data->Next; e; e = e->Next) names.insert(e->name().toByteArray());
  return names;
}

QString Shown(const QByteArray& path) { return util::DisplayText(path); }

// The path line while an archive that must be read whole is listed.
QString ReadingLine(const QByteArray& path, qint64 read, qint64 total) {
  const QLocale locale;
  return QStringLiteral("%1 (%2 of %3 read)")
      .arg(Shown(path), locale.formattedDataSize(read, 1, QLocale::DataSizeTraditionalFormat),
           locale.formattedDataSize(total, 1, QLocale::DataSizeTraditionalFormat));
}

}  // namespace

void TArchiveListing::BeginScan(const TScanRequest& request, TScanProgress& progress) {
  // Only pointers are kept, so the request and the progress object must outlive the scan.
  options_ = &request.options;
  progress_ = &progress;
  descMembers_ = std::make_unique<archives::TDescMembers>(request.options.extractDir);
}

void TArchiveListing::EndScan(bool succeeded) {
  reused_.Settle(succeeded);
  descMembers_.reset();
}

// True means the file is in the tree as a folder, false that it stays a plain file, for which
// pendingDizText may still hold a text.
bool TArchiveListing::ListArchive(TScanDirectory& dir, const TArchiveFile& file, DBNode* oldNode) {
  const auto& listed = dir.listedVolumes;
  if (std::find(listed.begin(), listed.end(), file.path) != listed.end()) return true;
  dir.pendingDizText.clear();
  progress_->SetPathLine(Shown(file.path));
  const QString dirLine = Shown(dir.path) + '/';
  // Taking over moves records of the old image, which the owner's thread alone touches.
  bool takenOver = false;
  if (options_->archiveQuickScan && oldNode)
    jobs::OnOwner([&] { takenOver = reused_.TakeOver(dir, file, oldNode); });
  if (takenOver) {
    progress_->SetPathLine(dirLine);
    return true;
  }
  const int code = settings::ArchiveTypeOf(util::DisplayText(file.name));
  // Type codes start at 1 and the option table at 0, so code 3 is looked up at index 2; testing
  // the code first keeps 0 from becoming index -1.
  const bool enabled = code > 0 && options_->archiveTypes[code - 1];
  const bool commentWanted = enabled && settings::ArchiveHasComment(code) &&
                             options_->descriptions.Imports(settings::dsArchiveComment);
  TRead read = Read(dir, file, commentWanted);
  // Volumes listed before a failure are taken out before this method raises any count, so no total
  // has to be corrected. The sizes of the description members stay in `read`, which lets
  // FILE_ID.DIZ still be imported below.
  if (!read.ok || read.members == 0) {
    RemoveFolders(dir, read.folders);
    read.folders.clear();
  }
  progress_->SetPathLine(dirLine);
  const bool result = !read.folders.empty();
  if (result) {
    ++dir.disk->FileCount;
    dir.disk->ArchivedFileCount += read.members;
    // Each volume occupies its own clusters.
    for (DBNode* n : read.folders) {
      TFolderRec* rec = AsFolder(n->Data);
      PackChain(rec);
      // AddVolumeFolder stores the size times 10000, so it is divided back first: 40,960,000 gives
      // 4096, which fills one cluster of 4096 bytes.
      dir.clusters += ClustersOf(rec->TotalSize / 10000, dir.clusterSize);
      if (dir.folder) dir.folder->TotalSize += rec->TotalSize;
    }
  }
  if (enabled && settings::ArchiveCanExtract(code)) ImportDescriptions(dir, file, read);
  return result;
}

// The reader calls back during Activate, so the file, the file spec and both callbacks are set
// before it. The callbacks work on this method's local variables and fill `read` as members are
// reported.
TArchiveListing::TRead TArchiveListing::Read(TScanDirectory& dir, const TArchiveFile& file,
                                             bool commentWanted) {
  TRead read;
  archives::ArchiveReader reader;
  reader.SetArchiveFile(QFile::decodeName(file.path));
  reader.SetFileSpec(QStringLiteral("*.*"));
  read.type = reader.ArcType();
  const archives::TArcFormatRow* format = archives::FormatRowOf(read.type);
  const bool keepCase = format && format->keepsNameCase;
  DBNode* current = nullptr;
  QString currentVolume;
  TFileEntryRec* tail = nullptr;
  // A file spanning two cabinets is listed once, in the first: the next cabinet's leading
  // members that the previous one holds are passed over.
  QSet<QByteArray> previousNames;

  reader.OnRead = [&](archives::ArchiveReader& r, qint64, int count) {
    // The comment is picked up with the first member reported, even if that member is then
    // rejected; without a reported member there is no comment.
    if (count == 1 && commentWanted) {
      const archives::TArcComment& c = r.ArchiveComment();
      if (c.present && !c.unreadable) read.comment = c.text;
    }
    const TArcMember& m = r.Member();
    if (!Acceptable(m)) return;
    QByteArray name = m.name;
    // With backslashes docs/file_id.diz becomes docs\file_id.diz, which does not match the bare
    // names below, so only top-level description files count.
    name.replace('/', '\\');
    if (!keepCase) name = TidyName(name);
    if (IsNamed(name, "FILE_ID.DIZ")) read.dizSize = m.unpackedSize;
    if (options_->archiveDescOnly) return;
    if (IsNamed(name, "FILES.BBS")) read.bbsSize = m.unpackedSize;
    if (IsNamed(name, "DESCRIPT.ION")) read.descriptIonSize = m.unpackedSize;
    if (!current || m.volume != currentVolume) {
      if (current) {
        const std::optional<TArchiveFile> next =
            dir.entryOf(QFile::encodeName(QFileInfo(m.volume).fileName()));
        if (!next) throw archives::EArchiveError(archives::aeReadError, m.volume);
        progress_->SetPathLine(Shown(next->path));
        // Taken before `current` moves on, because the names wanted are those of the volume just
        // finished.
        if (format->repeatsSpanningMembers) previousNames = MemberNames(current);
        current = AddVolumeFolder(dir, *next);
      } else {
        current = AddVolumeFolder(dir, file);
      }
      read.folders.push_back(current);
      currentVolume = m.volume;
      tail = nullptr;
    }
    // Only leading repeats are passed over. If the previous cabinet holds a and b and this one
    // reports b, c, a, then b is skipped, c empties the set, and a is listed as a member of its
    // own.
    if (!previousNames.isEmpty()) {
      if (previousNames.contains(name)) return;
      previousNames.clear();
    }
    try {
      TFileEntryRec* entry = MemberEntry(m, name);
      tail = AppendFileEntry(current, entry, tail);
      ++read.members;
      if (m.hasComment && !m.comment.isEmpty()) {
        SetEntryDescription(
            entry, descfiles::ConvertDosChars(descfiles::NormalizeDescription(m.comment)));
        SetItemKind(current->Data, ifDescribedFiles, true);
      }
      if (options_->keepCurrent) CarryOverDescription(entry, current, nullptr);
    } catch (const std::bad_alloc&) {
      // The member is dropped; the rest of the archive is still listed.
    }
  };
  // A compressed archive is read whole: the user sees how far, and can stop it.
  reader.OnPoll = [&](qint64 bytesRead, qint64 total) {
    progress_->SetPathLine(ReadingLine(file.path, bytesRead, total));
    return progress_->CancelRequested();
  };
  read.ok = reader.Activate();
  return read;
}

// Each folder made here adds exactly one path to listedVolumes; RemoveFolders relies on that when
// it shortens the list by the number of folders.
DBNode* TArchiveListing::AddVolumeFolder(TScanDirectory& dir, const TArchiveFile& volume) {
  TFolderRec* rec = NewFolderRec(dir.diskNode);
  rec->Kind |= ifArchive;
  rec->Attributes = volume.attributes;
  rec->CreationTime = volume.creationTime;
  rec->WriteTime = volume.writeTime;
  rec->AccessTime = volume.accessTime;
  // A later quick scan compares this value and the write time with the file on disk, so a change
  // of the formula must be made in TReusedArchives::TakeOver too, or unchanged archives would no
  // longer be recognised.
  rec->TotalSize = ScaledBytes(volume.size) * 10000;
  DBNode* node = AddFolderNode(dir.node, volume.name, rec);
  dir.listedVolumes.push_back(volume.path);
  if (options_->keepCurrent) CarryOverDescription(rec, node, nullptr);
  return node;
}

void TArchiveListing::RemoveFolders(TScanDirectory& dir, const std::vector<DBNode*>& folders) {
  // The folders were the last volumes listed in this directory.
  dir.listedVolumes.resize(dir.listedVolumes.size() - folders.size());
  for (DBNode* n : folders) DeleteItemNode(n);
}

void TArchiveListing::ImportDescriptions(TScanDirectory& dir, const TArchiveFile& file,
                                         TRead& read) {
  const descfiles::TDescImport& import = options_->descriptions;
  // In a set the first volume's folder receives the descriptions. Without a folder only
  // FILE_ID.DIZ can be imported.
  DBNode* node = read.folders.empty() ? nullptr : read.folders.front();
  TFolderRec* folder = node ? AsFolder(node->Data) : nullptr;
  const QString archive = QFile::decodeName(file.path);
  // Hands the extracted member's path to `use`. A false result ends the whole import, so sources
  // later in the order are not tried.
  auto extract = [&](const char* name, qint64 size, const auto& use) {
    return descMembers_->Read(archive, read.type, QString::fromLatin1(name), size,
                              [&](const QString& path) { use(QFile::encodeName(path)); });
  };
  bool dizRead = false;
  for (int code : import.order) {
    if (!import.Imports(code)) continue;
    switch (code) {
      case settings::dsFileIdDiz: {
        if (read.dizSize < 0) break;
        QByteArray text;
        if (!extract("FILE_ID.DIZ", read.dizSize,
                     [&](const QByteArray& p) { text = descfiles::ReadFileIdDiz(p); }))
          return;
        dizRead = !text.isEmpty();
        if (options_->archiveDescOnly || !folder)
          dir.pendingDizText = text;
        else if (!folder->Description)
          SetFolderDescription(folder, text);
        dir.subfolderDizFlag = true;
        break;
      }
      case settings::dsFilesBbs:
        if (folder && read.bbsSize >= 0 &&
            !extract("FILES.BBS", read.bbsSize, [&](const QByteArray& p) {
              descfiles::ImportFilesBbs(folder, node, p, false, import.lineLimit);
            }))
          return;
        break;
      case settings::dsDescriptIon:
        if (folder && read.descriptIonSize >= 0 &&
            !extract("DESCRIPT.ION", read.descriptIonSize, [&](const QByteArray& p) {
              descfiles::ImportDescriptIon(folder, node, p, false, import.lineLimit);
            }))
          return;
        break;
      case settings::dsArchiveComment:
        if (!folder || read.comment.isEmpty()) break;
        // The comment fills an empty description. It also replaces an existing one if the
        // directory's flag is already set and this archive gave no FILE_ID.DIZ text.
        if (!folder->Description || (dir.subfolderDizFlag && !dizRead))
          SetFolderDescription(folder, descfiles::ConvertDosChars(read.comment));
        read.comment.clear();
        dir.subfolderDizFlag = true;
        break;
      default:
        break;
    }
  }
}

}  // namespace scan
