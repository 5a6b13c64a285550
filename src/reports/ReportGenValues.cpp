/*
 * Converts the report generator's options and the printed layout's settings to and from the values
 * under one store key. Loading reads the store into a tree, starts from a default-built struct and
 * replaces a default only with a value that passes the checks on type, length and range; an
 * unusable flag word gives way to a fixed fallback word. Saving packs flags into 32-bit words and
 * the other settings into byte layouts or strings, then sets them within one Update call. Pack and
 * Unpack, like Encode and Decode, agree on a layout that only their code spells out, so both
 * halves must change together.
 */
#include "reports/ReportGenValues.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "settings/FontData.h"
#include "settings/SettingsStore.h"

namespace reports {

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this file.
const QString kReportGenKey = QStringLiteral("ReportGen");

namespace {

using settings::StoreTree;
using settings::StoreValue;
using settings::ValueType;

const QString kColumns = QStringLiteral("Columns");
const QString kMainSettings = QStringLiteral("MainSettings");
const QString kReplaceDelimiter = QStringLiteral("ReplaceDelimiter");
const QString kSettings = QStringLiteral("Settings");
const QString kPrinter = QStringLiteral("Printer");
// Top, bottom, left, right: the load and save loops pair these names by index with their own
// arrays of margins, so the three orders must match.
const QString kMargins[4] = {QStringLiteral("TopMargin"), QStringLiteral("BottomMargin"),
                             QStringLiteral("LeftMargin"), QStringLiteral("RightMargin")};
const QString kPaperSize = QStringLiteral("PaperSize");
const QString kSectionColors = QStringLiteral("SectionColors");
constexpr int kMaxDelimiterLength = 5;

// The number in the name is not the section's index: the catalog heading, section 2, is stored as
// "ReportFont7".
QString FontValueName(int section) {
  return QStringLiteral("ReportFont") + QString::number(ReportFontDigit(section));
}

// Fixes the byte order as little-endian whatever the host, so ReadWord gets the same number back
// on any machine.
QByteArray Word(uint32_t w) {
  QByteArray bytes(4, '\0');
  qToLittleEndian<quint32>(w, bytes.data());
  return bytes;
}

// A negative size accepts any length; callers whose decoder checks the length itself leave it out.
std::optional<QByteArray> Binary(const StoreTree& tree, const QString& name, qsizetype size = -1) {
  const StoreValue* v = tree.Value(kReportGenKey, name);
  if (!v || v->type != ValueType::Binary) return std::nullopt;
  if (size >= 0 && v->binary.size() != size) return std::nullopt;
  return v->binary;
}

std::optional<uint32_t> ReadWord(const StoreTree& tree, const QString& name) {
  const auto bytes = Binary(tree, name, 4);
  if (!bytes) return std::nullopt;
  return qFromLittleEndian<quint32>(bytes->constData());
}

std::optional<QString> ReadText(const StoreTree& tree, const QString& name) {
  const StoreValue* v = tree.Value(kReportGenKey, name);
  if (!v || v->type != ValueType::String) return std::nullopt;
  return v->text;
}

// A row is used only when it names every column 1-15 exactly once.
bool ValidRow(const TColumnRow& row) {
  // The range test comes before seen[n] is touched. The row has exactly kMaxColumns places, so
  // numbers in range without a repeat must cover every column. Negating happens in int, so even
  // -128 becomes 128 and is refused.
  bool seen[kMaxColumns + 1] = {};
  for (int8_t b : row) {
    const int n = b < 0 ? -b : b;
    if (n < 1 || n > kMaxColumns || seen[n]) return false;
    seen[n] = true;
  }
  return true;
}

// Only ever turns a bit on; the packers therefore start from a zero word.
void SetBit(uint32_t& w, int bit, bool on) {
  if (on) w |= 1u << bit;
}
bool Bit(uint32_t w, int bit) { return (w >> bit) & 1u; }

}  // namespace

TColumnTable DefaultColumnTable() {
  TColumnTable t;
  for (TColumnRow& row : t)
    for (int i = 0; i < kMaxColumns; ++i) row[i] = static_cast<int8_t>(i + 1);
  return t;
}

std::vector<TPrintedColumn> PrintedColumns(const TColumnRow& row, const TReportList& list) {
  std::vector<TPrintedColumn> printed;
  // The row always has kMaxColumns entries, while the list may have fewer columns; the limit keeps
  // the index below within the list.
  const int count = std::min<int>(kMaxColumns, static_cast<int>(list.columns.size()));
  for (int8_t b : row) {
    const int column = b - 1;
    if (b <= 0 || column >= count) continue;
    printed.push_back({column, list.columns[column].caption, list.columns[column].align});
  }
  return printed;
}

std::vector<int8_t> ColumnEntries(const TColumnRow& row, int count) {
  std::vector<int8_t> entries;
  for (int8_t b : row)
    if ((b < 0 ? -b : b) <= count) entries.push_back(b);
  return entries;
}

// With a row starting 1, -2, 3 and entries 3, -1, the result starts 3, -1, -2: an entry brings its
// own sign, and the numbers not listed keep theirs.
TColumnRow WithColumnEntries(const TColumnRow& row, const std::vector<int8_t>& entries) {
  TColumnRow out = row;
  size_t i = 0;
  for (int8_t e : entries)
    if (i < out.size()) out[i++] = e;
  for (int8_t b : row) {
    // Compared without sign, so an entry that only changes the mark still replaces the old number
    // instead of doubling it.
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [b](int8_t e) { return (e < 0 ? -e : e) == (b < 0 ? -b : b); });
    if (!listed && i < out.size()) out[i++] = b;
  }
  // A repeated or out-of-range entry spoils the permutation, and then the old row comes back
  // unchanged.
  return ValidRow(out) ? out : row;
}

// The defaults pack to 7, the fallback word. Turning on sorting and choosing commas gives 1 + 2 +
// 16 + 32 = 51.
uint32_t PackMainSettings(const TReportGenValues& v) {
  uint32_t w = 0;
  SetBit(w, 0, v.print);
  SetBit(w, 1, v.replaceDelimiter);
  // Spaces, tab and comma take bits 2, 3 and 4, so the numeric values of TAsciiSep are part of the
  // stored format.
  SetBit(w, 2 + v.asciiSep, true);
  SetBit(w, 5, v.sortItems);
  // The catalog and disk flags are stored inverted: a clear bit means the heading is on.
  SetBit(w, 6, !v.catalogHeader);
  SetBit(w, 7, !v.diskHeader);
  SetBit(w, 8, v.folderHeader);
  return w;
}

void UnpackMainSettings(uint32_t w, TReportGenValues& v) {
  const uint32_t sep = (w >> 2) & 7u;
  // Exactly one delimiter bit: anything else is not a word this program wrote.
  if (sep != 1 && sep != 2 && sep != 4) w = kMainSettingsFallback;
  v.print = Bit(w, 0);
  v.replaceDelimiter = Bit(w, 1);
  v.asciiSep = Bit(w, 2) ? asSpaces : Bit(w, 3) ? asTab : asComma;
  v.sortItems = Bit(w, 5);
  v.catalogHeader = !Bit(w, 6);
  v.diskHeader = !Bit(w, 7);
  v.folderHeader = Bit(w, 8);
}

// The digits are a permutation of 1 to 9, so no two sections share a value. Changing one would
// make a stored font load into another section. The section must be in 0 to 8, as it is not
// checked.
int ReportFontDigit(int section) {
  static constexpr int kDigits[rsSectionCount] = {1, 2, 7, 8, 9, 3, 4, 5, 6};
  return kDigits[section];
}

std::array<TReportFont, rsSectionCount> TReportSettings::DefaultReportFonts() {
  using settings::fsBold;
  using settings::fsItalic;
  const QString times = QStringLiteral("Times New Roman"), arial = QStringLiteral("Arial");
  // Positional, in the order of TReportSectionNo and not of the value names' digits; a new section
  // needs its entry at the matching place.
  return {{{0, 8, fsItalic, times},
           {0, 22, fsBold, times},
           {0, 16, fsBold | fsItalic, arial},
           {0, 14, fsBold, arial},
           {0, 10, fsBold, times},
           {0, 10, fsBold | fsItalic, arial},
           {0, 9, 0, arial},
           {0, 9, fsItalic, arial},
           {0, 8, 0, arial}}};
}

std::array<int32_t, rsSectionCount> TReportSettings::DefaultSectionColors() {
  std::array<int32_t, rsSectionCount> c;
  // The array starts uninitialised, so the fill has to come before the one exception.
  c.fill(kColorWhite);
  c[rsCatalogHeading] = kColorYellow;
  return c;
}

// Headings, column headings and icons are stored inverted, which is why the defaults pack to just
// 15, the fallback word.
uint32_t PackReportSettings(const TReportSettings& s) {
  uint32_t w = 0;
  SetBit(w, 0, s.pageHeader);
  SetBit(w, 1, s.reportTitle);
  SetBit(w, 2, s.sectionSummary);
  SetBit(w, 3, s.pageFooter);
  SetBit(w, 4, !s.catalogHeading);
  SetBit(w, 5, !s.diskHeading);
  SetBit(w, 6, !s.folderHeading);
  SetBit(w, 7, !s.columnHeadings);
  SetBit(w, 8, s.portrait);
  // Units take bits 9 and 10: inches with otherwise default settings give 512 + 15 = 527.
  w |= static_cast<uint32_t>(s.units) << 9;
  SetBit(w, 11, !s.icons);
  return w;
}

void UnpackReportSettings(uint32_t w, TReportSettings& s) {
  // Two bits can hold 3, which no unit has. The whole word is then replaced, so the other flags
  // return to their defaults too; this must precede the reads below.
  if (((w >> 9) & 3u) > ruPixels) w = kReportSettingsFallback;
  s.pageHeader = Bit(w, 0);
  s.reportTitle = Bit(w, 1);
  s.sectionSummary = Bit(w, 2);
  s.pageFooter = Bit(w, 3);
  s.catalogHeading = !Bit(w, 4);
  s.diskHeading = !Bit(w, 5);
  s.folderHeading = !Bit(w, 6);
  s.columnHeadings = !Bit(w, 7);
  s.portrait = Bit(w, 8);
  s.units = static_cast<TReportUnits>((w >> 9) & 3u);
  s.icons = !Bit(w, 11);
}

// Codes up to 47 map to themselves, 48 to 66 skip two numbers (48 gives 50, 66 gives 68), and 67
// gives 256. Codes past the last give 0, like no choice.
int ReportPaperNumber(uint8_t code) {
  if (code == 0 || code > kLastPaperCode) return 0;
  if (code <= 47) return code;
  if (code <= 66) return code + 2;
  return 256;
}

QByteArray EncodeExtended(double value) {
  QByteArray bytes(10, '\0');
  // Zero has no leading one bit to normalise, so it is stored as ten zero bytes, and so is an
  // infinity or NaN.
  if (!std::isfinite(value) || value == 0) return bytes;
  int exponent = 0;
  const double m = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  // The format keeps its leading one bit explicitly, so m scaled by 2^64 fills the mantissa with
  // the top bit set. For 10, m is 0.625 and exponent 4: the mantissa is 0xA000000000000000.
  const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(m, 64));
  // The mantissa reads as 1.x, not 0.5 to 1, hence the minus one before the bias: for 10, 4 - 1 +
  // 16383 = 16386.
  const uint16_t se = static_cast<uint16_t>((value < 0 ? 0x8000 : 0) | (exponent - 1 + 16383));
  qToLittleEndian<quint64>(mantissa, bytes.data());
  qToLittleEndian<quint16>(se, bytes.data() + 8);
  return bytes;
}

std::optional<double> DecodeExtended(const QByteArray& bytes) {
  if (bytes.size() != 10) return std::nullopt;
  const uint64_t mantissa = qFromLittleEndian<quint64>(bytes.constData());
  const uint16_t se = qFromLittleEndian<quint16>(bytes.constData() + 8);
  const int exponent = se & 0x7FFF;
  if (exponent == 0x7FFF) return std::nullopt;
  // Undoes the bias and the 63 fraction bits: for 10, 0xA000000000000000 times 2^-60. A value
  // beyond the range of double turns infinite here and is refused next.
  const double v = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  if (!std::isfinite(v)) return std::nullopt;
  return (se & 0x8000) ? -v : v;
}

QByteArray EncodeReportFont(const TReportFont& font) {
  QByteArray name = font.name.toUtf8();
  // The length has a single byte, so 255 bytes of UTF-8 is the most it can describe.
  if (name.size() > 255) name.truncate(255);
  QByteArray out(10, '\0');
  qToLittleEndian<qint32>(font.color, out.data());
  qToLittleEndian<qint32>(font.size, out.data() + 4);
  out[8] = static_cast<char>(font.style & 0x0F);
  out[9] = static_cast<char>(name.size());
  out += name;
  out += '\0';
  return out;
}

std::optional<TReportFont> DecodeReportFont(const QByteArray& bytes) {
  if (bytes.size() < 11) return std::nullopt;
  // Read as unsigned, or lengths above 127 would come out negative.
  const int length = static_cast<uint8_t>(bytes[9]);
  // Ten header bytes, the name and a closing zero: "Arial" takes 16 bytes. An empty name is
  // refused, so the section keeps its default font.
  if (bytes.size() != 11 + length || length == 0) return std::nullopt;
  TReportFont f;
  f.color = qFromLittleEndian<qint32>(bytes.constData());
  f.size = qFromLittleEndian<qint32>(bytes.constData() + 4);
  f.style = static_cast<uint8_t>(bytes[8]) & 0x0F;
  f.name = QString::fromUtf8(bytes.mid(10, length));
  if (f.size < 1 || f.size > 500) return std::nullopt;
  return f;
}

TReportGenValues LoadReportGenValues(const settings::SettingsStore& store) {
  TReportGenValues v;
  StoreTree tree;
  store.Read(tree);
  if (const auto bytes = Binary(tree, kColumns, kSourceCount * kMaxColumns)) {
    for (int s = 0; s < kSourceCount; ++s) {
      TColumnRow row;
      for (int i = 0; i < kMaxColumns; ++i) row[i] = static_cast<int8_t>((*bytes)[s * kMaxColumns + i]);
      // Rows are judged one by one; a bad one leaves only its own source at the default order.
      if (ValidRow(row)) v.columns[s] = row;
    }
  }
  UnpackMainSettings(ReadWord(tree, kMainSettings).value_or(kMainSettingsFallback), v);
  // Limits the text to five UTF-16 units; a stored empty string is taken as it is.
  if (const auto text = ReadText(tree, kReplaceDelimiter)) v.delimiter = text->left(kMaxDelimiterLength);
  return v;
}

bool SaveReportGenValues(settings::SettingsStore& store, const TReportGenValues& v) {
  // Rows back to back in source order, signs kept as two's complement bytes, as the loader indexes
  // them.
  QByteArray columns;
  for (const TColumnRow& row : v.columns)
    for (int8_t b : row) columns += static_cast<char>(b);
  return store.Update([&](StoreTree& tree) {
    tree.SetValue(kReportGenKey, kColumns, StoreValue::Binary(columns));
    tree.SetValue(kReportGenKey, kMainSettings, StoreValue::Binary(Word(PackMainSettings(v))));
    tree.SetValue(kReportGenKey, kReplaceDelimiter, StoreValue::String(v.delimiter));
  });
}

TReportSettings LoadReportSettings(const settings::SettingsStore& store) {
  TReportSettings s;
  StoreTree tree;
  store.Read(tree);
  UnpackReportSettings(ReadWord(tree, kSettings).value_or(kReportSettingsFallback), s);
  if (const auto printer = ReadText(tree, kPrinter)) s.printer = *printer;
  double* margins[4] = {&s.topMargin, &s.bottomMargin, &s.leftMargin, &s.rightMargin};
  // Each margin stands alone: a missing, undecodable or negative one leaves just that side at its
  // default.
  for (int i = 0; i < 4; ++i)
    if (const auto bytes = Binary(tree, kMargins[i]))
      if (const auto m = DecodeExtended(*bytes); m && *m >= 0) *margins[i] = *m;
  // Code 0 passes too, as it stands for the printer's current paper.
  if (const auto paper = Binary(tree, kPaperSize, 1))
    if (static_cast<uint8_t>((*paper)[0]) <= kLastPaperCode) s.paperSize = static_cast<uint8_t>((*paper)[0]);
  for (int i = 0; i < rsSectionCount; ++i)
    if (const auto bytes = Binary(tree, FontValueName(i)))
      if (const auto font = DecodeReportFont(*bytes)) s.fonts[i] = *font;
  // The colours are one block, so a wrong length drops all nine, unlike the fonts, which are
  // separate values.
  if (const auto colors = Binary(tree, kSectionColors, 4 * rsSectionCount))
    for (int i = 0; i < rsSectionCount; ++i)
      s.colors[i] = qFromLittleEndian<qint32>(colors->constData() + 4 * i);
  return s;
}

bool SaveReportSettings(settings::SettingsStore& store, const TReportSettings& s) {
  return store.Update([&](StoreTree& tree) {
    tree.SetValue(kReportGenKey, kSettings, StoreValue::Binary(Word(PackReportSettings(s))));
    tree.SetValue(kReportGenKey, kPrinter, StoreValue::String(s.printer));
    // Same order as kMargins and as the pointers in LoadReportSettings.
    const double margins[4] = {s.topMargin, s.bottomMargin, s.leftMargin, s.rightMargin};
    for (int i = 0; i < 4; ++i)
      tree.SetValue(kReportGenKey, kMargins[i], StoreValue::Binary(EncodeExtended(margins[i])));
    tree.SetValue(kReportGenKey, kPaperSize,
                  StoreValue::Binary(QByteArray(1, static_cast<char>(s.paperSize))));
    for (int i = 0; i < rsSectionCount; ++i)
      tree.SetValue(kReportGenKey, FontValueName(i), StoreValue::Binary(EncodeReportFont(s.fonts[i])));
    QByteArray colors(4 * rsSectionCount, '\0');
    for (int i = 0; i < rsSectionCount; ++i) qToLittleEndian<qint32>(s.colors[i], colors.data() + 4 * i);
    tree.SetValue(kReportGenKey, kSectionColors, StoreValue::Binary(colors));
  });
}

}  // namespace reports
