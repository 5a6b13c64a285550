#pragma once
// An open file that another thread may read at given positions while the opener goes
// on with its own stream: it stays open for as long as anyone holds it.
#include <cstdint>
#include <memory>

class TSharedFile {
 public:
  // Takes a descriptor of its own for `fd`; nullptr when the system has none to give.
  static std::shared_ptr<const TSharedFile> Share(int fd);
  ~TSharedFile();
  TSharedFile(const TSharedFile&) = delete;
  TSharedFile& operator=(const TSharedFile&) = delete;

  // Up to `count` bytes from `offset`: fewer only where the file ends, -1 when the
  // system fails to read. Any thread.
  int64_t readAt(void* dest, int64_t count, int64_t offset) const;

 private:
  explicit TSharedFile(int fd) : fd_(fd) {}
  int fd_;
};
