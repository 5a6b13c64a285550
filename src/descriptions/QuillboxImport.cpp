#include "descriptions/QuillboxImport.h"

#include <QFileInfo>
#include <new>
#include <unordered_map>
#include <vector>

#include "descfiles/DosText.h"
#include "descriptions/QuillboxDatabase.h"
#include "jobs/Job.h"
#include "media/DriveSpace.h"
#include "media/MediaKinds.h"
#include "model/Model.h"
#include "uiservices/UiServices.h"
#include "util/DateTime.h"

namespace descriptions {

namespace {

const QString kCaption = "Quillbox Import";

// The wait window and the working status text for as long as the import runs, closed
// however it ends.
class TImportProgress {
 public:
  explicit TImportProgress(double disks) {
    ui::Ui().ShowWait("Importing Quillbox database...", true, false);
    // The total is the number of disks; EnterDisk advances by one each time the file list moves to
    // another disk number.
    ui::Ui().SetWaitTotal(disks);
    ui::Ui().SetStatus("Importing Quillbox database, please wait...", true);
  }
  ~TImportProgress() {
    ui::Ui().CloseWait();
    ui::Ui().SetStatus(QString(), false);
  }
  TImportProgress(const TImportProgress&) = delete;
  TImportProgress& operator=(const TImportProgress&) = delete;
};

// One open level: the disk or a folder, with the last entry of its file chain.
struct TLevel {
  DBNode* node;
  // nullptr until the level gets its first file. AddFile passes it to AppendFileEntry and stores
  // the entry that comes back.
  TFileEntryRec* tail;
};

// Builds the catalog below `catalog_` from the parsed files and the file list.
class TQuillboxImporter {
 public:
  TQuillboxImporter(DBNode* catalog, TDescriptionMap descriptions)
      : catalog_(catalog), descriptions_(std::move(descriptions)) {}

  void AddDisk(const TQuillboxDisk& d);
  void SetDiskComment(int number, const QByteArray& text);
  void ImportFiles(const QByteArray& fil, const QString& file);

 private:
  void EnterDisk(int16_t number);
  void CloseLevel();
  void CloseAll();
  // The disk level at index 0 is left out. Looking at the innermost level is enough, because
  // AddFolder also marks the folders inside an archive with ifArchive.
  bool InArchive() const {
    return levels_.size() > 1 && ItemIs(levels_.back().node->Data, ifArchive);
  }
  void AddFolder(const TQuillboxFileRec& r, QByteArray name);
  void AddFile(const TQuillboxFileRec& r, QByteArray name);
  // The first description left for the current record, taken from the map.
  QByteArray TakeDescription();

  DBNode* catalog_;
  TDescriptionMap descriptions_;
  std::unordered_map<int16_t, DBNode*> disks_;  // the first disk of each number
  DBNode* diskNode_ = nullptr;                   // nullptr: records of no known disk
  TDiskRec* disk_ = nullptr;
  int16_t number_ = 0;
  bool started_ = false;
  // Records seen since the disk was entered, the current one included. Folder and ".." records
  // count too, so the number matches the position used in the description key.
  int32_t counter_ = 0;
  std::vector<TLevel> levels_;
};

void TQuillboxImporter::AddDisk(const TQuillboxDisk& d) {
  TDiskRec* disk = NewDiskRec(QuillboxMediaKind(d.type, d.capacity));
  disk->CatalogedOn = util::ToDayCount(QDateTime(d.date, QTime(0, 0)));
  disk->MaxNameLength = 255;
  disk->SerialNumber = 0;
  disk->FileSystem = disk->MediaKind == media::mkCdRom ? "CDFS" : "FAT";
  media::DriveSpaceInfo space;
  space.fileSystem = disk->FileSystem;
  space.capacity = d.capacity;
  // Capacity and free bytes go in, and the sector and cluster numbers are read back from the same
  // structure after the query.
  space.freeBytes = d.freeBytes;
  media::QueryDriveSpace(space, true);
  disk->BytesPerSector = space.bytesPerSector;
  disk->SectorsPerCluster = space.sectorsPerCluster;
  disk->TotalClusters = space.totalClusters;
  disk->FreeClusters = space.freeClusters;
  const QByteArray name = d.name.isEmpty() ? QByteArray("(unknown)") : descfiles::ConvertDosChars(d.name);
  DBNode* node = AddDiskNode(catalog_, name, disk);
  // emplace keeps the existing entry when a number occurs twice: the second disk still gets its
  // node, but comments and file records go to the first.
  disks_.emplace(d.number, node);
}

void TQuillboxImporter::SetDiskComment(int number, const QByteArray& text) {
  // Disk numbers are 16 bits wide. Without this test the cast below could hit a wrong disk: 65537
  // would become 1.
  if (number < INT16_MIN || number > INT16_MAX) return;
  auto it = disks_.find(int16_t(number));
  if (it != disks_.end()) AsDisk(it->second->Data)->Description = QuillboxText(text);
}

void TQuillboxImporter::EnterDisk(int16_t number) {
  // Has to come before levels_ is cleared, since the folders still open on the previous disk pass
  // on their totals here.
  CloseAll();
  started_ = true;
  number_ = number;
  counter_ = 0;
  auto it = disks_.find(number);
  diskNode_ = it == disks_.end() ? nullptr : it->second;
  disk_ = diskNode_ ? AsDisk(diskNode_->Data) : nullptr;
  levels_.clear();
  // For an unknown disk number levels_ stays empty and diskNode_ is null; ImportFiles then skips
  // the records until the number changes.
  if (diskNode_) levels_.push_back({diskNode_, nullptr});
  ui::Ui().AdvanceWait(1);
}

// A level ends as a ".." record ends it: its total goes to the folder above.
void TQuillboxImporter::CloseLevel() {
  // A copy, because pop_back destroys the element. The caller makes sure that at least two levels
  // are open, so a level remains below to receive the total.
  const TLevel closed = levels_.back();
  levels_.pop_back();
  if (auto* parent = AsFolder(levels_.back().node->Data))
    parent->TotalSize += AsFolder(closed.node->Data)->TotalSize;
  PackChain(closed.node->Data);
}

// Closes from the innermost level outwards, so a total climbs through all open folders. The disk
// itself is packed last and stays in levels_. With no level open nothing happens.
void TQuillboxImporter::CloseAll() {
  while (levels_.size() > 1) CloseLevel();
  if (!levels_.empty()) PackChain(levels_.front().node->Data);
}

QByteArray TQuillboxImporter::TakeDescription() {
  auto it = descriptions_.find(DescriptionKey(number_, counter_));
  if (it == descriptions_.end()) return {};
  QByteArray text = it->second.takeFirst();
  // An emptied list leaves the map, so a later call with the same key returns an empty text
  // instead of calling takeFirst on an empty list.
  if (it->second.isEmpty()) descriptions_.erase(it);
  return text;
}

void TQuillboxImporter::AddFolder(const TQuillboxFileRec& r, QByteArray name) {
  const bool archive = r.attributes & kQbArchive;
  // Members follow an archive; the next archive is its sibling, not its member.
  if (archive)
    while (InArchive()) CloseLevel();
  const bool inArchive = archive || InArchive();
  TFolderRec* folder = NewFolderRec(diskNode_);
  folder->Attributes = r.attributes & 63;
  if (inArchive) {
    folder->Kind |= ifArchive;
    folder->TotalSize = ScaledBytes(r.size) * 10000;
  }
  // An archive is a file of its disk; a folder inside one is part of the archive.
  if (archive)
    ++disk_->FileCount;
  else if (!inArchive)
    ++disk_->FolderCount;
  DBNode* node = AddFolderNode(levels_.back().node, name, folder);
  levels_.push_back({node, nullptr});
  const QByteArray text = TakeDescription();
  if (!text.isEmpty()) SetFolderDescription(folder, text);
}

void TQuillboxImporter::AddFile(const TQuillboxFileRec& r, QByteArray name) {
  TLevel& level = levels_.back();
  TFileEntryRec* entry = NewFileEntry(name);
  entry->Attributes = r.attributes & 63;
  entry->Size = r.size;
  level.tail = AppendFileEntry(level.node, entry, level.tail);
  auto* folder = AsFolder(level.node->Data);
  if (InArchive()) {
    ++disk_->ArchivedFileCount;
  } else {
    ++disk_->FileCount;
    if (folder) folder->TotalSize += ScaledBytes(r.size) * 10000;
  }
  const QByteArray text = TakeDescription();
  if (text.isEmpty()) return;
  SetEntryDescription(entry, text);
  SetItemKind(level.node->Data, ifDescribedFiles, true);
}

void TQuillboxImporter::ImportFiles(const QByteArray& fil, const QString& file) {
  CheckFileListSize(fil, file);
  const qsizetype records = fil.size() / kFileRecordSize;
  for (qsizetype i = 0; i < records; ++i) {
    const TQuillboxFileRec r = FileRecordAt(fil, i, file);
    if (!started_ || r.disk != number_) EnterDisk(r.disk);
    if (!diskNode_) continue;
    ++counter_;
    if (r.attributes & (kQbDirectory | kQbArchive)) {
      if (r.name == "..") {
        // A ".." at the level of the disk closes nothing.
        if (levels_.size() > 1) CloseLevel();
      } else {
        AddFolder(r, QuillboxName(r.name));
      }
    } else {
      AddFile(r, QuillboxName(r.name));
    }
  }
  CloseAll();
}

// The steps that may fail after the catalog node exists; they throw.
void FillCatalog(DBNode* catalog, const QString& dskPath, const std::vector<TQuillboxDisk>& disks) {
  QByteArray data;
  const QString cmtPath = QuillboxPart(dskPath, "CMT");
  TQuillboxComments comments;
  // Comments and descriptions are optional: when a file can't be read, its structure stays empty
  // and the import goes on.
  if (ReadWholeFile(cmtPath, data)) comments = ParseComments(data, cmtPath);
  const QString fdsPath = QuillboxPart(dskPath, "FDS");
  TDescriptionMap descriptions;
  if (ReadWholeFile(fdsPath, data)) descriptions = ParseDescriptions(data, fdsPath);

  const QByteArray name = QuillboxText(comments.databaseName);
  if (!name.isEmpty()) {
    catalog->Text = name;
    catalog->tree()->NotifyChanged(catalog);
  }
  TQuillboxImporter importer(catalog, std::move(descriptions));
  for (const TQuillboxDisk& d : disks) importer.AddDisk(d);
  // Only after all disks are added, since a comment whose number is not yet known is dropped.
  for (const auto& [number, text] : comments.diskComments) importer.SetDiskComment(number, text);

  const QString filPath = QuillboxPart(dskPath, "FIL");
  if (!ReadWholeFile(filPath, data)) {
    ui::Ui().MessageBox("Problem", "Can't open Quillbox catalog file!", ui::mbOK, ui::MsgIcon::Error);
    // A plain return, not an exception: the catalog is kept with its disks and comments, but
    // without files.
    return;
  }
  importer.ImportFiles(data, filPath);
}

void ShowFailure(const QString& reason) {
  ui::Ui().MessageBox(kCaption, "The Quillbox database could not be imported.\r" + reason,
                      ui::mbOK, ui::MsgIcon::Error);
}

}  // namespace

bool ConfirmQuillboxImport() {
  return ui::Ui().MessageBox(
             kCaption,
             // One paragraph the message box wraps itself, then the question.
             "Ondrak can import catalog data from its predecessor, Quillbox 3.5, disk catalog "
             "program for DOS, but imported catalog will lack some information missing in the "
             "old database.\r\rAre you sure you want to import Quillbox database?",
             ui::mbYes | ui::mbNo, ui::MsgIcon::Question) == ui::mbYes;
}

DBNode* ImportQuillbox(DBTree& tree, const QString& dskPath) {
  QByteArray dsk;
  QString error;
  std::vector<TQuillboxDisk> disks;
  try {
    if (!ReadWholeFile(dskPath, dsk, &error)) {
      ShowFailure(QFileInfo(dskPath).fileName() + ": " + error);
      return nullptr;
    }
    disks = ParseDiskList(dsk, dskPath);
  } catch (const EQuillboxDatabase& e) {
    ShowFailure(e.message());
    return nullptr;
  }

  // Built apart (on a job's worker) and taken into `tree` whole once complete.
  TCatalogRec* rec = NewCatalogRec();
  rec->FileOffsetsValid = false;
  DBTree apart;
  DBNode* catalog = AddCatalogNode(apart, "Quillbox Catalog", rec);
  QString failure;
  {
    TImportProgress progress(double(disks.size()));
    try {
      FillCatalog(catalog, dskPath, disks);
    } catch (const EQuillboxDatabase& e) {
      failure = e.message();
    } catch (const std::bad_alloc&) {
      failure = "There is not enough memory to hold the whole database.";
    }
  }
  if (!failure.isEmpty()) {
    // Nothing of a faulty database stays: the half-built catalog goes (the lists its records
    // might be in are the owner's).
    jobs::OnOwner([&] { DeleteItemNode(catalog); });
    ShowFailure(failure);
    return nullptr;
  }
  jobs::OnOwner([&] {
    tree.TakeIn(nullptr, apart, catalog);
    MarkCatalogModified(catalog, true);
  });
  return catalog;
}

}  // namespace descriptions
