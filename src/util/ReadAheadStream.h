#pragma once
// Buffered, read-only, seekable reader on one file. All catalog reading goes through it,
// and a save copies blocks of the old file with it: seeks inside the buffer cost nothing.
#include <QString>
#include <cstdint>
#include <memory>

#include "util/FileIdentity.h"

class TSharedFile;
class TWriteStream;

class TReadAheadStream {
 public:
  static constexpr int kMaxBufferSize = 0x3FFFF;
  static constexpr int kCatalogBufferSize = 16384;

  // Raises EReadBufferError "File open error" when the file cannot be opened.
  TReadAheadStream(const QString& fileName, int bufferSize);
  ~TReadAheadStream();
  TReadAheadStream(const TReadAheadStream&) = delete;
  TReadAheadStream& operator=(const TReadAheadStream&) = delete;

  const QString& fileName() const { return fileName_; }
  int64_t position() const { return bufferStart_ + bufferPos_; }
  void seek(int64_t pos);
  int64_t size() const;
  // Copies up to `count` bytes; fewer only at the end of the file. Raises EOSReadError
  // when the system fails to read.
  int64_t read(void* dest, int64_t count);
  // Reads exactly `count` bytes or raises EReadError.
  void readExact(void* dest, int64_t count);
  // Copies `count` bytes into `out`; false when the file ended first.
  bool copyTo(TWriteStream& out, int64_t count);
  bool atEnd();
  // The file as it was when this stream opened it, or when it was last told to look again
  // (a save looks once the new file has its name): what tells whether the file at the
  // name is still the one read.
  const TFileIdentity& identity() const { return identity_; }
  void rememberIdentity();
  // The same file for reads on another thread, made on first use; nullptr when the system
  // gives no descriptor for it. It outlives the stream for whoever still holds it.
  std::shared_ptr<const TSharedFile> shared();

 private:
  bool refill();

  QString fileName_;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  int bufferSize_;
  int64_t bufferStart_ = 0;
  int bufferPos_ = 0;
  int bufferFill_ = 0;
  std::shared_ptr<const TSharedFile> shared_;
  TFileIdentity identity_;
};
