/*
 * Packs a window's bounds into a fixed binary record and back, and fits stored bounds to the
 * screens of the moment; nothing is kept between calls.
 */
#include "settings/WindowPos.h"

#include <QtEndian>
#include <cstdlib>

namespace settings {

namespace {

constexpr int kRecordSize = 20;

}  // namespace

std::optional<TWindowPos> ReadWindowPos(const SettingsStore& store, const QString& valueName) {
  std::optional<QByteArray> bytes = store.ReadBinary(QString(), valueName);
  // A missing value and one of the wrong size end alike, so the reads up to offset 16 stay inside
  // the record.
  if (!bytes || bytes->size() != kRecordSize) return std::nullopt;
  const char* p = bytes->constData();
  return TWindowPos{qFromLittleEndian<qint32>(p), qFromLittleEndian<qint32>(p + 4),
                    qFromLittleEndian<qint32>(p + 8), qFromLittleEndian<qint32>(p + 12),
                    qFromLittleEndian<qint32>(p + 16)};
}

bool WriteWindowPos(SettingsStore& store, const QString& valueName, const TWindowPos& pos) {
  QByteArray bytes(kRecordSize, '\0');
  const qint32 fields[] = {pos.left, pos.top, pos.width, pos.height, pos.extra};
  for (int i = 0; i < 5; ++i) qToLittleEndian<qint32>(fields[i], bytes.data() + 4 * i);
  return store.WriteBinary(QString(), valueName, bytes);
}

bool WindowPosOnScreen(const TWindowPos& pos, const std::vector<TScreenRect>& screens) {
  for (const TScreenRect& s : screens) {
    if (pos.left < s.left + s.width && pos.left + pos.width >= s.left &&
        pos.top < s.top + s.height && pos.top + pos.height >= s.top)
      return true;
  }
  return false;
}

TWindowPos UnmaximizedPos(TWindowPos pos, int maxWidth, int maxHeight) {
  // Both sizes must match. With maximum 1928 x 1048, a window at -4, -4 of that size becomes 1920
  // x 1040 at 0, 0: the overhang is taken off both sides.
  if (pos.width == maxWidth && pos.height == maxHeight) {
    pos.width -= 2 * std::abs(pos.left);
    pos.height -= 2 * std::abs(pos.top);
    pos.left = 0;
    pos.top = 0;
  }
  return pos;
}

}  // namespace settings
