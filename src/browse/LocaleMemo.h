#pragma once
// Texts the locale makes (as QString or UTF-8), kept until the default locale changes. Formatting through the
// system locale asks the platform for its settings on every call, and the lists (reports
// above all) format the same dates and size fractions thousands of times over.
#include <QHash>
#include <QLocale>
#include <QString>

namespace browse {

template <typename Key, typename Text = QString>
class TLocaleMemo {
 public:
  // At most `limit` texts are kept; the memo starts afresh beyond that.
  explicit TLocaleMemo(qsizetype limit) : limit_(limit) {}

  // The text for `key`, made by make(locale) the first time under the current locale.
  template <typename Make>
  const Text& Get(Key key, Make make) {
    const QLocale current;
    if (current != locale_ || texts_.size() >= limit_) {
      locale_ = current;
      texts_.clear();
    }
    auto it = texts_.constFind(key);
    if (it == texts_.constEnd()) it = texts_.insert(key, make(current));
    return *it;
  }

 private:
  qsizetype limit_;
  QLocale locale_;
  QHash<Key, Text> texts_;
};

}  // namespace browse
