#pragma once
// File entries a report reads only when it reaches them. A gathered selection may leave
// the chains that were not in memory on file: their entries are rows of the report all
// the same (as many as the holder's file count), read one chain at a time when the report
// asks for one of them, and let go when it asks for a row of another chain, so a report
// holds one chain besides what was in memory before it started.
#include <memory>
#include <vector>

#include "model/Model.h"

namespace reports {

class TChainRows {
 public:
  // The rows [first, first + count) are the entries of `holder`'s chain, in chain order.
  // Chains are added in row order.
  void Add(DBNode* holder, int first, int count);
  bool Empty() const { return chains_.empty(); }

  // The node whose chain holds a row left on file; nullptr for any other row.
  DBNode* Holder(int row) const;
  // The entry of a row left on file, its chain read first when it is not the one in
  // hand; nullptr when the chain holds fewer entries than its count said. A chain that
  // cannot be read throws as reading it does.
  TItemHeader* Item(int row);
  // Lets go of the chain in hand (unless it was in memory before it was read for a row).
  void Release();

 private:
  struct TChain {
    DBNode* node;
    int first, count;
  };
  const TChain* Find(int row) const;

  std::vector<TChain> chains_;
  mutable const TChain* found_ = nullptr;  // the chain of the row asked last
  const TChain* current_ = nullptr;
  bool readHere_ = false;                 // the chain in hand was read for the report
  std::vector<TItemHeader*> entries_;     // its entries, at most its count
};

}  // namespace reports
