#pragma once
// A subtree whose sub-folders are all still in the catalog file, read from its bytes on
// any thread without making records: for a reader that only looks (the search), which
// makes records only for the folders where it found something.
#include <QByteArrayView>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Model.h"

class TSharedFile;

struct TSubtreeSection {
  std::shared_ptr<const TSharedFile> file;  // none: the subtree is not (wholly) in the file
  int64_t base = 0;       // the disk block in the file
  int64_t start = 0;      // the first sub-folder record, from base
  int64_t end = 0;        // the block's end, from base
  int64_t filesEnd = 0;   // the disk's folder section: file sections lie before it
  int level = 0;          // the depth byte of the node's children
  bool wide = false;
};

// Main thread. The subtree below `node` when not one of its sub-folders is read yet and
// the file holds them where a reading of the level would look.
TSubtreeSection SubtreeSection(DBNode* node);

// One folder record as the file holds it.
struct TRawFolder {
  int depth = 0;      // 0 for the node's children, 1 below them, ...
  uint8_t kind = 0;   // as its record would have it
  QByteArrayView name, description;  // the description as far as its first NUL
  uint8_t attributes = 0, category = 0;
  DosDateTime creationTime = 0, writeTime = 0, accessTime = 0;
  ScaledBytes totalSize = 0;
  int32_t fileCount = 0;
  bool hasFiles = false;     // the record has a files section
  bool filesSound = false;   // its bounds are possible (else reading it as records fails)
  int64_t filesOffset = 0, filesSize = 0;  // from the block's start
};

class TSubtreeReader {
 public:
  // `folderBuffer`, `fileBuffer`: kept by the caller for the next reader.
  TSubtreeReader(const TSubtreeSection& s, std::vector<char>& folderBuffer,
                 std::vector<char>& fileBuffer);
  // The next folder record in the file's order (parents before their children); false at
  // the subtree's end or where it is Irregular().
  bool Next(TRawFolder& f);
  // The subtree's records are damaged or not laid out as the level-by-level reading
  // expects: what that reading makes of them is not known here.
  bool Irregular() const { return irregular_; }
  // The bytes of the folder's files section; false when they cannot be read whole.
  bool Files(const TRawFolder& f, QByteArrayView& bytes);

 private:
  // A window of the file, refilled when a read falls outside it.
  class TWindow {
   public:
    // Reads grow from `first` bytes to `most`.
    TWindow(const TSharedFile& file, std::vector<char>& buffer, int64_t low, int64_t high,
            int64_t first, int64_t most)
        : file_(file), buffer_(buffer), low_(low), high_(high), chunk_(first), most_(most) {}
    // `n` bytes at `at`, nullptr when they lie outside [low, high) or cannot be read.
    const char* Get(int64_t at, int64_t n);

   private:
    const TSharedFile& file_;
    std::vector<char>& buffer_;
    int64_t low_, high_, chunk_, most_;
    int64_t start_ = 0, size_ = 0;
  };

  bool Fail() {
    irregular_ = true;
    return false;
  }

  const TSubtreeSection& s_;
  TWindow folders_, files_;
  int64_t at_;        // the next record, from the file's start
  int lastDepth_ = -1;
  bool irregular_ = false;
  bool ended_ = false;
};
