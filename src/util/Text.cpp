#include "util/Text.h"

#include <cstdint>
#include <cstring>

namespace util {

namespace {

// Windows-1252 0x80-0x9F; the five undefined positions map to the C1 controls.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of the UTF-8 sequence starting at `p` (1-4), or 0 when it is not a valid one.
int Utf8SequenceLength(const unsigned char* p, qsizetype left) {
  unsigned char c = p[0];
  if (c < 0x80) return 1;
  int n;
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (left < n) return 0;
  char32_t cp = c & (0x7F >> n);
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

bool IsValidUtf8(const char* data, qsizetype size) {
  auto p = reinterpret_cast<const unsigned char*>(data);
  for (qsizetype i = 0; i < size;) {
    // Most catalog text is ASCII: eight bytes at a time while it is.
    uint64_t word;
    if (i + 8 <= size && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080ULL) == 0)) {
      i += 8;
      continue;
    }
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    int n = Utf8SequenceLength(p + i, size - i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

QString DisplayText(const char* data, qsizetype size) {
  if (IsValidUtf8(data, size)) return QString::fromUtf8(data, size);
  QString s(size, Qt::Uninitialized);
  QChar* out = s.data();
  for (qsizetype i = 0; i < size; ++i) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    out[i] = (c >= 0x80 && c < 0xA0) ? QChar(kCp1252High[c - 0x80]) : QChar(c);
  }
  return s;
}

void AppendDisplayUtf8(QByteArray& out, const char* data, qsizetype size) {
  if (IsValidUtf8(data, size)) AppendBytes(out, QByteArrayView(data, size));
  else AppendBytes(out, DisplayText(data, size).toUtf8());
}

QString DisplayText(const QByteArray& bytes) {
  return DisplayText(bytes.constData(), bytes.size());
}

qsizetype Utf8CutLength(const char* data, qsizetype size, qsizetype maxBytes) {
  if (size <= maxBytes) return size;
  if (!IsValidUtf8(data, size)) return maxBytes;
  qsizetype cut = maxBytes;
  // Step back over continuation bytes to the start of the character that crosses the limit.
  while (cut > 0 && (static_cast<unsigned char>(data[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

QByteArray CutUtf8(const QByteArray& bytes, qsizetype maxBytes) {
  return bytes.left(Utf8CutLength(bytes.constData(), bytes.size(), maxBytes));
}

QString CountText(int64_t n, const char* noun) {
  return QString::number(n) + ' ' + QLatin1String(noun) + (n == 1 ? "" : "s");
}

}  // namespace util
