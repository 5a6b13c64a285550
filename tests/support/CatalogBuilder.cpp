/*
 * Fills a DBTree with a catalog of disks, folders, archives and files, and writes two catalog
 * files with damaged bytes. Adding a folder, archive or file also updates the counters of its
 * disk, and sizes go into the totals of the folders around it. The two damage functions save a
 * sound catalog, read it back to learn where a files section lies, then overwrite bytes in place.
 */
#include "support/CatalogBuilder.h"

#include <QFile>

#include "catalogfile/CatalogFormat.h"
#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "support/TreeNodes.h"

namespace testsupport {

CatalogBuilder::CatalogBuilder(DBTree& tree, const QByteArray& name) : tree_(tree) {
  cat_ = AddCatalogNode(tree_, name, NewCatalogRec());
}

DBNode* CatalogBuilder::disk(const QByteArray& name, uint8_t mediaKind) {
  TDiskRec* d = NewDiskRec(mediaKind);
  d->BytesPerSector = 512;
  d->SectorsPerCluster = 8;
  d->TotalClusters = 1000000;
  d->FreeClusters = 250000;
  d->MaxNameLength = 255;
  d->SerialNumber = 0x1234ABCD;
  d->VolumeLabel = "LABEL";
  d->FileSystem = "EXT4";
  d->CatalogedOn = 46000.5;
  return AddDiskNode(cat_, name, d);
}

DBNode* CatalogBuilder::folder(DBNode* parent, const QByteArray& name, QByteArray description) {
  // The parent may be a disk or a folder; a folder already carries its disk node, so no climb is
  // needed.
  DBNode* diskNode = AsDisk(parent->Data) ? parent : AsFolder(parent->Data)->DiskNode;
  TFolderRec* f = NewFolderRec(diskNode);
  f->Attributes = 16;
  f->WriteTime = 0x5A210000;
  SetFolderDescription(f, description);
  ++AsDisk(diskNode->Data)->FolderCount;
  return AddFolderNode(parent, name, f);
}

DBNode* CatalogBuilder::archive(DBNode* parent, const QByteArray& name, int64_t archiveSize) {
  // Going through folder() counts the archive in FolderCount, besides FileCount below.
  DBNode* n = folder(parent, name);
  TFolderRec* f = AsFolder(n->Data);
  f->Kind |= ifArchive;
  f->Attributes = 32;
  n->ImageIndex = iiArchiveClosed;
  n->SelectedIndex = iiArchiveOpen;
  // Starts at the archive itself and stops at the first node that is not a folder: a size of 3
  // adds 30000 at each step.
  for (DBNode* p = n; AsFolder(p->Data); p = p->parent())
    AsFolder(p->Data)->TotalSize += archiveSize * 10000;
  TDiskRec* d = AsDisk(f->DiskNode->Data);
  ++d->FileCount;
  return n;
}

TFileEntryRec* CatalogBuilder::file(DBNode* holder, const QByteArray& name, int64_t size,
                                    const QByteArray& description) {
  TFileEntryRec* e = NewFileEntry(name);
  e->Size = size;
  e->Attributes = 32;
  e->WriteTime = 0x5A21634F;
  SetEntryDescription(e, description);
  AppendFileEntry(holder, e);
  if (!description.isEmpty()) holder->Data->Kind |= ifDescribedFiles;
  TFolderRec* f = AsFolder(holder->Data);
  // Archive members return early because archive() already added the archive's size to the folders
  // above; adding theirs would count the bytes twice. A disk as holder gives a null f.
  if (f && (f->Kind & ifArchive)) {
    e->CreationTime = 0xCAFEBABE;                     // CRC
    e->AccessTime = static_cast<uint32_t>(size / 2);  // packed size
    ++AsDisk(f->DiskNode->Data)->ArchivedFileCount;
    return e;
  }
  for (DBNode* p = holder; AsFolder(p->Data); p = p->parent())
    AsFolder(p->Data)->TotalSize += size * 10000;
  ++ItemDisk(holder->Data)->FileCount;
  return e;
}

void WriteDamagedSection(const QString& file) {
  {
    DBTree tree;
    CatalogBuilder b(tree, "Shelf");
    DBNode* docs = b.folder(b.disk("Beta"), "docs");
    // Zero padding keeps each name at 12 bytes, which the offset sum below relies on.
    for (int i = 0; i < 10; ++i)
      b.file(docs, QString("report%1.txt").arg(i, 2, 10, QChar('0')).toUtf8(), i);
    TWriteStream out(file);
    WriteCatalog(b.catalog(), out);
  }
  int64_t tenthDesc = 0;
  {
    DBTree tree;
    // The sum skips nine whole entries, 9 * 33 = 297 bytes, then the tenth's length byte, name and
    // fixed group, ending at its two-byte description length.
    DBNode* disk = ReadCatalogFile(tree, file)->child(0);
    // Entries "reportNN.txt" without description: 1 + 12 + 18 + 2 bytes each.
    tenthDesc = AsDisk(disk->Data)->FileOffset + AsFolder(disk->child(0)->Data)->FilesOffset +
                9 * 33 + 1 + 12 + catalogformat::kEntryGroupNarrow;
  }
  QFile f(file);
  if (f.open(QIODevice::ReadWrite) && f.seek(tenthDesc)) f.write("\xFF\xFF", 2);
}

void WriteDamagedDeepSection(const QString& file) {
  {
    DBTree tree;
    CatalogBuilder b(tree, "Deep");
    DBNode* outer = b.folder(b.disk("Disk"), "outer");
    DBNode* sound = b.folder(outer, "sound");
    for (int i = 0; i < 5; ++i) b.file(sound, "entry_" + QByteArray::number(i), i, "described");
    DBNode* inner = b.folder(b.folder(outer, "mid"), "inner");
    for (int i = 0; i < 200; ++i) b.file(inner, "entry_" + QByteArray::number(i), i, "described");
    TWriteStream out(file);
    WriteCatalog(b.catalog(), out);
  }
  int64_t from = 0, size = 0;
  {
    DBTree tree;
    DBNode* disk = ReadCatalogFile(tree, file)->child(0);
    DBNode* inner = ChildNamed(ChildNamed(ChildNamed(disk, "outer"), "mid"), "inner");
    from = AsDisk(disk->Data)->FileOffset + AsFolder(inner->Data)->FilesOffset;
    size = AsFolder(inner->Data)->FilesSize;
  }
  QFile f(file);
  // For a section of 6000 bytes this overwrites bytes 2000 to 2999 and leaves the file's length
  // unchanged.
  if (f.open(QIODevice::ReadWrite) && f.seek(from + size / 3)) f.write(QByteArray(int(size / 6), '\xFF'));
}

}  // namespace testsupport
