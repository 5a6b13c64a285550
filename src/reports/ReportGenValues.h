#pragma once
// The report generator's stored values (the store's "ReportGen" key): the column table and
// the generator's options, and the report settings (page, sections, fonts, colours) that
// the printed layout applies. Reading never fails: a value that is absent or malformed
// leaves its default.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "reports/LineStream.h"
#include "reports/ReportList.h"

namespace settings {
class SettingsStore;
}

namespace reports {

// The column table: per source, the report's column order; +n = column n of the source
// list (1-based) printed, -n = listed but not printed.
using TColumnRow = std::array<int8_t, kMaxColumns>;
using TColumnTable = std::array<TColumnRow, kSourceCount>;
TColumnTable DefaultColumnTable();  // every row 1, 2, ..., 15

// The printed columns of a source list by a row of the column table: the row's order,
// marked entries only, columns the list does not have left out.
std::vector<TPrintedColumn> PrintedColumns(const TColumnRow& row, const TReportList& list);

// The entries of a row that name columns of a list of `count` columns, in row order
// (+n marked, -n not); and the row with `entries` put first, the other numbers after them
// in their old order.
std::vector<int8_t> ColumnEntries(const TColumnRow& row, int count);
TColumnRow WithColumnEntries(const TColumnRow& row, const std::vector<int8_t>& entries);

enum TAsciiSep : uint8_t { asSpaces = 0, asTab = 1, asComma = 2 };

// The generator's own options ("Columns", "MainSettings", "ReplaceDelimiter").
struct TReportGenValues {
  TColumnTable columns = DefaultColumnTable();
  bool print = true;  // clear: save as a text file
  bool replaceDelimiter = true;
  TAsciiSep asciiSep = asSpaces;
  bool sortItems = false;
  bool catalogHeader = true;
  bool diskHeader = true;
  bool folderHeader = false;
  QString delimiter = QStringLiteral("_");
  bool operator==(const TReportGenValues&) const = default;
};

constexpr uint32_t kMainSettingsFallback = 7;
uint32_t PackMainSettings(const TReportGenValues& v);
void UnpackMainSettings(uint32_t word, TReportGenValues& v);

// The nine sections of a printed report, in the order of the settings dialog and of
// "SectionColors".
enum TReportSectionNo : int {
  rsPageHeader = 0,
  rsReportTitle,
  rsCatalogHeading,
  rsDiskHeading,
  rsFolderHeading,
  rsColumnHeaders,
  rsReportDetails,
  rsSectionSummary,
  rsPageFooter,
  rsSectionCount
};
// The digit of a section's "ReportFont" value name.
int ReportFontDigit(int section);

enum TReportUnits : uint8_t { ruMillimetres = 0, ruInches = 1, ruPixels = 2 };

// A section font as stored: colour as 0x00BBGGRR, size in points, style bits of
// settings::TFontStyleBit.
struct TReportFont {
  int32_t color = 0;
  int32_t size = 9;
  uint8_t style = 0;
  QString name;
  bool operator==(const TReportFont&) const = default;
};

constexpr int32_t kColorWhite = 0xFFFFFF;
constexpr int32_t kColorYellow = 0x00FFFF;

// The report settings ("Settings", "Printer", margins, "PaperSize", "ReportFont1".."9",
// "SectionColors").
struct TReportSettings {
  bool pageHeader = true;
  bool reportTitle = true;
  bool sectionSummary = true;
  bool pageFooter = true;
  bool catalogHeading = true;
  bool diskHeading = true;
  bool folderHeading = true;
  bool columnHeadings = true;
  bool portrait = false;
  TReportUnits units = ruMillimetres;
  bool icons = true;
  QString printer;
  double topMargin = 10, bottomMargin = 10, leftMargin = 10, rightMargin = 10;
  uint8_t paperSize = 0;  // 0 = the printer's current paper; see ReportPaperNumber
  std::array<TReportFont, rsSectionCount> fonts = DefaultReportFonts();
  std::array<int32_t, rsSectionCount> colors = DefaultSectionColors();
  bool operator==(const TReportSettings&) const = default;

  static std::array<TReportFont, rsSectionCount> DefaultReportFonts();
  static std::array<int32_t, rsSectionCount> DefaultSectionColors();
};

constexpr uint32_t kReportSettingsFallback = 15;
uint32_t PackReportSettings(const TReportSettings& s);
void UnpackReportSettings(uint32_t word, TReportSettings& s);

// The platform paper number of a report paper-size code (0 = none, the printer's own).
int ReportPaperNumber(uint8_t code);
constexpr uint8_t kLastPaperCode = 67;

// 80-bit extended floats as the margins are stored; nothing for a value that is not 10
// bytes or not a finite number.
QByteArray EncodeExtended(double value);
std::optional<double> DecodeExtended(const QByteArray& bytes);

// The "ReportFont" value; nothing when it is malformed.
QByteArray EncodeReportFont(const TReportFont& font);
std::optional<TReportFont> DecodeReportFont(const QByteArray& bytes);

// Store access. Loads keep the defaults of every value that is absent or malformed;
// saves return false when the store could not be written.
extern const QString kReportGenKey;  // "ReportGen"
TReportGenValues LoadReportGenValues(const settings::SettingsStore& store);
bool SaveReportGenValues(settings::SettingsStore& store, const TReportGenValues& v);
TReportSettings LoadReportSettings(const settings::SettingsStore& store);
bool SaveReportSettings(settings::SettingsStore& store, const TReportSettings& s);

}  // namespace reports
