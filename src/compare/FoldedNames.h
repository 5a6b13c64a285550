#pragma once
// The names a compare or check matches, each told apart only by its case-folded form: a
// number per distinct folded name, so that matching and sorting compare numbers rather than
// texts. Most names are ASCII; theirs are folded in place, with no text made. The folded
// names lie side by side in one buffer, found through a table of their numbers: a disk's
// names cost no allocation each.
#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace compare {

class TFoldedNames {
 public:
  // The number of the name folding as `name` does, added when there is none yet.
  int Add(QByteArrayView name);
  // The number of the name folding as `name` does; -1 when none was added.
  int Find(QByteArrayView name) const;
  size_t Count() const { return hashes_.size(); }
  // The place of name `id` among all names in case-folded order; worked out on the first
  // call after an Add.
  int Rank(int id) const;

 private:
  // `name`'s folded text as UTF-8, in a buffer reused from call to call.
  QByteArrayView Key(QByteArrayView name) const;
  QByteArrayView KeyOf(int id) const {
    return QByteArrayView(keys_.data() + starts_[id], starts_[id + 1] - starts_[id]);
  }
  // The slot holding `key` (hash `hash`), or the empty slot where it belongs.
  size_t Slot(QByteArrayView key, size_t hash) const;
  void Grow();

  std::vector<char> keys_;                // the folded names, one after another
  std::vector<qsizetype> starts_ = {0};   // by number: where its name starts in keys_
  std::vector<size_t> hashes_;            // by number
  std::vector<int> slots_;                // open addressing: number + 1, 0 when empty
  mutable QByteArray key_;
  mutable std::vector<int> ranks_;
};

}  // namespace compare
