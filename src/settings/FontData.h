#pragma once
// Font records of the six font slots, in the core's own terms (no QtGui here): the
// windows turn them into real fonts (settings/forms/FontConvert.h).
#include <QByteArray>
#include <QString>
#include <optional>

namespace settings {

enum TFontStyleBit : quint8 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFontData {
  QString name;
  qint32 height = 0;  // negative: character height in pixels; positive: cell height
  quint8 style = 0;   // TFontStyleBit
  bool operator==(const TFontData&) const = default;
};

struct TFontSlot {
  bool custom = false;
  TFontData font;
  bool operator==(const TFontSlot&) const = default;
};

constexpr int kFontSlots = 6;
// The longest "Font" slot value a reader takes: height, style, length, 255 name bytes and
// the trailing byte.
constexpr int kMaxFontValueSize = 261;

// The stored "Font" value: height (int32, little-endian), style, name length L, L name
// bytes (UTF-8, at most 254 so that a reader takes it back, cut at a whole character) and one more
// byte that means nothing.
QByteArray EncodeFontValue(const TFontData& font);
// Nothing unless the value holds its whole name and is at most kMaxFontValueSize bytes.
std::optional<TFontData> DecodeFontValue(const QByteArray& bytes);

// "Courier New, 11 pt, Bold, Italic": the font page's description of a record. The point
// size is the height converted at `dpi` dots per inch, rounded half away from zero.
QString FontDescription(const TFontData& font, int dpi);

// The fonts of slots that use no custom font. The desktop program installs the real ones
// at start (settings/forms/FontConvert.h); the defaults stand in for programs without
// a desktop.
struct TSystemFonts {
  TFontData listFont{QStringLiteral("Sans Serif"), -13, 0};     // tree and file list (slots 0, 1)
  TFontData defaultFont{QStringLiteral("Sans Serif"), -13, 0};  // slots 2-5
};
void SetSystemFonts(const TSystemFonts& fonts);
const TSystemFonts& SystemFonts();
TFontData SystemFontOfSlot(int slot);

}  // namespace settings
