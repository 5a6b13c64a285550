/*
 * Packs a font record into bytes for storage, unpacks it again, and describes it in words for
 * display. It also holds one program-wide set of system fonts, which SetSystemFonts replaces and
 * the slot lookup reads.
 */
#include "settings/FontData.h"

#include <QStringList>
#include <QtEndian>
#include <cmath>

#include "util/Text.h"

namespace settings {

namespace {

TSystemFonts g_systemFonts;

}  // namespace

QByteArray EncodeFontValue(const TFontData& font) {
  // The longest name whose value a reader still takes (7 bytes besides the name).
  const QByteArray name = util::CutUtf8(font.name.toUtf8(), kMaxFontValueSize - 7);
  QByteArray out(4, '\0');
  qToLittleEndian<qint32>(font.height, out.data());
  // The cut above keeps the name at 254 bytes or less, so its length fits this one byte and the
  // whole value is at most 261 bytes.
  out += char(font.style);
  out += char(name.size());
  out += name;
  out += '\0';
  return out;
}

std::optional<TFontData> DecodeFontValue(const QByteArray& bytes) {
  if (bytes.size() < 6 || bytes.size() > kMaxFontValueSize) return std::nullopt;
  // Without quint8 a length above 127 could turn negative where char is signed.
  const int length = quint8(bytes[5]);
  // The trailing byte is not required, so 6 bytes with length 0 are a valid record with an empty
  // name.
  if (bytes.size() < 6 + length) return std::nullopt;
  TFontData font;
  font.height = qFromLittleEndian<qint32>(bytes.constData());
  font.style = quint8(bytes[4]);
  font.name = util::DisplayText(bytes.constData() + 6, length);
  return font;
}

QString FontDescription(const TFontData& font, int dpi) {
  // A height of -15 at 96 dpi gives 11.25, shown as 11 pt. The sign is dropped, and a dpi of 0 or
  // less counts as 96.
  const double points = std::abs(double(font.height) * 72.0 / (dpi > 0 ? dpi : 96));
  QStringList parts{font.name, QString("%1 pt").arg(std::lround(points))};
  const std::pair<quint8, const char*> words[] = {{fsBold, "Bold"},
                                                  {fsItalic, "Italic"},
                                                  {fsUnderline, "Underline"},
                                                  {fsStrikeOut, "Strike-out"}};
  for (const auto& [bit, word] : words)
    if (font.style & bit) parts << word;
  return parts.join(", ");
}

void SetSystemFonts(const TSystemFonts& fonts) { g_systemFonts = fonts; }
const TSystemFonts& SystemFonts() { return g_systemFonts; }

TFontData SystemFontOfSlot(int slot) {
  return slot <= 1 ? g_systemFonts.listFont : g_systemFonts.defaultFont;
}

}  // namespace settings
