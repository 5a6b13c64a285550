#pragma once
// The texts of the properties dialog's pages (file, folder or archive, disk with its
// advanced figures, catalog) for one item. The dialog lays them out; ondrak-cli prints
// them. Reading a page may load folder levels and chains from the catalog file.
#include <QList>
#include <QString>

#include "model/Model.h"

namespace properties {

// What the dialog is opened for: a catalog, disk or folder node, or a file entry with the
// node holding it; or, with no node, a medium in a drive (the add-disk dialog).
struct TSubject {
  TSubject() = default;
  TSubject(DBNode* n, TFileEntryRec* e = nullptr) : node(n), entry(e) {}
  DBNode* node = nullptr;
  TFileEntryRec* entry = nullptr;
  const TDiskRec* medium = nullptr;  // no node: the image of the medium
  QString drive;                     // no node: the drive holding it
  DBNode* targetCatalog = nullptr;   // no node: the catalog the medium is to go to
};

struct TField {
  QString key;      // as ondrak-cli --json names it
  QString control;  // the label that shows the text
  QString caption;
  QString text;
};

enum class TPageKind { File, Folder, Disk, Advanced, Catalog };

struct TPage {
  TPage(TPageKind k, const QString& t) : kind(k), tab(t) {}
  TPageKind kind;
  QString tab;
  QString name;  // the item's name at the top of the page
  QString descriptionCaption;
  QString description;
  bool hasAttributes = false;
  uint8_t attributes = 0;
  QList<TField> fields;
  const TField* Field(const QString& key) const;
  QString Text(const QString& key) const;
};

// The pages shown for the subject, in tab order: file, folder, disk or catalog.
QList<TPage> Pages(const TSubject& subject);
TPage FilePage(DBNode* holder, TFileEntryRec* entry);
TPage FolderPage(DBNode* folder);
TPage DiskPage(const TSubject& subject);
TPage AdvancedPage(const TSubject& subject);
TPage CatalogPage(DBNode* catalog);

// The disk record the subject's disk page shows (the medium when there is no node).
const TDiskRec* SubjectDisk(const TSubject& subject);
DBNode* SubjectDiskNode(const TSubject& subject);

// "File Type:": the system's name of the extension's type, else "EXT file", else
// "unknown file type"; "Compressed " first for an archive member.
QString FileTypeText(const QString& fileName, bool member);
// A packed local date-time as "short date, time"; "(unknown)" when it is no date.
QString DateTimeText(DosDateTime t);
QString DateOnlyText(DosDateTime t);
// "123 kB  (125,952 Bytes)".
QString SizeWithBytes(int64_t bytes);
// An archive member's "Compressed Size:": the packed size and the saving in percent.
QString CompressedSizeText(uint32_t packed, int64_t size);
// A percentage rounded to the nearest integer, halves to the even one.
int RoundedPercent(long double part, long double whole);

}  // namespace properties
