#pragma once
// A folder of a disk image's tree, listed for a walk like a directory of a mounted volume.
#include "scan/FolderReader.h"
#include "scan/ImageTree.h"

namespace scan {

class TImageFolderReader final : public TFolderReader {
 public:
  TImageFolderReader(const TImageTree& tree, int folder) : tree_(tree), folder_(folder) {}

  bool Next(TDirEntry& entry) override;
  bool Examine(const char* name, TDirEntry& entry) override;
  // What was left out of the image is missing from its root, as far as anyone can tell.
  bool Incomplete() const override { return folder_ == TImageTree::kRoot && tree_.Incomplete(); }
  void EndListing() override {}
  std::unique_ptr<TFolderReader> OpenFolder(const char* name) override;

 private:
  void Fill(int index, TDirEntry& entry) const;

  const TImageTree& tree_;
  const int folder_;
  size_t next_ = 0;
};

}  // namespace scan
