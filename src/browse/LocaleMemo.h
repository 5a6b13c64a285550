#pragma once
// Texts the locale makes (as QString or UTF-8), kept until the default locale changes.
// Formatting through the system locale asks the platform for its settings on every call,
// and the lists (reports above all) format the same dates and size fractions thousands of
// times over.
#include <QHash>
#include <QLocale>
#include <QString>
#include <atomic>
#include <vector>

namespace browse {

// While a scope lives, the memos of its thread take the locale they found when first
// asked in it instead of asking for the current one on every text: a long run of texts
// made without returning to the event loop (a report section) cannot see the locale
// change, and asking costs more than looking a text up. Scopes nest.
class TLocaleScope {
 public:
  TLocaleScope() {
    if (depth_++ == 0) current_ = ++count_;
  }
  ~TLocaleScope() {
    if (--depth_ == 0) current_ = 0;
  }
  TLocaleScope(const TLocaleScope&) = delete;
  TLocaleScope& operator=(const TLocaleScope&) = delete;

  // The number of the thread's outermost scope in progress; 0 outside any.
  static int Current() { return current_; }

 private:
  static inline std::atomic<int> count_{0};
  static inline thread_local int depth_ = 0;
  static inline thread_local int current_ = 0;
};

// Tells a memo when the locale its texts were made under is no longer the current one.
class TLocaleWatch {
 public:
  // True when the current locale differs from the one seen before (it is taken instead).
  bool Changed() {
    const int scope = TLocaleScope::Current();
    if (scope != 0 && scope == scope_) return false;
    scope_ = scope;
    const QLocale current;
    if (current == locale_) return false;
    locale_ = current;
    return true;
  }
  const QLocale& locale() const { return locale_; }

 private:
  QLocale locale_;
  int scope_ = 0;  // the scope in which the locale was last asked for
};

template <typename Key, typename Text = QString>
class TLocaleMemo {
 public:
  // At most `limit` texts are kept; the memo starts afresh beyond that.
  explicit TLocaleMemo(qsizetype limit) : limit_(limit) {}

  // The text for `key`, made by make(locale) the first time under the current locale.
  template <typename Make>
  const Text& Get(Key key, Make make) {
    if (watch_.Changed() || texts_.size() >= limit_) texts_.clear();
    auto it = texts_.constFind(key);
    if (it == texts_.constEnd()) it = texts_.insert(key, make(watch_.locale()));
    return *it;
  }

 private:
  qsizetype limit_;
  TLocaleWatch watch_;
  QHash<Key, Text> texts_;
};

// The same for the keys 0 to size - 1 (no other), in a table: no hashing, for the texts
// asked most.
template <typename Text>
class TLocaleTable {
 public:
  explicit TLocaleTable(int size) : size_(size) {}

  template <typename Make>
  const Text& Get(int key, Make make) {
    Q_ASSERT(key >= 0 && key < size_);
    if (watch_.Changed()) made_.assign(made_.size(), false);
    if (made_.empty()) {
      texts_.resize(size_);
      made_.resize(size_, false);
    }
    if (!made_[key]) {
      texts_[key] = make(watch_.locale());
      made_[key] = true;
    }
    return texts_[key];
  }

 private:
  int size_;
  TLocaleWatch watch_;
  std::vector<Text> texts_;
  std::vector<bool> made_;
};

}  // namespace browse
