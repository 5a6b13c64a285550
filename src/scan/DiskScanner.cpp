/*
 * Builds a catalog disk from a mounted volume or a disk image, in a tree of its own that joins the
 * live catalog only at the end. `ScanDisk` resets the per-scan state, creates the detached disk
 * and starts `Walk`, which opens a root reader or passes on to `WalkImage`; both end in the
 * recursive `ScanFolder`. Totals, counters and the cancel flag are members shared by the
 * recursion, so one scanner runs one scan at a time. The result then joins the catalog in a single
 * step on the owner's thread, or is deleted there.
 */
#include "scan/DiskScanner.h"

#include <fcntl.h>

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <vector>

#include "settings/ArchiveTypeCodes.h"
#include "archives/VolumeFiles.h"
#include "catalogfile/CatalogFormat.h"
#include "catalogfile/CatalogReader.h"
#include "descfiles/DescSources.h"
#include "jobs/Job.h"
#include "media/BootSerial.h"
#include "media/DriveCaptions.h"
#include "media/DriveReady.h"
#include "media/Eject.h"
#include "media/ImageVolume.h"
#include "media/LastSeen.h"
#include "media/MediaInfo.h"
#include "model/DiskNames.h"
#include "scan/ImageFolderReader.h"
#include "uiservices/UiServices.h"
#include "util/Abort.h"
#include "util/Text.h"

namespace scan {

namespace {

// A folder as the progress window shows it: its path with one final "/".
QString Shown(const QByteArray& path) {
  // An existing final "/" is kept, so the root "/" does not become "//".
  return util::DisplayText(path.endsWith('/') ? path : path + '/');
}

// A sub-directory met by the listing, walked once the listing is done.
struct TKeptFolder {
  // Owns its names: `TDirEntry::name` is only a view that the next entry invalidates. `fsName`
  // opens the folder on the medium, `name` is what the catalog stores.
  QByteArray fsName, name;
  uint8_t attributes;
  DosDateTime creationTime, writeTime, accessTime;
  bool otherVolume;
};

// The archive file `fsName` of the directory at `dirPath` with its directory entry.
TArchiveFile ArchiveFileOf(const QByteArray& dirPath, const QByteArray& fsName, const TDirEntry& e,
                           const QByteArray& itemName) {
  return {dirPath + '/' + fsName, itemName, e.attributes, e.size, e.creationTime, e.writeTime,
          e.accessTime};
}

// The directory of the volume that the disk catalogues.
QByteArray WalkPath(const TScanRequest& r) {
  // For example mount point "/mnt/usb" and `rootPath` "\Photos\" give "/mnt/usb/Photos", and "/"
  // with "\home" gives "/home". No separator is inserted, so a non-empty `rootPath` has to begin
  // with one unless the mount point ends in one.
  QByteArray path = QFile::encodeName(r.drive.mountPoint);
  QByteArray inside = r.rootPath;
  inside.replace('\\', '/');
  while (inside.endsWith('/')) inside.chop(1);
  if (path.endsWith('/') && inside.startsWith('/')) path.chop(1);
  return path + inside;
}

// Ends in a space because `ScanDisk` joins further sentences to it.
QString UnreadableMessage(int count) {
  return count == 1 ? QString("1 folder could not be read. ")
                    : QString("%1 folders could not be read. ").arg(count);
}

QString CutMessage(int count, const QByteArray& first) {
  const QString which = count == 1 ? QString("1 folder lies")
                                   : QString("%1 folders lie").arg(count);
  // The folder's path is filled in last: a name containing "%1" would otherwise be taken for a
  // place marker by a later `arg`. `which` stays outside the chain, as its own marker is already
  // filled.
  return which + QString(" deeper than the %1 levels a catalog holds and %2 left out with "
                         "everything below, the first at \"%3\". ")
                     .arg(catalogformat::kMaxDepth)
                     .arg(count == 1 ? "was" : "were")
                     .arg(util::DisplayText(first));
}

}  // namespace

QString IgnoredItemsText(int64_t count) {
  // The empty text also serves to clear the status bar when nothing was ignored.
  if (count <= 0) return QString();
  return (count == 1 ? QString("1 item") : QString("%1 items").arg(count)) +
         " left out by the ignore rules (Settings > Disk Scan)";
}

bool TDiskScanner::ListedAsArchive(const QByteArray& itemName) const {
  const TScanOptions& options = request_->options;
  const int code = settings::ArchiveTypeOf(util::DisplayText(itemName));
  // Type codes count from 1 while the option array counts from 0; the test for a positive code has
  // to come first, or a file of no archive type would index the array at -1.
  return code > 0 && options.archiveTypes[code - 1] && options.browseArchives;
}

QByteArray TDiskScanner::ItemName(const QByteArray& fsName) const {
  return rules_.ItemName(fsName);
}

bool TDiskScanner::Cancelled() {
  // The flag latches: once set it stays until the next `ScanDisk`, so the nested folder walks
  // unwind without asking again. Code that must not take up a new request reads `cancelled_`
  // directly.
  if (progress_.CancelRequested()) cancelled_ = true;
  return cancelled_;
}

void TDiskScanner::SortChildren(DBNode* node) {
  if (node->childCount() < 2) return;
  std::vector<DBNode*> order = node->children();
  // Display texts are converted once per child instead of in each comparison. Sorting indexes
  // keeps texts and nodes paired, and the stable sort leaves names that compare equal in their
  // present order.
  std::vector<QString> texts;
  for (DBNode* c : order) texts.push_back(util::DisplayText(c->Text));
  std::vector<int> index(order.size());
  for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<int>(i);
  std::stable_sort(index.begin(), index.end(),
                   [&](int a, int b) { return collator_.compare(texts[a], texts[b]) < 0; });
  std::vector<DBNode*> sorted;
  for (int i : index) sorted.push_back(order[i]);
  // The tree is touched only when the order really changes.
  if (sorted != order) node->tree()->Reorder(node, sorted);
}

// Works in two phases: the listing is read to its end, cataloguing files and only collecting
// sub-folders, then those are walked recursively. A null `reader` still yields a counted, empty
// folder that is reported as unreadable. The recursion cannot go below `kMaxDepth`, since the
// lowest level keeps no sub-folders.
void TDiskScanner::ScanFolder(DBNode* node, DBNode* oldNode, bool& parentDizFlag,
                              TFolderReader* reader, const QByteArray& path, int depth) {
  // Folders below the deepest level a catalog holds are left out (an archive listed as a
  // folder would be one of them).
  const bool lowest = depth >= catalogformat::kMaxDepth;
  const TScanOptions& options = request_->options;
  // Counts the root as well; `ScanDisk` takes that one off again at the end.
  ++disk_->FolderCount;
  TScanDirectory dir;
  dir.node = node;
  dir.folder = AsFolder(node->Data);
  dir.disk = disk_;
  dir.diskNode = diskNode_;
  dir.path = path;
  dir.clusterSize = clusterSize_;
  progress_.SetPathLine(Shown(path));

  std::vector<TKeptFolder> kept;
  descfiles::TListedDescFiles listed;
  const bool opened = reader;
  // Uses `reader` unchecked. That holds because `dir` reaches the hook only through `catalogue`,
  // which runs only for entries a reader has delivered.
  dir.entryOf = [&](const QByteArray& fsName) -> std::optional<TArchiveFile> {
    TDirEntry v;
    if (!reader->Examine(fsName.constData(), v) || !v.isRegular) return std::nullopt;
    return ArchiveFileOf(path, fsName, v, ItemName(fsName));
  };
  TFileEntryRec* tail = nullptr;
  // A file of this directory; false when it is to wait for the end of the listing.
  auto catalogue = [&](const TDirEntry& e, bool mayWait) {
    const QByteArray fsName = e.name.toByteArray();
    const QByteArray itemName = ItemName(fsName);
    if (e.isRegular && !lowest && ListedAsArchive(itemName)) {
      const TArchiveFile file = ArchiveFileOf(path, fsName, e, itemName);
      // A later volume of a set is listed with its first one, met first or not.
      if (mayWait && archives::IsLaterVolume(QFile::decodeName(file.path))) return false;
      // When the hook declines, the archive falls through and is catalogued as a plain file. When
      // it accepts, the plain-file counts and sizes below are not touched here.
      if (hooks_.ListArchive(dir, file, oldNode)) return true;
    }
    ++disk_->FileCount;
    TFileEntryRec* entry = NewFileEntry(itemName);
    entry->Attributes = e.attributes;
    entry->CreationTime = e.creationTime;
    entry->WriteTime = e.writeTime;
    entry->AccessTime = e.accessTime;
    entry->Size = e.size;
    tail = AppendFileEntry(node, entry, tail);
    // Comes before the pending text, so a description carried over from the old disk wins over it.
    if (options.keepCurrent) hooks_.CarryOverDescription(entry, node, nullptr);
    // Pending text belongs to the next plain file entry only: it is cleared even when that entry
    // already has a description, or it would land on a later, unrelated file.
    if (!dir.pendingDizText.isEmpty()) {
      if (!entry->Description) {
        SetEntryDescription(entry, dir.pendingDizText);
        SetItemKind(node->Data, ifDescribedFiles, true);
      }
      dir.pendingDizText.clear();
    }
    if (dir.folder) dir.folder->TotalSize += e.size * 10000;
    // The clusters a file takes are those the volume gave it: a sparse file takes fewer
    // than its size, and the volume's own figures stay right.
    dir.clusters += ClustersOf(e.allocated >= 0 ? e.allocated : e.size, clusterSize_);
    ++files_;
    bytes_ += e.size;
    // An archive listed as a folder has returned before this, so only files catalogued as plain
    // entries are noted for the description import.
    if (e.isRegular) listed.Note(e.name);
    return true;
  };
  std::vector<std::pair<QByteArray, TDirEntry>> waiting;
  TDirEntry e;
  while (opened && !Cancelled() && reader->Next(e)) {
    // Tested before the directory branch, so an ignored folder on the lowest level counts as
    // ignored and not as cut. Bit 0 of `ScanFlags` is the same one set for cut and unreadable
    // folders: something of the medium is missing from the disk.
    if (rules_.Ignored(e)) {
      disk_->ScanFlags |= 1;
      ++ignored_;
      continue;
    }
    if (e.isDirectory) {
      const QByteArray fsName = e.name.toByteArray();
      if (lowest) {
        // The path is recorded for the first cut folder only; the count goes on for the later
        // ones.
        if (cut_++ == 0) firstCut_ = ItemPath(node->Data, true, false) + '\\' + ItemName(fsName);
        disk_->ScanFlags |= 1;
        continue;
      }
      kept.push_back({fsName, ItemName(fsName), e.attributes,
                      e.creationTime, e.writeTime, e.accessTime, e.otherVolume});
      continue;
    }
    // The name is copied along with the entry because its view dies with the next `Next`.
    if (!catalogue(e, true)) waiting.emplace_back(e.name.toByteArray(), e);
  }
  for (auto& [name, w] : waiting) {
    if (Cancelled()) break;
    // Points the view at the copy kept in `waiting`; the one stored in the entry is no longer
    // valid. Passing false below keeps a later volume from being put off a second time, so it is
    // now offered to the hook or listed as a file.
    w.name = name;
    catalogue(w, false);
  }
  // Asked after the loop, when the reader knows whether its listing broke off. A folder adds one
  // here however many of its entries failed.
  if (!opened || reader->Incomplete()) {
    ++unreadable_;
    disk_->ScanFlags |= 1;
  }
  // Must come before the recursion: each open level then holds its descriptor but no listing
  // buffer.
  if (opened) reader->EndListing();
  PackChain(node->Data);

  // The old image's folders of this directory (read in on the owner's thread, which alone
  // changes the live tree).
  std::vector<DBNode*> oldChildren;
  // The lambda fills a local by reference that the loop below reads, so this call has to finish
  // before the walk goes on.
  if (oldNode && !kept.empty())
    jobs::OnOwner([&] {
      EnsureSubfolders(oldNode, false, false);
      oldChildren = oldNode->children();
    });
  // Goes through the folders last to first; `SortChildren` sets the final order afterwards.
  for (auto k = kept.rbegin(); k != kept.rend() && !Cancelled(); ++k) {
    TFolderRec* folder = NewFolderRec(diskNode_);
    folder->Attributes = k->attributes;
    folder->CreationTime = k->creationTime;
    folder->WriteTime = k->writeTime;
    folder->AccessTime = k->accessTime;
    DBNode* child = AddFolderNode(node, k->name, folder);
    DBNode* oldChild = nullptr;
    // Matches the exact catalog name. A folder renamed since the last scan finds no partner, and
    // its whole branch is then walked without an old node.
    for (DBNode* c : oldChildren)
      if (c->Text == k->name) {
        oldChild = c;
        break;
      }
    if (options.keepCurrent) hooks_.CarryOverDescription(folder, child, oldChild);
    const QByteArray childPath = (path.endsWith('/') ? path : path + '/') + k->fsName;
    if (k->otherVolume) {
      // Another volume is mounted here: the folder is catalogued, its contents are not.
      ++disk_->FolderCount;
      progress_.SetPathLine(Shown(childPath));
    } else {
      // Lives for one pass of the loop, so descriptors are held for the current branch only, not
      // for the siblings already walked.
      const std::unique_ptr<TFolderReader> sub =
          opened ? reader->OpenFolder(k->fsName.constData()) : nullptr;
      ScanFolder(child, oldChild, dir.subfolderDizFlag, sub.get(), childPath, depth + 1);
    }
    // The child's total is final once its walk has returned, so sizes add up from the bottom: a
    // folder with 3 units of its own files and a child of 5 passes 8 to its parent.
    if (dir.folder) dir.folder->TotalSize += folder->TotalSize;
  }
  // Has to follow the sub-folder loop, because the walks of the children set `subfolderDizFlag`.
  // `parentDizFlag` is the same flag one level up.
  if (!cancelled_)
    descfiles::ImportFolderDescriptions(node->Data, node, path, listed, options.descriptions,
                                        dir.subfolderDizFlag, parentDizFlag);
  // `dir.clusters` covers this folder alone, as each sub-folder has already added its own; the
  // file and byte counts are those of the whole scan.
  progress_.SetProgress(meter_.Add(dir.clusters), files_, bytes_);
  SortChildren(node);
}

void TDiskScanner::Walk(DBNode* oldDisk) {
  progress_.SetTopLine("Scanning disk, please wait...");
  progress_.SetSecondLine("Reading file data in:");
  progress_.SetFoundLine(QString());
  progress_.ShowBar(true);
  // The root has no parent to read its flag, but `ScanFolder` needs a variable to refer to.
  bool nobodyReads = false;
  if (request_->drive.image) return WalkImage(oldDisk);
  const QByteArray path = WalkPath(*request_);
  // The reader keeps a reference to `volume_`, which is filled in only after the root is open. It
  // must be set before `ScanFolder`, since the readers compare against it. Only the root is opened
  // through a link.
  auto root = std::make_unique<TDirReader>(clock_, rules_.attributes, volume_);
  if (root->Open(AT_FDCWD, path.constData(), true))
    volume_ = TDirReader::VolumeOf(root->Fd());
  else
    root.reset();
  // A root that cannot be opened does not fail the scan: the disk comes out empty, with one
  // unreadable folder reported.
  ScanFolder(diskNode_, oldDisk, nobodyReads, root.get(), path, 0);
}

void TDiskScanner::WalkImage(DBNode* oldDisk) {
  const QString image = request_->drive.device;
  progress_.SetTopLine("Reading disk image, please wait...");
  progress_.SetPathLine(image);
  // Archives listed as folders and description files are read from copies.
  auto wanted = [this](const QByteArray& fsName) {
    // A throwaway list puts the name through the same `Note` that `ScanFolder` uses, so the files
    // copied here are those the import will later look for. Keep both in step.
    descfiles::TListedDescFiles description;
    description.Note(fsName);
    return ListedAsArchive(ItemName(fsName)) || !description.fileIdDiz.isEmpty() ||
           !description.filesBbs.isEmpty() || !description.descriptIon.isEmpty();
  };
  // Reading the image takes the most of the time: the bar shows how far it is.
  auto poll = [this](int percent) {
    // `Read` passes at most 99 while it is reading and 100 at its end; returning true makes it
    // stop and return false.
    progress_.SetProgress(percent, 0, 0);
    return Cancelled();
  };
  TImageTree tree;
  if (!tree.Read(image, wanted, poll)) {
    // `Read` returns false for a cancel as well as for damage; only the latter gets a text. The
    // exception ends in `ScanDisk`, which reads both members.
    if (!cancelled_)
      failure_ = media::UnreadableImageText(image, tree.Error()) +
                 " Nothing was added to the catalog.";
    throw EAbort();
  }
  progress_.SetTopLine("Scanning disk, please wait...");
  shown_.ShowBelow(util::DisplayText(tree.RootPath()), image);
  bool nobodyReads = false;
  // Reader and copied files depend on `tree`, whose temporary folder goes with it, so `tree` has
  // to outlive the walk.
  TImageFolderReader root(tree, TImageTree::kRoot);
  ScanFolder(diskNode_, oldDisk, nobodyReads, &root, tree.RootPath(), 0);
  shown_.ShowBelow({}, {});
}

TScanOutcome TDiskScanner::ScanDisk(const TScanRequest& request) {
  TScanOutcome outcome;
  // Returns before any member is changed; a drive that was not made ready counts as cancelled.
  if (!media::CheckDriveReady(request.drive, true)) {
    outcome.cancelled = true;
    return outcome;
  }
  // Points at the caller's object, which has to stay alive until the pointer is cleared below.
  request_ = &request;
  cancelled_ = false;
  unreadable_ = 0;
  ignored_ = 0;
  cut_ = 0;
  firstCut_.clear();
  files_ = bytes_ = 0;
  failure_.clear();
  ui::Ui().SetStatus("Scanning disk for data...", true);
  progress_.SetTopLine("Initializing catalog update...");
  QByteArray name = request.diskName;
  if (name.isEmpty()) name = RootFolderName(request.rootPath);
  if (name.isEmpty()) name = "Disk " + media::DriveCaption(request.drive).toUtf8();
  // Names are looked up in the live catalog, hence the owner's thread. An updated disk is still
  // there at this point and is passed along with its parent.
  jobs::OnOwner([&] {
    name = request.updateDisk
               ? UniqueDiskName(name, request.updateDisk->parent(), request.updateDisk)
               : UniqueDiskName(name, request.catalog);
  });
  try {
    // Done while no disk record exists yet, so an abort has nothing to undo. It returns with
    // neither flag set, which callers read as a failed scan.
    if (request.changeSerial)
      media::SetMediaSerial(request.drive, QRandomGenerator::global()->generate());
  } catch (const EAbort&) {
    ui::Ui().SetStatus(QString(), false);
    return outcome;
  }

  TDiskRec* disk = NewDiskRec(0);
  media::ReadMediaInfo(request.drive, *disk);
  disk->DescSources = descfiles::DiskSourcesByte(request.options.descriptions.enabled);
  // Where the medium is (an image: which file), so that it can be read or named later.
  media::NoteMediumSeen(*disk, {request.drive.mountPoint, request.drive.image});
  if (request.updateDisk) disk->Description = AsDisk(request.updateDisk->Data)->Description;
  if (!request.rootPath.isEmpty()) {
    disk->Kind |= ifVirtualRoot;
    disk->RootPath = request.rootPath;
  }
  disk_ = disk;
  // Local to this call: before it ends, the disk node has either been taken into the catalog's
  // tree or deleted.
  DBTree apart;
  diskNode_ = AddDetachedDiskNode(apart, name, disk);
  // Widened before multiplying, so large sector and cluster figures do not overflow 32 bits: 512
  // bytes times 8 sectors gives 4096.
  clusterSize_ = int64_t(disk->BytesPerSector) * disk->SectorsPerCluster;
  // The meter's full measure is the space in use: 1000 clusters with 400 free give 600.
  meter_ = TClusterMeter(int64_t(disk->TotalClusters) - disk->FreeClusters);
  rules_ = MediumRulesOf(request.drive, request.options);
  try {
    if (!Cancelled()) {
      if (request.options.keepCurrent) {
        progress_.SetTopLine("Searching for existing descriptions...");
        progress_.SetSecondLine("Reading from disk in catalog:");
        // Precedes the walk, during which `CarryOverDescription` is called for each new file entry
        // and folder.
        hooks_.CollectOldDescriptions(request, progress_);
      }
      hooks_.BeginScan(request, progress_);
      // A medium is walked even when it reports no space in use: many network and FUSE
      // file systems report nothing.
      Walk(request.updateDisk);
    }
    // Reads the flag without polling: a cancel requested after the walk's last check no longer
    // discards a finished disk.
    if (!cancelled_) {
      progress_.SetProgress(100, files_, bytes_);
      // Takes off the root: a medium with 3 folders made 4 counts and is recorded with 3.
      if (disk->FolderCount > 0) --disk->FolderCount;
      ReconcileClusters(*disk, meter_.Counted());
      jobs::OnOwner([&] {
        // The order matters: the new disk joins first, the hooks then see old and new side by
        // side, and the old disk is deleted last. `request.updateDisk` must not be used after this
        // step.
        request.catalog->tree()->TakeIn(request.catalog, apart, diskNode_);
        MarkCatalogModified(request.catalog, true);
        hooks_.WalkComplete(diskNode_, request.updateDisk);
        hooks_.EndScan(true);
        if (request.updateDisk) DeleteItemNode(request.updateDisk);
      });
      // Set only after the owner's step has returned, so an exception on the way leads to the
      // clean-up below.
      outcome.succeeded = true;
      outcome.disk = diskNode_;
      outcome.unreadableFolders = unreadable_;
      outcome.ignoredItems = ignored_;
      outcome.cutFolders = cut_;
      outcome.firstCut = firstCut_;
    }
  } catch (...) {
    outcome.succeeded = false;
  }
  // Reached by a cancelled walk, which throws nothing, and by exceptions alike. With neither
  // `cancelled` nor a failure text set, the caller knows only that the scan failed.
  if (!outcome.succeeded) {
    // The hooks give back what they borrowed from the old image; the lists the records
    // might be in are the owner's.
    jobs::OnOwner([&] {
      hooks_.EndScan(false);
      DeleteItemNode(diskNode_);
    });
    outcome.cancelled = cancelled_;
    outcome.failure = failure_;
  }
  disk_ = nullptr;
  diskNode_ = nullptr;
  request_ = nullptr;
  if (outcome.succeeded && request.options.ejectMedia) {
    progress_.SetTopLine("Finished, ejecting media...");
    media::EjectMedia(request.drive);
  }
  // What the ignore rules left out stays told in the status bar.
  ui::Ui().SetStatus(outcome.succeeded ? IgnoredItemsText(ignored_) : QString(), false);
  // Up to two counts and one closing sentence. With both kinds present the unreadable folders
  // decide the closing; ignored items raise no message, as the status bar tells of them.
  if (outcome.succeeded && (unreadable_ > 0 || cut_ > 0))
    ui::Ui().MessageBox("Disk Scan",
                        (unreadable_ > 0 ? UnreadableMessage(unreadable_) : QString()) +
                            (cut_ > 0 ? CutMessage(cut_, firstCut_) : QString()) +
                            (unreadable_ > 0
                                 ? "The disk holds the entries of those folders that could be read."
                                 : "The disk holds everything above them."),
                        ui::mbOK, ui::MsgIcon::Warning);
  return outcome;
}

}  // namespace scan
