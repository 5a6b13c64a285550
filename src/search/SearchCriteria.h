#pragma once
// The criteria of one search, frozen before the walk starts, and the preparation of each
// field from what the user typed (masks, patterns, sizes, date and time bounds).
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <cstdint>

#include "model/Types.h"

struct TCatalogRec;

namespace search {

enum TNameMode : int { nmPart = 0, nmMask = 1, nmExact = 2, nmExtension = 3, nmFileType = 4 };
enum TDescMode : int { dmAny = 1, dmText = 2, dmNone = 3 };
enum TSizeMode : int { smNone = 0, smEqual = 1, smSmaller = 2, smLarger = 3, smBetween = 4, smNotBetween = 5 };
enum TDateField : int { dfNone = 0, dfCreated = 1, dfModified = 2, dfAccessed = 3 };
enum TRangeMode : int { rmOn = 0, rmBefore = 1, rmAfter = 2, rmBetween = 3, rmNotBetween = 4 };
enum TSizeUnit : int { suBytes = 0, suKB = 1, suMB = 2, suGB = 3, suTB = 4 };
// An attribute tri-state: must be clear, must be set, ignored.
enum TTriState : int8_t { tsClear = 0, tsSet = 1, tsIgnored = 2 };

// Which categories and flags are ticked, per catalog, by category number and flag bit.
struct TCatalogMarks {
  uint32_t categories = 0;  // bit n: category number n is ticked
  uint8_t flags = 0;        // bits 5-7 of the category byte whose flag name is ticked
};
struct TCategoryFilter {
  bool noneTicked = false;  // "(Items without category)"
  QHash<const TCatalogRec*, TCatalogMarks> marks;
};

struct TSearchCriteria {
  bool ByName = false;
  int NameMode = nmPart;
  QByteArray NamePattern;  // UTF-8, upper-cased unless NameCaseSensitive
  bool NameCaseSensitive = false;
  TTriState AttrArchive = tsIgnored, AttrHidden = tsIgnored, AttrSystem = tsIgnored,
            AttrReadOnly = tsIgnored;
  bool AttrActive = false;

  bool ByDescription = false;
  int DescMode = dmText;
  QByteArray DescPattern;
  bool DescCaseSensitive = false;

  bool ByCategory = false;
  TCategoryFilter Categories;

  bool BySize = false;
  int SizeMode = smNone;
  int64_t SizeLow = 0, SizeHigh = 0;  // bytes, tolerance included

  // Packed stamps, both inclusive: a whole day at each end (tolerance included).
  int DateField = dfNone;
  int DateMode = rmOn;
  DosDateTime DateLow = 0, DateHigh = 0;
  // Seconds of the day, both inclusive (tolerance included; may leave 0..86399).
  int TimeField = dfNone;
  int TimeMode = rmOn;
  int TimeLow = 0, TimeHigh = 0;

  bool MatchAny = false;
  int MaxFound = 0;  // 0 = no limit
  bool ForFiles = true, ForFolders = true, ForDisks = true;
  bool InsideArchives = true;

  bool HasOther = false;
  bool HasDescText = false;
  bool DescriptionOnly = false;
  // Sets HasOther, HasDescText, DescriptionOnly and AttrActive from the fields.
  void DeriveFlags();
  bool Active() const { return HasOther || HasDescText; }
};

// --- preparing fields
// Drops commas and slashes, and what follows an asterisk when it is another asterisk or a
// question mark ("**?*" becomes "*"). Empty when nothing valid is left.
QString NormalizeMask(const QString& mask);
// Whether a name text holds a wildcard (the text is then searched as a mask).
bool HasWildcards(const QString& text);
// "txt,doc" as ".TXT\x01.DOC\x01" (the pattern of the extension and file type modes).
QByteArray ExtensionPattern(const QString& list);
// The name pattern of a mode from the edit text (modes 0-3) or the file type's pattern.
QByteArray NamePattern(int mode, const QString& text, bool caseSensitive);
// "*.txt, .Doc" as "txt,Doc": each piece cut to what follows its last full stop.
QString TidyExtensionList(const QString& list);
// The description text upper-cased unless case-sensitive, without CR, LF, blanks,
// commas and full stops; also applied to the descriptions searched.
QByteArray DescriptionPattern(const QString& text, bool caseSensitive);

// A size field: the value as typed and its unit. A fraction steps the unit down
// (1.5 MB is 1536 KB); the result is what the field shows afterwards.
struct TSizeValue {
  QString text = "0";
  int unit = suBytes;
};
// Steps fractions down and truncates: the text and unit the field shows after editing.
// `ok` is false when the text is no number.
TSizeValue NormalizeSizeValue(const TSizeValue& value, bool* ok = nullptr);
// Bytes of a normalised value; sizes beyond 64 bits saturate.
int64_t SizeBytes(const TSizeValue& value);

// Size bounds of a relation with an optional tolerance (bytes).
void SetSizeBounds(TSearchCriteria& c, int mode, int64_t v1, int64_t v2, int64_t tolerance);
// Date bounds: whole days, the tolerance in days added by the calendar.
void SetDateBounds(TSearchCriteria& c, int field, int mode, QDate d1, QDate d2, int toleranceDays);
// Time bounds in seconds of the day, the tolerance in minutes.
void SetTimeBounds(TSearchCriteria& c, int field, int mode, QTime t1, QTime t2,
                   int toleranceMinutes);

}  // namespace search
