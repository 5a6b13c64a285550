/*
 * Keeps the settings tree in one file and holds no copy of it in memory. Each single-value read
 * parses the whole file again, so two reads in a row may see different states; take one Read when
 * values must belong together. Each write is a small edit passed to Update, which locks, reads,
 * edits, serializes and replaces the file.
 */
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace settings {

namespace {

// How long a writer waits for another one (the desktop program or ondrak-cli) to finish.
constexpr int kLockTimeoutMs = 5000;

// The tree is cleared first, so every result but Ok leaves it empty. The raw bytes are handed out
// on Ok alone.
SettingsStore::ReadState ReadFile(const QString& path, StoreTree& tree, QByteArray* raw) {
  tree = StoreTree();
  QFile file(path);
  if (!file.exists()) return SettingsStore::ReadState::Missing;
  if (!file.open(QIODevice::ReadOnly)) return SettingsStore::ReadState::Unreadable;
  const QByteArray bytes = file.readAll();
  // readAll returns what it got before an error. A part cut off at a line end could parse as a
  // smaller store, and the next update would then write that back.
  if (file.error() != QFileDevice::NoError) return SettingsStore::ReadState::Unreadable;
  std::optional<StoreTree> parsed = StoreTree::Parse(bytes);
  if (!parsed) return SettingsStore::ReadState::Unreadable;
  tree = std::move(*parsed);
  if (raw) *raw = bytes;
  return SettingsStore::ReadState::Ok;
}

}  // namespace

QString SettingsStore::DefaultFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/ondrak/settings.store";
}

SettingsStore::ReadState SettingsStore::Read(StoreTree& tree) const {
  return ReadFile(FilePath(), tree, nullptr);
}

// The edit runs while the lock is held, so it must not write to the same store itself: that inner
// call would wait for this lock. A missing file counts as an empty tree, and the edit starts from
// there.
bool SettingsStore::Update(const std::function<void(StoreTree&)>& edit, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QString path = FilePath();
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return fail(QString("cannot create the folder of %1").arg(path));
  QLockFile lock(path + ".lock");
  if (!lock.tryLock(kLockTimeoutMs)) return fail(QString("cannot lock %1").arg(path));

  StoreTree tree;
  QByteArray before;
  if (ReadFile(path, tree, &before) == ReadState::Unreadable)
    return fail(QString("%1 cannot be read; it was left as it is").arg(path));
  edit(tree);
  const QByteArray after = tree.Serialize();
  // Skips the write when nothing changed. For a missing file `before` is empty while `after` has
  // at least the header, so the first update creates the file even if the edit does nothing.
  if (after == before) return true;

  QSaveFile file(path);
  // QSaveFile writes to a temporary file and puts it in place on commit; after a failed step the
  // old file remains.
  if (!file.open(QIODevice::WriteOnly) || file.write(after) != after.size() || !file.commit())
    return fail(QString("cannot write %1: %2").arg(path, file.errorString()));
  return true;
}

// Drops the read state, so a missing or unreadable file looks like an empty store. Callers that
// must tell these apart need Read.
StoreTree SettingsStore::Snapshot() const {
  StoreTree tree;
  Read(tree);
  return tree;
}

bool SettingsStore::KeyExists(const QString& key) const { return Snapshot().HasKey(key); }

// Returns a copy, because the pointer from Value points into the local tree and dies with it.
std::optional<StoreValue> SettingsStore::ReadValue(const QString& key, const QString& name) const {
  const StoreTree tree = Snapshot();
  if (const StoreValue* v = tree.Value(key, name)) return *v;
  return std::nullopt;
}

std::optional<QByteArray> SettingsStore::ReadBinary(const QString& key, const QString& name) const {
  std::optional<StoreValue> v = ReadValue(key, name);
  if (!v || v->type != ValueType::Binary) return std::nullopt;
  return v->binary;
}

std::optional<QString> SettingsStore::ReadString(const QString& key, const QString& name) const {
  std::optional<StoreValue> v = ReadValue(key, name);
  if (!v || v->type != ValueType::String) return std::nullopt;
  return v->text;
}

std::optional<qint64> SettingsStore::ReadInteger(const QString& key, const QString& name) const {
  std::optional<StoreValue> v = ReadValue(key, name);
  if (!v || v->type != ValueType::Integer) return std::nullopt;
  return v->integer;
}

QStringList SettingsStore::SubKeys(const QString& key) const { return Snapshot().SubKeys(key); }
QStringList SettingsStore::ValueNames(const QString& key) const {
  return Snapshot().ValueNames(key);
}

bool SettingsStore::WriteBinary(const QString& key, const QString& name, const QByteArray& bytes) {
  return Update([&](StoreTree& t) { t.SetValue(key, name, StoreValue::Binary(bytes)); });
}

bool SettingsStore::WriteString(const QString& key, const QString& name, const QString& text) {
  return Update([&](StoreTree& t) { t.SetValue(key, name, StoreValue::String(text)); });
}

bool SettingsStore::WriteInteger(const QString& key, const QString& name, qint64 number) {
  return Update([&](StoreTree& t) { t.SetValue(key, name, StoreValue::Integer(number)); });
}

bool SettingsStore::DeleteValue(const QString& key, const QString& name) {
  return Update([&](StoreTree& t) { t.DeleteValue(key, name); });
}

bool SettingsStore::DeleteKey(const QString& key) {
  return Update([&](StoreTree& t) { t.DeleteKey(key); });
}

}  // namespace settings
