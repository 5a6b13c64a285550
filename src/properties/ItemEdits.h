#pragma once
// Writing an item's description, category and flags back as the properties dialog and
// the description editor do: texts normalised and cut, the described-files mark kept
// right, the disk or catalog marked modified.
#include <QList>
#include <QString>

#include "model/Model.h"

namespace properties {

constexpr int kMaxDescriptionBytes = 4096;

// Stores `text` as the description of the item (`entry` in the chain of `node`, else
// `node`'s own record: folder, disk or catalog) when it differs from the stored one: with
// the lines trimmed and joined by CR LF, none when empty, cut to 4096 bytes. A file's
// holder (folder or disk) gets its described-files mark again. Returns whether anything
// changed.
bool StoreDescription(DBNode* node, TFileEntryRec* entry, const QString& text);

// The category drop-down and flags menu of a file or folder page.
struct TCategoryChoice {
  struct Entry {
    QString text;
    uint8_t number = 0;
  };
  struct Flag {
    int flag = 1;  // 1-3
    QString name;
    bool checked = false;
  };
  QList<Entry> entries;  // "(none)", the catalog's categories[, "(no categories defined)"]
  int selected = 0;
  bool enabled = true;
  QList<Flag> flags;  // the defined flags in order
  // The category byte of the selected entry and the checked flags (an undefined flag
  // ends up cleared).
  uint8_t Compose(int selectedEntry) const;
};

TCategoryChoice CategoryChoiceOf(const TCatalogRec* catalog, uint8_t category);

// Stores the category byte of a folder or file record; marks the disk modified when it
// changed. Returns whether it changed.
bool StoreCategory(TItemHeader* rec, uint8_t category);

}  // namespace properties
