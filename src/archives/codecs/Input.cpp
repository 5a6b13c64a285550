#include <QIODevice>
#include <cstring>

#include "archives/codecs/Codecs.h"

namespace codecs {

DeviceInput::DeviceInput(QIODevice& device, quint64 size) : device_(device), remaining_(size) {}

qint64 DeviceInput::read(char* data, qint64 max) {
  if (remaining_ == 0 || max <= 0) return 0;
  const qint64 want = quint64(max) < remaining_ ? max : qint64(remaining_);
  const qint64 got = device_.read(data, want);
  // A device that ends inside the declared packed size means a truncated archive.
  if (got <= 0) return -1;
  remaining_ -= quint64(got);
  return got;
}

qint64 MemoryInput::read(char* data, qint64 max) {
  const qint64 n = qMin<qint64>(max, bytes_.size() - pos_);
  if (n <= 0) return 0;
  std::memcpy(data, bytes_.data() + pos_, size_t(n));
  pos_ += n;
  return n;
}

}  // namespace codecs
