#pragma once
// Writing a catalog file. Unchanged disks, and the unloaded file sections of changed
// disks, are copied byte for byte from the old file; everything else is written anew.
// The records keep their old offsets until the new file has replaced the old one: the
// writer returns what they become, and CommitSave applies it.
#include <functional>
#include <vector>

#include "model/Model.h"
#include "util/WriteStream.h"

struct TSaveShadow {
  struct DiskState {
    TDiskRec* Disk;
    int64_t FileOffset;
    int32_t BlockSize, FoldersOffset, RootFilesOffset, RootFilesSize, RootFileCount, RootDescBytes;
    bool WrittenInFull;
    bool Wide;
  };
  struct FolderState {
    TFolderRec* Folder;
    int32_t FilesOffset, FilesSize, FileCount, DescBytes;
  };
  TCatalogRec* Catalog = nullptr;
  QByteArray Version;
  std::vector<DiskState> Disks;
  std::vector<FolderState> Folders;
};

// Writes the catalog at `catalogNode` to `out` (a new file), reading what is not in
// memory through the catalog's open Stream. `progress` receives amounts of the save's
// total (bytes x 10000, as the folder totals). Raises stream errors; the model is then
// as it was, apart from folder levels and chains that were read on the way.
TSaveShadow WriteCatalog(DBNode* catalogNode, TWriteStream& out,
                         const std::function<void(double)>& progress = {});

// After the new file replaced the old one: the records take their new offsets, disks
// written in full are no longer modified, and the catalog's file is current.
void CommitSave(const TSaveShadow& shadow);
