/*
 * Tests whether a run of bytes is valid UTF-8 as a whole and lets that one answer decide how it is
 * decoded or cut. A single bad sequence sends the entire run to a one-byte code page, so encodings
 * are not mixed within one string. Display text falls back to Windows-1252 and DOS names to code
 * page 437, while the cutting helpers fall back to a plain byte limit. The functions keep no state
 * beyond constant tables.
 */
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
  // Checked before the loop below, which would otherwise read past the end of a truncated
  // sequence.
  if (left < n) return 0;
  // Keeps the payload bits of the lead byte: for n = 2 the mask is 0x1F, so C3 gives 3, and a
  // following A9 makes (3 << 6) | 0x29 = 0xE9.
  char32_t cp = c & (0x7F >> n);
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past the Unicode
  // range and encoded surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

bool IsValidUtf8(const char* data, qsizetype size) {
  auto p = reinterpret_cast<const unsigned char*>(data);
  for (qsizetype i = 0; i < size;) {
    // Most catalog text is ASCII: eight bytes at a time while it is.
    uint64_t word;
    // memcpy allows an unaligned position, and the mask tests the top bit of all eight bytes, so
    // byte order does not matter.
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
  // Each byte becomes exactly one UTF-16 unit, so the size is known and the loop fills every
  // position.
  QString s(size, Qt::Uninitialized);
  QChar* out = s.data();
  for (qsizetype i = 0; i < size; ++i) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    // From A0 up, Windows-1252 equals Latin-1, whose values are the code points themselves.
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
  // Here size > maxBytes, so data[cut] is the first byte left out. For 61 C3 A9 and a limit of 2
  // it is A9, a continuation byte; one step back reaches C3, and the result is 1.
  qsizetype cut = maxBytes;
  // Step back over continuation bytes to the start of the character that crosses the limit.
  while (cut > 0 && (static_cast<unsigned char>(data[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

QByteArray CutUtf8(const QByteArray& bytes, qsizetype maxBytes) {
  return bytes.left(Utf8CutLength(bytes.constData(), bytes.size(), maxBytes));
}

qsizetype Utf16CutAt(QStringView text, qsizetype at) {
  // The bounds come first because both text[at] and text[at - 1] are read; a cut at either end
  // splits nothing.
  const bool inPair = at > 0 && at < text.size() && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate();
  return inPair ? at - 1 : at;
}

namespace {

// Code page 437, bytes 80-FF.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

}  // namespace

char16_t Cp437Char(unsigned char byte) { return byte < 0x80 ? byte : kCp437High[byte - 0x80]; }

QByteArray Cp437ToUtf8(QByteArrayView dosText) {
  QString out;
  out.reserve(dosText.size());
  for (char c : dosText) out += QChar(Cp437Char(static_cast<unsigned char>(c)));
  return out.toUtf8();
}

QString CountText(int64_t n, const char* noun) {
  // Only exactly 1 is singular, so zero gives "0 disks".
  return QString::number(n) + ' ' + QLatin1String(noun) + (n == 1 ? "" : "s");
}

QByteArray DosNameToUtf8(const QByteArray& stored) {
  // A lone 81 cannot start a UTF-8 sequence, so such a name is read as code page 437 and becomes
  // "ü"; plain ASCII is returned unchanged.
  return IsValidUtf8(stored.constData(), stored.size()) ? stored : Cp437ToUtf8(stored);
}

}  // namespace util
