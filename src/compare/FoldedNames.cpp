#include "compare/FoldedNames.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <cstring>
#include <numeric>

#include "compare/NewFiles.h"

namespace compare {

namespace {

bool BytesBefore(QByteArrayView a, QByteArrayView b) {
  const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
  return c != 0 ? c < 0 : a.size() < b.size();
}

// Characters beyond U+FFFF: UTF-8 starts them with F0 to F4. Only there does the order of
// UTF-8 bytes differ from that of the UTF-16 text.
bool HasSurrogatePairs(QByteArrayView key) {
  return std::any_of(key.begin(), key.end(), [](char c) { return uint8_t(c) >= 0xF0; });
}

}  // namespace

QByteArrayView TFoldedNames::Key(QByteArrayView name) const {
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

size_t TFoldedNames::Slot(QByteArrayView key, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t s = hash & mask;; s = (s + 1) & mask) {
    const int id = slots_[s] - 1;
    if (id < 0 || (hashes_[id] == hash && KeyOf(id) == key)) return s;
  }
}

void TFoldedNames::Grow() {
  slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
  const size_t mask = slots_.size() - 1;
  for (size_t id = 0; id < hashes_.size(); ++id) {
    size_t s = hashes_[id] & mask;
    while (slots_[s]) s = (s + 1) & mask;
    slots_[s] = static_cast<int>(id) + 1;
  }
}

int TFoldedNames::Add(QByteArrayView name) {
  const QByteArrayView key = Key(name);
  const size_t hash = qHash(key);
  // At most half full, so that probes stay short.
  if (2 * (hashes_.size() + 1) > slots_.size()) Grow();
  const size_t s = Slot(key, hash);
  if (slots_[s]) return slots_[s] - 1;
  const int id = static_cast<int>(hashes_.size());
  keys_.insert(keys_.end(), key.begin(), key.end());
  starts_.push_back(static_cast<qsizetype>(keys_.size()));
  hashes_.push_back(hash);
  slots_[s] = id + 1;
  ranks_.clear();
  return id;
}

int TFoldedNames::Find(QByteArrayView name) const {
  if (slots_.empty()) return -1;
  const QByteArrayView key = Key(name);
  return slots_[Slot(key, qHash(key))] - 1;
}

int TFoldedNames::Rank(int id) const {
  if (ranks_.size() != Count()) {
    // The order of the folded texts, which is that of their UTF-8 unless a character
    // beyond U+FFFF takes part.
    const int count = static_cast<int>(Count());
    std::vector<bool> pairs(count);
    for (int i = 0; i < count; ++i) pairs[i] = HasSurrogatePairs(KeyOf(i));
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      if (pairs[a] || pairs[b])
        return QString::fromUtf8(KeyOf(a)) < QString::fromUtf8(KeyOf(b));
      return BytesBefore(KeyOf(a), KeyOf(b));
    });
    ranks_.resize(count);
    for (int i = 0; i < count; ++i) ranks_[order[i]] = i;
  }
  return ranks_[id];
}

}  // namespace compare
