/*
 * Translates between stored font records and Qt fonts, and hands the desktop's fonts to the
 * settings in the same record form.
 */
#include "settings/forms/FontConvert.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <cstdlib>

namespace settings::forms {

QFont ToQFont(const TFontData& font) {
  QFont f(font.name);
  // The sign of the height is dropped; a height of 0 leaves Qt's default size.
  if (font.height != 0) f.setPixelSize(std::abs(font.height));
  f.setBold(font.style & fsBold);
  f.setItalic(font.style & fsItalic);
  f.setUnderline(font.style & fsUnderline);
  f.setStrikeOut(font.style & fsStrikeOut);
  return f;
}

TFontData FromQFont(const QFont& font) {
  TFontData data;
  data.name = font.family();
  // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() is -1.
  data.height = -QFontInfo(font).pixelSize();
  data.style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
               (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
  return data;
}

void InstallSystemFonts() {
  TSystemFonts fonts;
  fonts.listFont = FromQFont(QApplication::font("QAbstractItemView"));
  fonts.defaultFont = FromQFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  SetSystemFonts(fonts);
}

}  // namespace settings::forms
