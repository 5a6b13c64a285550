#include "descfiles/DosText.h"

#include "util/Text.h"

namespace descfiles {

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
    for (int i = 0; i < 128; ++i) high[i] = kCp437High[i];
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
