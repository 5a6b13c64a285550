#pragma once
// A whole file mapped read-only into memory, shared by whoever reads from it. Another
// program may shrink the file while it is mapped: a read of a page the file no longer
// has then yields zeros instead of a bus error, and Intact() turns false so that the
// reader drops what it took from the mapping and reads the file itself.
#include <QByteArrayView>
#include <atomic>
#include <cstdint>
#include <memory>

class TMappedFile {
 public:
  // Maps the file open on `fd` (which may be closed afterwards); nullptr when the file is
  // empty or cannot be mapped (the caller reads it instead).
  static std::shared_ptr<const TMappedFile> Map(int fd);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  int64_t size() const { return static_cast<int64_t>(size_); }
  // `count` bytes from `offset`; a null view when they do not all lie in the mapping.
  QByteArrayView bytes(int64_t offset, int64_t count) const;
  // False once a read met a page cut off the file after it was mapped. Any thread.
  bool Intact() const;

 private:
  TMappedFile(const char* data, size_t size, int slot) : data_(data), size_(size), slot_(slot) {}

  const char* data_;
  size_t size_;
  int slot_;  // where the bus error handler finds this mapping
};
