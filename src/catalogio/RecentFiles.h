#pragma once
// The recent-files list: the 4 catalog files opened last, newest first, kept in the
// settings store's "MRUList" key as the string values "File1" to "File4".
#include <QStringList>

namespace settings {
class SettingsStore;
}

namespace catalogio {

class TRecentFiles {
 public:
  static constexpr int kMaxEntries = 4;

  explicit TRecentFiles(settings::SettingsStore& store) : store_(store) {}

  QStringList Entries() const;
  // Puts the file at the top (as an absolute path); an entry naming the same file moves.
  void Add(const QString& file);
  // Drops every entry naming the file; the store is only written when one was listed.
  void Remove(const QString& file);

 private:
  settings::SettingsStore& store_;
};

}  // namespace catalogio
