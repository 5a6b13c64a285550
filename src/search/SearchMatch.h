#pragma once
// Whether one item matches the criteria: every condition as a pure function of the
// item's values, and their combination (all or any).
#include <QByteArrayView>

#include "search/SearchCriteria.h"

struct TFileEntryRec;
struct TFolderRec;
struct TDiskRec;
namespace catalogformat {
struct TRawEntry;
}

namespace search {

// What the conditions look at. Folders and disks take their kind byte and name from the
// walk's snapshot, not from a record the main thread may be writing.
struct TItemValues {
  uint8_t kind = 0;
  QByteArrayView name;
  uint8_t attributes = 0;
  int64_t size = 0;                 // bytes
  DosDateTime stamps[3] = {0, 0, 0};  // created, modified, accessed
  QByteArrayView description;
  uint8_t category = 0;
  const TCatalogRec* catalog = nullptr;
};

TItemValues FileValues(const TFileEntryRec* e, const TCatalogRec* catalog);
// An entry as the catalog file holds it; `kind` is the kind its record would have.
TItemValues FileValues(const catalogformat::TRawEntry& e, uint8_t kind, const TCatalogRec* catalog);
TItemValues FolderValues(const TFolderRec* f, uint8_t kind, QByteArrayView name,
                         const TCatalogRec* catalog);
TItemValues DiskValues(const TDiskRec* d, uint8_t kind, QByteArrayView name, int64_t bytes,
                       const TCatalogRec* catalog);

// --- single conditions
// Glob match as file managers do it ("*.TXT" matches "A.B.TXT"); a name without a full
// stop also matches as if it ended in one ("*.*" and "*." match "README").
bool MaskMatches(QByteArrayView upperMask, QByteArrayView upperName);
// The name as the pattern compares it: UTF-8 (other bytes read as Windows-1252), upper-
// cased unless `caseSensitive`. `buffer` keeps the bytes when they had to be changed.
QByteArrayView ComparableName(QByteArrayView name, bool caseSensitive, QByteArray& buffer);
bool NameMatches(const TSearchCriteria& c, QByteArrayView name);
// Whether an upper-cased pattern occurs in an ASCII `name` ignoring the case of letters;
// names with other bytes are left to the full Unicode upper-casing (NotAscii).
enum class TFoldedFind { Found, NotFound, NotAscii };
TFoldedFind FoldedContains(QByteArrayView name, QByteArrayView upperPattern);
bool DescriptionMatches(const TSearchCriteria& c, QByteArrayView description);
bool CategoryMatches(const TCategoryFilter& f, const TCatalogRec* catalog, uint8_t category);
bool SizeMatches(const TSearchCriteria& c, int64_t size);
bool DateMatches(const TSearchCriteria& c, DosDateTime stamp);
bool TimeMatches(const TSearchCriteria& c, DosDateTime stamp);

// Whether the name is the one condition, so that a file's name alone decides.
bool NameIsOnlyCondition(const TSearchCriteria& c);
// Every active condition combined; false when no condition applies to the item.
bool ItemMatches(const TSearchCriteria& c, const TItemValues& v);

// --- what the walk looks at in a folder of kind `kind`
// The folder itself (an archive counts among the files).
inline bool FolderIsCandidate(const TSearchCriteria& c, uint8_t kind) {
  return (kind & ifArchive) ? c.ForFiles : c.ForFolders;
}
// Its files: `skipsUndescribed` for a description-only search over a catalog whose file
// marks the chains holding descriptions.
inline bool ExaminesFiles(const TSearchCriteria& c, uint8_t kind, bool skipsUndescribed) {
  return c.ForFiles && !(skipsUndescribed && !(kind & ifDescribedFiles));
}
// An archive whose members the criteria leave out.
inline bool MembersLeftOut(const TSearchCriteria& c, uint8_t kind) {
  return (kind & ifArchive) && !c.InsideArchives;
}

}  // namespace search
