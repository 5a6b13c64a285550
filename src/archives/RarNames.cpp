/*
 * Unpacks a name driven by two-bit codes, taken four to a flag byte from the top down. A code
 * stands for a low byte alone, a low byte with the shared high byte, a full 16-bit unit, or a run
 * copied from the same positions of the 8-bit name. Data that breaks off inside a code gives the
 * 8-bit name instead.
 */
#include "archives/RarNames.h"

#include <QString>

namespace archives {

QByteArray RarUnicodeName(const QByteArray& stored) {
  qsizetype nul = stored.indexOf('\0');
  if (nul < 0) return stored;
  const QByteArray plain = stored.left(nul);
  const uchar* enc = reinterpret_cast<const uchar*>(stored.constData()) + nul + 1;
  const qsizetype encSize = stored.size() - nul - 1;
  if (encSize <= 0) return plain;
  // Bounds the result, since short run codes could otherwise expand far beyond the stored size.
  const qsizetype maxLength = stored.size();
  auto plainAt = [&](qsizetype i) -> uint { return i < plain.size() ? uchar(plain[i]) : 0; };
  QString name;
  qsizetype at = 0;
  uint high = enc[at++];
  uint flags = 0;
  int flagBits = 0;
  while (at < encSize && name.size() < maxLength) {
    if (flagBits == 0) {
      flags = enc[at++];
      flagBits = 8;
    }
    switch (flags >> 6) {
      case 0:
        if (at >= encSize) return plain;
        name += QChar(char16_t(enc[at++]));
        break;
      case 1:
        if (at >= encSize) return plain;
        name += QChar(char16_t(enc[at++] + (high << 8)));
        break;
      case 2:
        if (at + 1 >= encSize) return plain;
        name += QChar(char16_t(enc[at] | (enc[at + 1] << 8)));
        at += 2;
        break;
      default: {
        if (at >= encSize) return plain;
        uint length = enc[at++];
        // 0x03 copies 5 characters; 0x83 also covers 5, but adds a correction to each and sets the
        // high byte.
        if (length & 0x80) {
          if (at >= encSize) return plain;
          uint correction = enc[at++];
          for (length = (length & 0x7F) + 2; length > 0 && name.size() < maxLength; --length)
            name += QChar(char16_t(((plainAt(name.size()) + correction) & 0xFF) + (high << 8)));
        } else {
          for (length += 2; length > 0 && name.size() < maxLength; --length)
            name += QChar(char16_t(plainAt(name.size())));
        }
        break;
      }
    }
    flags = (flags << 2) & 0xFF;
    flagBits -= 2;
  }
  return name.toUtf8();
}

}  // namespace archives
