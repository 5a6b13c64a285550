/*
 * Converts the main window's state to and from a fixed 30-byte value and moves it through the
 * settings store. Encoding and decoding use the same offsets and must change together.
 */
#include "browse/MainWindowPos.h"

#include <QtEndian>

namespace browse {

uint8_t PackSortByte(const TListSortState& sort) {
  // Disk key 2, file key 5 and reverse give 2 + 40 + 128 = 170. Masking keeps a larger key out of
  // its neighbour's bits.
  return static_cast<uint8_t>((sort.diskKey & 7) | ((sort.fileKey & 7) << 3) |
                              (sort.reverse ? 0x80 : 0));
}

TListSortState UnpackSortByte(uint8_t byte) {
  TListSortState s;
  s.diskKey = byte & 7;
  s.fileKey = (byte >> 3) & 7;
  s.reverse = byte & 0x80;
  // The disk columns have seven positions; an eighth key would sort by nothing.
  if (s.diskKey > 6) s.diskKey = 1;
  return s;
}

QByteArray EncodeMainWindowPos(const TMainWindowPos& pos) {
  // The zero fill is what bytes 20-27 are stored as, since nothing below writes them.
  QByteArray bytes(kMainWindowPosSize, '\0');
  const qint32 fields[] = {pos.bounds.left, pos.bounds.top, pos.bounds.width, pos.bounds.height,
                           pos.bounds.extra};
  for (int i = 0; i < 5; ++i) qToLittleEndian<qint32>(fields[i], bytes.data() + 4 * i);
  bytes[28] = static_cast<char>(pos.viewStyle);
  bytes[29] = static_cast<char>(PackSortByte(pos.sort));
  return bytes;
}

std::optional<TMainWindowPos> DecodeMainWindowPos(const QByteArray& bytes) {
  if (bytes.size() != kMainWindowPosSize) return std::nullopt;
  const char* p = bytes.constData();
  TMainWindowPos pos;
  pos.bounds = {qFromLittleEndian<qint32>(p), qFromLittleEndian<qint32>(p + 4),
                qFromLittleEndian<qint32>(p + 8), qFromLittleEndian<qint32>(p + 12),
                qFromLittleEndian<qint32>(p + 16)};
  const uint8_t style = static_cast<uint8_t>(p[28]);
  // A number above vsReport falls back to the report view, so the enum holds only its named
  // values.
  pos.viewStyle = style <= vsReport ? static_cast<TViewStyle>(style) : vsReport;
  pos.sort = UnpackSortByte(static_cast<uint8_t>(p[29]));
  return pos;
}

std::optional<TMainWindowPos> ReadMainWindowPos(const settings::SettingsStore& store) {
  std::optional<QByteArray> bytes = store.ReadBinary(QString(), kMainWindowPosValue);
  // A missing value and one of the wrong size look the same to the caller.
  return bytes ? DecodeMainWindowPos(*bytes) : std::nullopt;
}

bool WriteMainWindowPos(settings::SettingsStore& store, const TMainWindowPos& pos) {
  return store.WriteBinary(QString(), kMainWindowPosValue, EncodeMainWindowPos(pos));
}

}  // namespace browse
