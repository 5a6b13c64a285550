#pragma once
// The keys and values of the settings store in memory, and their file format.
//
// Key paths are backslash-separated and relative to the program key: "" is the program
// key itself, "Columns" its sub-key. Key and value names compare without regard to case,
// as registry names do, and keep the spelling they were created with.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace settings {

enum class ValueType { Binary, String, Integer };

struct StoreValue {
  ValueType type = ValueType::Binary;
  QByteArray binary;   // Binary: the bytes as written
  QString text;        // String
  qint64 integer = 0;  // Integer

  static StoreValue Binary(const QByteArray& bytes) { return {ValueType::Binary, bytes, {}, 0}; }
  static StoreValue String(const QString& s) { return {ValueType::String, {}, s, 0}; }
  static StoreValue Integer(qint64 n) { return {ValueType::Integer, {}, {}, n}; }
  bool operator==(const StoreValue&) const = default;
};

// The program key as the registry names it; the store file records every key with it.
inline constexpr char kProgramKeyPath[] = "Software\\Pellwick\\Ondrak";

class StoreTree {
 public:
  bool HasKey(const QString& key) const;
  void CreateKey(const QString& key);  // with every missing parent
  void DeleteKey(const QString& key);  // with its sub-keys; "" removes the program key
  const StoreValue* Value(const QString& key, const QString& name) const;
  void SetValue(const QString& key, const QString& name,
                const StoreValue& value);  // creates the key
  void DeleteValue(const QString& key, const QString& name);
  QStringList SubKeys(const QString& key) const;  // names of the direct sub-keys
  QStringList ValueNames(const QString& key) const;

  // The file format: a header line, then one "[key path]" line per key followed by its
  // values, one per line as NAME=TYPE:DATA. TYPE is "b" (binary, DATA in lower-case hex, so
  // every byte comes back as written), "s" (string) or "i" (integer in decimal). Key paths,
  // names and strings are UTF-8 with "%", "=", "[", "]" and control characters
  // percent-encoded, so a line never breaks and "=" always ends the name. Parse accepts
  // exactly what Serialize writes and nothing else.
  QByteArray Serialize() const;
  static std::optional<StoreTree> Parse(const QByteArray& bytes);

 private:
  struct Key {
    QString path;  // as spelled when created
    std::vector<std::pair<QString, StoreValue>> values;
  };
  Key* FindKey(const QString& key);
  const Key* FindKey(const QString& key) const;

  std::map<QString, Key> keys_;  // by case-folded path
};

}  // namespace settings
