#pragma once
// What the "Categories Setup" dialog edits: the categories (at most 31, sorted by name)
// and the three flag names of every open catalog, with what OK must take off the items
// and what Cancel must restore. The dialog shows this state; ondrak-cli edits through it.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <vector>

#include "categories/CategoryBits.h"
#include "model/Model.h"

namespace categories {

struct TCategoryEntry {
  QByteArray name;
  uint8_t number = 0;
  bool isNew = false;  // added while the dialog is open
};

class TCategorySetup {
 public:
  // The editing state of every catalog of `tree`; the catalog of `preselect` is the
  // current one (the first catalog when there is none).
  TCategorySetup(DBTree& tree, DBNode* preselect);

  const std::vector<DBNode*>& Catalogs() const { return catalogs_; }
  int Current() const { return current_; }
  DBNode* CurrentCatalog() const;
  // Writes the current catalog's edits back into its record and makes `index` current.
  void SelectCatalog(int index);

  // --- categories of the current catalog (sorted without regard to case)
  const QList<TCategoryEntry>& Entries() const;
  bool Full() const { return Entries().size() >= kMaxCategories; }
  // Adds a category with the lowest number no entry uses; its index, or -1 when full.
  int Add(const QByteArray& name);
  // Gives the entry a new name (kept when equal); returns its index in the sorted list.
  int Rename(int index, const QByteArray& name);
  // Deletes the entry; an entry that existed before asks first (unless `ask` is false).
  // False when the user said No.
  bool Delete(int index, bool ask = true);
  // The entry with that category number, or -1.
  int IndexOfNumber(uint8_t number) const;
  // "Copy from": the names of another catalog that the list lacks, as far as room allows.
  void CopyFrom(int catalogIndex);

  // --- flags of the current catalog (flag 0-2 stands for flags 1-3)
  QByteArray FlagText(int flag) const;
  void SetFlagText(int flag, const QByteArray& text);
  // The flag was defined when the dialog opened: only then has "Remove All" a meaning.
  bool FlagExisted(int flag) const;
  bool RemoveAll(int flag) const;
  // The flag's edit lost the focus: an existing flag left without a name asks whether
  // its references go (Yes: "Remove All" on; No: the name comes back).
  void FlagEditLeft(int flag);
  // "Remove All" clicked: asks for an existing flag (unless `ask` is false); a flag that
  // did not exist cannot keep the mark, an existing one without a name cannot lose it.
  // Returns the box's state afterwards.
  bool SetRemoveAll(int flag, bool on, bool ask = true);

  // Something was changed since the dialog opened.
  bool Changed() const;
  // OK: the edits go into the catalogs, then the references of deleted categories and
  // removed flags are taken off their items (wait window and status text meanwhile).
  // Raises the stream errors of reading a catalog file.
  void Accept();
  // Cancel: asks before discarding changes (false: the dialog stays); every catalog gets
  // back its definitions and modified state.
  bool Cancel();

 private:
  struct TCatalogEdit {
    DBNode* node = nullptr;
    QList<TCategory> savedCategories;
    QByteArray savedFlags[kFlagCount];
    bool savedModified = false;
    QList<TCategoryEntry> entries;
    QByteArray flagText[kFlagCount];
    bool removeAll[kFlagCount] = {};
    QSet<uint8_t> deleted;  // numbers of categories that existed at the start
    bool dirty = false;
  };
  TCatalogEdit& Edit() { return edits_[current_]; }
  const TCatalogEdit& Edit() const { return edits_[current_]; }
  int Insert(TCatalogEdit& edit, TCategoryEntry entry);
  void WriteBack(TCatalogEdit& edit);

  std::vector<DBNode*> catalogs_;
  std::vector<TCatalogEdit> edits_;
  int current_ = -1;
};

}  // namespace categories
