#pragma once
// The per-user settings store: what the registry key of the program is on Windows, a file
// here ($XDG_CONFIG_HOME/ondrak/settings.store, see StoreTree.h for its format).
//
// Reading takes the file as it is now (it is always replaced whole, so a reader never sees
// half a write). Every write is one locked read-modify-write: the file is read afresh under
// a lock, changed and replaced atomically, so the desktop program and ondrak-cli never lose
// each other's values. A file that cannot be read back is never written over.
#include <QString>
#include <functional>
#include <optional>

#include "settings/StoreTree.h"

namespace settings {

class SettingsStore {
 public:
  // The user's store; the folder is looked up at each access, so tests can point
  // XDG_CONFIG_HOME elsewhere at any time.
  SettingsStore() = default;
  explicit SettingsStore(QString filePath) : filePath_(std::move(filePath)) {}

  static QString DefaultFilePath();
  QString FilePath() const { return filePath_.isEmpty() ? DefaultFilePath() : filePath_; }

  enum class ReadState { Missing, Ok, Unreadable };
  // The store as it is on disk; Missing and Unreadable leave `tree` empty.
  ReadState Read(StoreTree& tree) const;

  // Changes the store in one step. False when the lock cannot be taken, the file cannot be
  // read back or cannot be replaced; the file is unchanged then and `error` says why.
  bool Update(const std::function<void(StoreTree&)>& edit, QString* error = nullptr);

  // Single values. Reads give nothing when the value is absent or of another type.
  bool KeyExists(const QString& key) const;
  std::optional<StoreValue> ReadValue(const QString& key, const QString& name) const;
  std::optional<QByteArray> ReadBinary(const QString& key, const QString& name) const;
  std::optional<QString> ReadString(const QString& key, const QString& name) const;
  std::optional<qint64> ReadInteger(const QString& key, const QString& name) const;
  QStringList SubKeys(const QString& key) const;
  QStringList ValueNames(const QString& key) const;

  bool WriteBinary(const QString& key, const QString& name, const QByteArray& bytes);
  bool WriteString(const QString& key, const QString& name, const QString& text);
  bool WriteInteger(const QString& key, const QString& name, qint64 number);
  bool DeleteValue(const QString& key, const QString& name);
  bool DeleteKey(const QString& key);  // with its sub-keys; "" deletes the program key

 private:
  StoreTree Snapshot() const;
  QString filePath_;
};

}  // namespace settings
