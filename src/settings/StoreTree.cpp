/*
 * Holds the settings as a flat map from case-folded key path to key, where the empty path is the
 * program key and each key carries its path as first spelled and its values in order. The text
 * form is a header, then a bracketed path line per key followed by its name=type:data lines.
 * Parsing is strict and refuses the whole text on any flaw, so a caller never gets part of a store
 * that it could write back with the rest lost.
 */
#include "settings/StoreTree.h"

#include <QList>
#include <cctype>

namespace settings {

namespace {

constexpr char kHeader[] = "ondrak-store 1";

// Empty parts are dropped, so "\A\\B\" and "A\B" name the same key.
QStringList PathParts(const QString& key) { return key.split('\\', Qt::SkipEmptyParts); }
QString Normalized(const QString& key) { return PathParts(key).join('\\'); }
QString Folded(const QString& key) { return Normalized(key).toCaseFolded(); }
bool SameName(const QString& a, const QString& b) { return a.toCaseFolded() == b.toCaseFolded(); }

// Characters left readable in the file; everything else outside A-Z, a-z, 0-9 and "-._~"
// is percent-encoded (notably "%", "=", "[", "]" and every control character).
const QByteArray kKeep = " !\"#$&'()*+,/:;<>?@\\^`{|}";

// Encoding "=", "[" and line breaks is what lets Parse split lines, take the first "=" as the
// separator and tell key lines from value lines.
QByteArray Escape(const QString& s) { return s.toUtf8().toPercentEncoding(kKeep); }

std::optional<QString> Unescape(const QByteArray& bytes) {
  // Each percent sign must have two hex digits after it, so "%4" or "%zz" is refused before the
  // decoder can make something else of it.
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '%') continue;
    if (i + 2 >= bytes.size() || !isxdigit(uchar(bytes[i + 1])) || !isxdigit(uchar(bytes[i + 2])))
      return std::nullopt;
  }
  return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// Checked beforehand because QByteArray::fromHex skips invalid characters instead of failing.
std::optional<QByteArray> FromHex(const QByteArray& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  for (char c : hex)
    if (!isxdigit(uchar(c))) return std::nullopt;
  return QByteArray::fromHex(hex);
}

QByteArray EncodeValue(const StoreValue& v) {
  switch (v.type) {
    case ValueType::Binary:
      return "b:" + v.binary.toHex();
    case ValueType::String:
      return "s:" + Escape(v.text);
    case ValueType::Integer:
      return "i:" + QByteArray::number(v.integer);
  }
  return {};
}

std::optional<StoreValue> DecodeValue(const QByteArray& data) {
  // Two characters are enough: "s:" is an empty string and "b:" an empty binary value.
  if (data.size() < 2 || data[1] != ':') return std::nullopt;
  const QByteArray body = data.mid(2);
  switch (data[0]) {
    case 'b':
      if (auto bytes = FromHex(body)) return StoreValue::Binary(*bytes);
      return std::nullopt;
    case 's':
      if (auto text = Unescape(body)) return StoreValue::String(*text);
      return std::nullopt;
    case 'i': {
      bool ok = false;
      const qint64 n = body.toLongLong(&ok);
      // The number must print back exactly as it was read, so "007" and "+7" are refused and each
      // integer has one text form.
      if (ok && QByteArray::number(n) == body) return StoreValue::Integer(n);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

StoreTree::Key* StoreTree::FindKey(const QString& key) {
  auto it = keys_.find(Folded(key));
  return it == keys_.end() ? nullptr : &it->second;
}

const StoreTree::Key* StoreTree::FindKey(const QString& key) const {
  auto it = keys_.find(Folded(key));
  return it == keys_.end() ? nullptr : &it->second;
}

bool StoreTree::HasKey(const QString& key) const { return FindKey(key) != nullptr; }

// Adds every missing ancestor too: "A\B" makes the program key, "A" and "A\B". Keys already there
// keep their spelling and values, as try_emplace leaves them alone.
void StoreTree::CreateKey(const QString& key) {
  QString path;
  keys_.try_emplace(QString(), Key{});
  for (const QString& part : PathParts(key)) {
    path = path.isEmpty() ? part : path + '\\' + part;
    keys_.try_emplace(path.toCaseFolded(), Key{path, {}});
  }
}

// An empty path removes everything, the program key included, so HasKey("") is false afterwards.
void StoreTree::DeleteKey(const QString& key) {
  const QString folded = Folded(key);
  if (folded.isEmpty()) {
    keys_.clear();
    return;
  }
  // The trailing backslash limits the match to real sub-keys: deleting "Foo" takes "Foo\Bar" but
  // not "Foobar".
  const QString prefix = folded + '\\';
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (it->first == folded || it->first.startsWith(prefix))
      it = keys_.erase(it);
    else
      ++it;
  }
}

const StoreValue* StoreTree::Value(const QString& key, const QString& name) const {
  if (const Key* k = FindKey(key))
    for (const auto& [n, v] : k->values)
      if (SameName(n, name)) return &v;
  return nullptr;
}

// Creating the key first guarantees that FindKey succeeds. A value that exists under another case
// keeps its place and the spelling of its name; a new one goes to the end.
void StoreTree::SetValue(const QString& key, const QString& name, const StoreValue& value) {
  CreateKey(key);
  Key* k = FindKey(key);
  for (auto& [n, v] : k->values) {
    if (SameName(n, name)) {
      v = value;
      return;
    }
  }
  k->values.emplace_back(name, value);
}

void StoreTree::DeleteValue(const QString& key, const QString& name) {
  if (Key* k = FindKey(key))
    std::erase_if(k->values, [&](const auto& entry) { return SameName(entry.first, name); });
}

QStringList StoreTree::SubKeys(const QString& key) const {
  QStringList names;
  const QString folded = Folded(key);
  // Direct children have one part more than the key itself: for "A\B" the depth is 3, so "A\B\C"
  // is listed as "C" and "A\B\C\D" is passed over.
  const int depth = folded.isEmpty() ? 1 : PathParts(folded).size() + 1;
  for (const auto& [f, k] : keys_) {
    if (f.isEmpty() || (!folded.isEmpty() && !f.startsWith(folded + '\\'))) continue;
    const QStringList parts = PathParts(k.path);
    if (parts.size() == depth) names << parts.last();
  }
  return names;
}

QStringList StoreTree::ValueNames(const QString& key) const {
  QStringList names;
  if (const Key* k = FindKey(key))
    for (const auto& entry : k->values) names << entry.first;
  return names;
}

// A key without values still gets its bracket line, so it survives being saved and read again.
QByteArray StoreTree::Serialize() const {
  QByteArray out = QByteArray(kHeader) + '\n';
  for (const auto& [folded, key] : keys_) {
    QString path = kProgramKeyPath;
    if (!key.path.isEmpty()) path += '\\' + key.path;
    out += '[' + Escape(path) + "]\n";
    for (const auto& [name, value] : key.values)
      out += Escape(name) + '=' + EncodeValue(value) + '\n';
  }
  return out;
}

std::optional<StoreTree> StoreTree::Parse(const QByteArray& bytes) {
  QList<QByteArray> lines = bytes.split('\n');
  // Splitting empty input gives one empty line, which is not the header, so a file of zero bytes
  // is refused rather than taken as an empty store.
  if (lines.isEmpty() || lines.takeFirst() != kHeader) return std::nullopt;
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the final line break
  const QString programKey = kProgramKeyPath;
  StoreTree tree;
  std::optional<QString> current;
  for (const QByteArray& line : lines) {
    if (line.startsWith('[') && line.endsWith(']')) {
      std::optional<QString> path = Unescape(line.mid(1, line.size() - 2));
      if (!path) return std::nullopt;
      if (path->compare(programKey, Qt::CaseInsensitive) == 0) {
        current = QString();
      } else if (path->startsWith(programKey + '\\', Qt::CaseInsensitive)) {
        current = path->mid(programKey.size() + 1);
      } else {
        return std::nullopt;
      }
      // Repeated lines for one key merge, because creating a key that exists changes nothing.
      tree.CreateKey(*current);
      continue;
    }
    const qsizetype eq = line.indexOf('=');
    // Refuses a value before the first key line and a line without "=", which includes blank lines
    // in the middle.
    if (!current || eq < 0 || line.startsWith('[')) return std::nullopt;
    std::optional<QString> name = Unescape(line.left(eq));
    std::optional<StoreValue> value = DecodeValue(line.mid(eq + 1));
    if (!name || !value) return std::nullopt;
    // When a name occurs twice in a key, the later value replaces the earlier one.
    tree.SetValue(*current, *name, *value);
  }
  return tree;
}

}  // namespace settings
