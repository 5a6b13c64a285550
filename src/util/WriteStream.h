#pragma once
// Buffered writer on a newly created file (32 KB buffer). Errors raise EWriteError with
// the system's reason, e.g. a full disk.
#include <QString>
#include <cstdint>
#include <memory>

class TWriteStream {
 public:
  static constexpr int kBufferSize = 32768;

  // Creates (or truncates) the file; raises EWriteError when it cannot.
  explicit TWriteStream(const QString& fileName);
  ~TWriteStream();
  TWriteStream(const TWriteStream&) = delete;
  TWriteStream& operator=(const TWriteStream&) = delete;

  int64_t position() const { return written_ + fill_; }
  void write(const void* data, int64_t count);
  void flush();
  // Overwrites bytes already written at `pos` (after a flush); the position stays at the end.
  void patch(int64_t pos, const void* data, int64_t count);
  // Flushes and makes the data durable on disk.
  void sync();
  void close();
  const QString& fileName() const { return fileName_; }

 private:
  [[noreturn]] void fail(int err);

  QString fileName_;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  int fill_ = 0;
  int64_t written_ = 0;
};
