#include "compare/FoldedNames.h"

#include <QString>
#include <algorithm>
#include <numeric>

#include "compare/NewFiles.h"

namespace compare {

const QByteArray& TFoldedNames::Key(QByteArrayView name) const {
  key_.resize(name.size());
  char* out = key_.data();
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c & 0x80) {
      // Beyond ASCII folding may change a name's length, or even make ASCII of it.
      key_ = FoldedName(name).toUtf8();
      return key_;
    }
    out[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
  }
  return key_;
}

int TFoldedNames::Add(QByteArrayView name) {
  const QByteArray& key = Key(name);
  const auto found = ids_.constFind(key);
  if (found != ids_.cend()) return *found;
  const int id = static_cast<int>(keys_.size());
  ids_.insert(key, id);
  keys_.push_back(key);
  ranks_.clear();
  return id;
}

int TFoldedNames::Find(QByteArrayView name) const { return ids_.value(Key(name), -1); }

int TFoldedNames::Rank(int id) const {
  if (ranks_.size() != keys_.size()) {
    // The order of the folded texts themselves, which is not the order of their UTF-8.
    std::vector<QString> texts;
    texts.reserve(keys_.size());
    for (const QByteArray& key : keys_) texts.push_back(QString::fromUtf8(key));
    std::vector<int> order(keys_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return texts[a] < texts[b]; });
    ranks_.resize(keys_.size());
    for (size_t i = 0; i < order.size(); ++i) ranks_[order[i]] = static_cast<int>(i);
  }
  return ranks_[id];
}

}  // namespace compare
