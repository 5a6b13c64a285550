#pragma once
// The packed catalog records. Catalog, disk and folder records hang on nodes of DBTree;
// file entries form a singly linked chain off their disk or folder. A chain read from the
// catalog file is one memory block; chains built by scanning are single allocations.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>

#include "model/Types.h"
#include "util/Problems.h"
#include "util/ReadAheadStream.h"

class DBNode;
struct TFileEntryRec;

#pragma pack(push, 1)
// Common header of every record. Packed so that a file entry stays small: a loaded entry
// costs 56 bytes plus its name.
struct TItemHeader {
  uint8_t Kind = 0;
  int16_t ListSlot[3] = {-1, -1, -1};
  TFileEntryRec* Next = nullptr;  // disk/folder: first entry; file: next entry
  DBNode* Node = nullptr;         // own node; for a file entry the node holding its chain
};

struct TFileEntryRec : TItemHeader {
  uint8_t Attributes;
  uint8_t Category;
  int16_t IconIndex;
  DosDateTime CreationTime;  // archive member: its CRC
  DosDateTime WriteTime;
  DosDateTime AccessTime;  // archive member: packed size (0 = unknown or 4 GiB and more)
  int64_t Size;
  char* Description;  // NUL-terminated heap string, nullptr when empty
  uint8_t NameLength;
  char Name[255];  // only NameLength bytes are allocated

  QByteArrayView name() const { return QByteArrayView(Name, NameLength); }
  uint32_t Crc() const { return CreationTime; }
  uint32_t PackedSize() const { return AccessTime; }
};
#pragma pack(pop)

// An attribute bit DOS never sets on a file or folder: here it marks a symbolic link,
// catalogued as itself (its own size and times), never followed.
constexpr uint8_t kAttrSymLink = 0x40;

// Bytes a file entry with a name of `nameLength` bytes occupies.
constexpr size_t FileEntryBytes(size_t nameLength) {
  return sizeof(TFileEntryRec) - sizeof(TFileEntryRec::Name) + nameLength;
}
static_assert(FileEntryBytes(0) == 56, "a file entry costs 56 bytes plus its name");

// One allocation holding a whole chain read from the catalog file.
struct TFileBlock {
  size_t Bytes;  // size of the data that follows
  char* data() { return reinterpret_cast<char*>(this + 1); }
  bool holds(const void* p) { return p >= data() && p < data() + Bytes; }
  static TFileBlock* Alloc(size_t bytes);  // nullptr when memory is short
  static void Free(TFileBlock* block);
};

// The flags of folder, disk and catalog records are bytes of the format's records
// (FilesInMemory, Modified, FileOffsetsValid) kept in memory only.
struct TFolderRec : TItemHeader {
  bool FilesInMemory = true;  // the file chain is read (or never was in the file)
  uint8_t Attributes = 0;
  uint8_t Reserved = 0;
  uint8_t Category = 0;
  int32_t SubfoldersOffset = 0;  // >0 in file only, <0 read, 0 none in the file
  int32_t FilesOffset = -1;
  int32_t FilesSize = -1;
  int32_t FileCount = 0;
  int32_t DescBytes = 0;
  DosDateTime CreationTime = 0;
  DosDateTime WriteTime = 0;
  DosDateTime AccessTime = 0;
  ScaledBytes TotalSize = 0;
  char* PathCache = nullptr;
  DBNode* DiskNode = nullptr;
  char* Description = nullptr;
  TFileBlock* FileBlock = nullptr;
};

struct TDiskRec : TItemHeader {
  bool FilesInMemory = true;  // the root's file chain is read (or never was in the file)
  bool Modified = true;       // differs from the disk stored in the file
  uint8_t MediaKind = 255;
  uint8_t ScanFlags = 0;
  uint8_t Reserved = 0;  // the byte after SerialNumber
  // The description files the disk was last scanned with, so that its next update reads
  // them again (kept in the second spare byte after ScanFlags, 0 in older catalogs).
  uint8_t DescSources = 0;
  // Stored with 64-bit file sizes and a 32-bit folder count (files of 4 GiB and more, or
  // more than 65535 folders). Once wide, a disk stays wide.
  bool Wide = false;
  int64_t FileOffset = -1;
  int32_t BlockSize = -1;
  int32_t FoldersOffset = -1;
  int32_t RootFilesOffset = -1;
  int32_t RootFilesSize = -1;
  int32_t RootFileCount = 0;
  int32_t RootDescBytes = 0;
  int32_t BytesPerSector = 0;
  int32_t SectorsPerCluster = 0;
  int32_t MaxNameLength = 0;
  int32_t FileCount = 0;
  int32_t ArchivedFileCount = 0;
  uint32_t FolderCount = 0;
  int32_t TotalClusters = 0;
  int32_t FreeClusters = 0;
  double CatalogedOn = 0;
  uint32_t SerialNumber = 0;
  int32_t OtherClusters = 0;
  QByteArray VolumeLabel;  // at most 33 bytes
  QByteArray FileSystem;   // at most 8 bytes
  QByteArray RootPath;     // virtual root: "\PATH\" on the volume
  QByteArray Description;
  TFileBlock* FileBlock = nullptr;
};

struct TCategory {
  QByteArray Name;
  uint8_t Number = 0;
};

struct TCatalogRec : TItemHeader {
  bool Modified = false;
  // The disks' offsets point into the open catalog file (not after an import, whose
  // records come from elsewhere).
  bool FileOffsetsValid = true;
  QByteArray Version = "1.01";  // the four characters of the file's signature
  QByteArray Description;
  std::unique_ptr<TReadAheadStream> Stream;  // the open catalog file, none until saved
  QList<TCategory> Categories;
  QByteArray FlagNames[3];
  QString FileName;  // full path of the catalog file, empty until first saved
  // The file at FileName as it was read or last saved; none (all zero) for a new catalog
  // and while the catalog lives in a kept temporary file.
  TFileIdentity FileIdentity;
  // Parts of the file found damaged as they were read, since they were last taken
  // (TakeReadProblems): the entries before the damage were kept.
  util::TProblems ReadProblems;
};

// Heap strings of folder and file records: empty text is nullptr, never "".
char* NewPText(QByteArrayView text);
void FreePText(char* text);
inline QByteArrayView PText(const char* text) {
  return text ? QByteArrayView(text, qstrlen(text)) : QByteArrayView();
}
void SetFolderDescription(TFolderRec* folder, QByteArrayView text);
void SetEntryDescription(TFileEntryRec* entry, QByteArrayView text);

// The block of a disk or folder record (nullptr for other records or none).
TFileBlock* HolderFileBlock(TItemHeader* holder);

// Record casts by kind; nullptr when the record is of another kind. Inline: every list
// and report asks them several times per item.
inline TCatalogRec* AsCatalog(TItemHeader* rec) {
  return rec && ItemKind(rec->Kind) == ikCatalog ? static_cast<TCatalogRec*>(rec) : nullptr;
}
inline TDiskRec* AsDisk(TItemHeader* rec) {
  return rec && ItemKind(rec->Kind) == ikDisk ? static_cast<TDiskRec*>(rec) : nullptr;
}
inline TFolderRec* AsFolder(TItemHeader* rec) {
  return rec && ItemKind(rec->Kind) == ikFolder ? static_cast<TFolderRec*>(rec) : nullptr;
}
inline TFileEntryRec* AsFile(TItemHeader* rec) {
  return rec && ItemKind(rec->Kind) == ikFile ? static_cast<TFileEntryRec*>(rec) : nullptr;
}
