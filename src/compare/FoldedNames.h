#pragma once
// The names a compare or check matches, each told apart only by its case-folded form: a
// number per distinct folded name, so that matching and sorting compare numbers rather than
// texts. Most names are ASCII; theirs are folded in place, with no text made.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <vector>

namespace compare {

class TFoldedNames {
 public:
  // The number of the name folding as `name` does, added when there is none yet.
  int Add(QByteArrayView name);
  // The number of the name folding as `name` does; -1 when none was added.
  int Find(QByteArrayView name) const;
  size_t Count() const { return keys_.size(); }
  // The place of name `id` among all names in case-folded order; worked out on the first
  // call after an Add.
  int Rank(int id) const;

 private:
  // `name`'s folded text as UTF-8, in a buffer reused from call to call.
  const QByteArray& Key(QByteArrayView name) const;

  QHash<QByteArray, int> ids_;
  std::vector<QByteArray> keys_;  // by number
  mutable QByteArray key_;
  mutable std::vector<int> ranks_;
};

}  // namespace compare
