#include "descfiles/DosText.h"

#include "util/Text.h"

namespace descfiles {

namespace {

// The line-drawing replacements: box corners and crossings become '+', horizontal lines
// '-', vertical lines '|', blocks '#', the small dot the middle dot, and the round and
// square bullets (and the degree sign) the bullet.
struct TReplacement {
  const char* bytes;
  char16_t to;
};
constexpr TReplacement kLineDrawing[] = {
    {"\xC9\xBB\xC8\xBC\xCE\xDA\xBF\xC0\xD9\xC3\xC5\xD5\xB8\xD6\xB7\xD8\xD7\xD4\xBE\xD3\xBD", u'+'},
    {"\xCD\xCB\xCA\xC4\xC2\xC1\xD1\xD2\xCF\xD0", u'-'},
    {"\xBA\xCC\xB9\xB3\xB4\xC6\xB5\xC7\xB6", u'|'},
    {"\xF0\xDB\xDC\xDD\xDE\xDF\xB0\xB1\xB2", u'#'},
    {"\xFA", u'\u00B7'},
    {"\xF9\xF8\xFE", u'\u2022'},
};

// The character of every byte 80-FF after the replacements.
struct TDosTable {
  char16_t high[128];
  TDosTable() {
    for (int i = 0; i < 128; ++i) high[i] = util::Cp437Char(static_cast<unsigned char>(0x80 + i));
    for (const TReplacement& r : kLineDrawing)
      for (const char* p = r.bytes; *p; ++p) high[static_cast<unsigned char>(*p) - 0x80] = r.to;
  }
};

}  // namespace

QString DecodeDosText(QByteArrayView dosText) {
  static const TDosTable table;
  QString out;
  out.reserve(dosText.size());
  for (char c : dosText) {
    const auto b = static_cast<unsigned char>(c);
    out += b < 0x80 ? QChar(b) : QChar(table.high[b - 0x80]);
  }
  return out;
}

QByteArray ConvertDosChars(QByteArrayView text) {
  if (util::IsValidUtf8(text.data(), text.size())) return text.toByteArray();
  return DecodeDosText(text).toUtf8();
}

}  // namespace descfiles
