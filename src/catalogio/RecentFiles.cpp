/*
 * Keeps the list as numbered string values and rewrites the whole set on each change. Add and
 * Remove read, edit and write inside the store's Update call, and compare entries by the file they
 * lead to.
 */
#include "catalogio/RecentFiles.h"

#include <QDir>
#include <QFileInfo>

#include "catalogio/FileSteps.h"
#include "settings/SettingsStore.h"

namespace catalogio {

namespace {

const QString kKey = "MRUList";

QString ValueName(int i) { return "File" + QString::number(i + 1); }

QStringList EntriesOf(const settings::StoreTree& tree) {
  QStringList entries;
  // Missing, empty and non-string values are skipped, so File1 and File3 alone give a list of two.
  for (int i = 0; i < TRecentFiles::kMaxEntries; ++i) {
    const settings::StoreValue* v = tree.Value(kKey, ValueName(i));
    if (v && v->type == settings::ValueType::String && !v->text.isEmpty()) entries << v->text;
  }
  return entries;
}

void Store(settings::StoreTree& tree, const QStringList& entries) {
  // Slots past the end are deleted, or a shortened list would show old entries again.
  for (int i = 0; i < TRecentFiles::kMaxEntries; ++i) {
    if (i < entries.size())
      tree.SetValue(kKey, ValueName(i), settings::StoreValue::String(entries[i]));
    else
      tree.DeleteValue(kKey, ValueName(i));
  }
}

QStringList Without(QStringList entries, const QString& file) {
  entries.removeIf([&](const QString& e) { return SameCatalogFile(e, file); });
  return entries;
}

}  // namespace

QStringList TRecentFiles::Entries() const {
  settings::StoreTree tree;
  store_.Read(tree);
  return EntriesOf(tree);
}

// The list is non-essential: a store that cannot be written keeps its old list.
void TRecentFiles::Add(const QString& file) {
  const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
  store_.Update([&](settings::StoreTree& tree) {
    QStringList entries = Without(EntriesOf(tree), path);
    entries.prepend(path);
    // From A B C D, adding E gives E A B C, and adding C gives C A B D.
    Store(tree, entries.mid(0, kMaxEntries));
  });
}

void TRecentFiles::Remove(const QString& file) {
  const QStringList entries = Entries();
  if (Without(entries, file).size() == entries.size()) return;
  // Starts again from the tree that Update hands over, not from the entries read above.
  store_.Update([&](settings::StoreTree& tree) { Store(tree, Without(EntriesOf(tree), file)); });
}

}  // namespace catalogio
