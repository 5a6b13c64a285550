/*
 * Lets the user edit the report settings, with `settings_` as the set in effect and `editing_` as
 * a working copy. Execute() loads the copy and the widgets through Show(), and on OK takes over
 * what Read() returns and saves it. Marks, page choices and margins stay in their widgets until
 * then, while fonts and colours go into `editing_` as soon as they are chosen, because one sample
 * label serves all sections. Several lists are tied to the settings by position alone, so the
 * order of their items matters.
 */
#include "reports/forms/TRepSettingsForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/FontData.h"

namespace reports::forms {

namespace {

// Indexed by section number, as are the fonts and colours, so the names must keep the order of the
// section constants.
const char* const kSectionNames[rsSectionCount] = {
    "Page Header",    "Report Title",   "Catalog Heading", "Disk Heading",   "Folder Heading",
    "Column Headers", "Report Details", "Section Summary", "Page Footer"};

// The include marks the dialog shows, in its order.
constexpr int kIncluded[8] = {rsPageHeader,     rsReportTitle,   rsCatalogHeading, rsDiskHeading,
                              rsFolderHeading, rsColumnHeaders, rsSectionSummary, rsPageFooter};

// Gives a pointer, so that Show() can read and Read() can write through the same mapping. A
// section without a case of its own gets the page footer's mark.
bool* IncludeMark(TReportSettings& s, int section) {
  switch (section) {
    case rsPageHeader: return &s.pageHeader;
    case rsReportTitle: return &s.reportTitle;
    case rsCatalogHeading: return &s.catalogHeading;
    case rsDiskHeading: return &s.diskHeading;
    case rsFolderHeading: return &s.folderHeading;
    case rsColumnHeaders: return &s.columnHeadings;
    case rsSectionSummary: return &s.sectionSummary;
    default: return &s.pageFooter;
  }
}

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor ToColor(int32_t colorRef) {
  return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}
// The reverse of ToColor(); transparency is dropped.
int32_t ToColorRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// A QFont has no colour, so ShowSection() applies that part through the palette.
QFont ToFont(const TReportFont& f) {
  QFont font(f.name, f.size);
  font.setBold(f.style & settings::fsBold);
  font.setItalic(f.style & settings::fsItalic);
  font.setUnderline(f.style & settings::fsUnderline);
  font.setStrikeOut(f.style & settings::fsStrikeOut);
  return font;
}

}  // namespace

// `section` is used as an index unchecked and must lie in 0 to rsSectionCount - 1.
QString ReportSectionName(int section) { return QString::fromLatin1(kSectionNames[section]); }

TRepSettingsForm::TRepSettingsForm(settings::SettingsStore& store, QWidget* parent)
    : QDialog(parent), store_(store), settings_(LoadReportSettings(store)) {
  setObjectName("RepSettingsForm");
  setWindowTitle("Report Settings");
  auto* layout = new QVBoxLayout(this);

  // The widgets are created without a parent; the dialog becomes their owner when the layouts
  // holding them are added to its own.
  auto* include = new QGroupBox("Include in Report");
  auto* includeLayout = new QVBoxLayout(include);
  // Box i belongs to section kIncluded[i], here and in Show() and Read().
  for (int i = 0; i < 8; ++i) includeLayout->addWidget(include_[i] = new QCheckBox(ReportSectionName(kIncluded[i])));
  includeLayout->addWidget(icons_ = new QCheckBox("Include icons in report"));
  icons_->setObjectName("IconsCheck");

  auto* page = new QGroupBox("Page");
  auto* form = new QFormLayout(page);
  printer_ = new QComboBox;
  printer_->setObjectName("PrinterCombo");
  form->addRow("Printer:", printer_);
  orientation_ = new QComboBox;
  // Index 1 means portrait to Show() and Read().
  orientation_->addItems({"Landscape", "Portrait"});
  form->addRow("Orientation:", orientation_);
  units_ = new QComboBox;
  // The index is cast straight to TReportUnits, so the items must follow the order of its values.
  units_->addItems({"Millimeters", "Inches", "Pixels"});
  form->addRow("Units:", units_);
  // Top, bottom, left, right: Show() and Read() list the margins in this same order.
  const char* const marginNames[4] = {"Top margin:", "Bottom margin:", "Left margin:", "Right margin:"};
  for (int i = 0; i < 4; ++i) {
    margins_[i] = new QDoubleSpinBox;
    margins_[i]->setRange(0, 10000);
    // The box rounds what it is given to two decimals, so a finer margin comes back from Read()
    // rounded.
    margins_[i]->setDecimals(2);
    form->addRow(marginNames[i], margins_[i]);
  }
  paper_ = new QComboBox;
  paper_->setObjectName("PaperCombo");
  paper_->addItem("Default");
  // With "Default" at 0, an item's index is its paper code. A size Qt does not know still gets an
  // item, since leaving it out would shift every code after it.
  for (int code = 1; code <= kLastPaperCode; ++code) {
    const QPageSize size(QPageSize::id(ReportPaperNumber(static_cast<uint8_t>(code))));
    paper_->addItem(size.isValid() ? size.name() : QStringLiteral("Paper %1").arg(ReportPaperNumber(uint8_t(code))));
  }
  form->addRow("Paper size:", paper_);

  auto* look = new QGroupBox("Fonts and Colors");
  auto* lookLayout = new QVBoxLayout(look);
  sections_ = new QListWidget;
  for (int i = 0; i < rsSectionCount; ++i) sections_->addItem(ReportSectionName(i));
  sample_ = new QLabel("AaBbYyZz");
  sample_->setAutoFillBackground(true);
  sample_->setMinimumHeight(40);
  auto* fontBtn = new QPushButton("Font...");
  auto* colorBtn = new QPushButton("Background...");
  lookLayout->addWidget(sections_);
  lookLayout->addWidget(sample_);
  auto* lookButtons = new QHBoxLayout;
  lookButtons->addWidget(fontBtn);
  lookButtons->addWidget(colorBtn);
  lookLayout->addLayout(lookButtons);

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(include);
  left->addWidget(page);
  columns->addLayout(left);
  columns->addWidget(look);
  layout->addLayout(columns);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(sections_, &QListWidget::currentRowChanged, this, &TRepSettingsForm::ShowSection);
  connect(fontBtn, &QPushButton::clicked, this, &TRepSettingsForm::ChooseFont);
  connect(colorBtn, &QPushButton::clicked, this, &TRepSettingsForm::ChooseColor);
}

void TRepSettingsForm::Show(const TReportSettings& s) {
  editing_ = s;
  for (int i = 0; i < 8; ++i) include_[i]->setChecked(*IncludeMark(editing_, kIncluded[i]));
  icons_->setChecked(s.icons);
  orientation_->setCurrentIndex(s.portrait ? 1 : 0);
  units_->setCurrentIndex(s.units);
  const double margins[4] = {s.topMargin, s.bottomMargin, s.leftMargin, s.rightMargin};
  for (int i = 0; i < 4; ++i) margins_[i]->setValue(margins[i]);
  paper_->setCurrentIndex(s.paperSize);
  ShowPrinters(s.printer);
  sections_->setCurrentRow(0);
  // Called directly because setCurrentRow() sends no signal when row 0 is already current, and the
  // sample would keep the look of the earlier settings.
  ShowSection(0);
}

TReportSettings TRepSettingsForm::Read() const {
  // Starting from the working copy carries over the fonts and colours, which have no widget to be
  // read from.
  TReportSettings s = editing_;
  for (int i = 0; i < 8; ++i) *IncludeMark(s, kIncluded[i]) = include_[i]->isChecked();
  s.icons = icons_->isChecked();
  s.portrait = orientation_->currentIndex() == 1;
  s.units = static_cast<TReportUnits>(units_->currentIndex());
  double* margins[4] = {&s.topMargin, &s.bottomMargin, &s.leftMargin, &s.rightMargin};
  for (int i = 0; i < 4; ++i) *margins[i] = margins_[i]->value();
  s.paperSize = static_cast<uint8_t>(paper_->currentIndex());
  // Takes the item's data, not its text: the default entry gives an empty name, and a printer
  // marked "(not installed)" its plain name.
  s.printer = printer_->currentData().toString();
  return s;
}

void TRepSettingsForm::ShowPrinters(const QString& chosen) {
  printer_->clear();
  printer_->addItem("(default printer)", QString());
  for (const QString& name : QPrinterInfo::availablePrinterNames()) printer_->addItem(name, name);
  // A printer that is gone stays chosen until another is, so a passing absence loses nothing.
  if (!chosen.isEmpty() && printer_->findData(chosen) < 0) printer_->addItem(chosen + " (not installed)", chosen);
  // findData() gives -1 for no match, which becomes 0, the default printer's entry.
  printer_->setCurrentIndex(std::max(0, printer_->findData(chosen)));
}

void TRepSettingsForm::ShowSection(int section) {
  // The list reports row -1 when nothing is selected.
  if (section < 0 || section >= rsSectionCount) return;
  sample_->setFont(ToFont(editing_.fonts[section]));
  QPalette p = sample_->palette();
  p.setColor(QPalette::Window, ToColor(editing_.colors[section]));
  p.setColor(QPalette::WindowText, ToColor(editing_.fonts[section].color));
  sample_->setPalette(p);
}

void TRepSettingsForm::ChooseFont() {
  const int section = sections_->currentRow();
  if (section < 0) return;
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, ToFont(editing_.fonts[section]), this, "Font");
  if (!ok) return;
  // The font's colour is left as it was, since the dialog's result carries none.
  TReportFont& f = editing_.fonts[section];
  f.name = font.family();
  // pointSize() is -1 for a font sized in pixels; the floor turns that into 1.
  f.size = std::max(1, font.pointSize());
  f.style = (font.bold() ? settings::fsBold : 0) | (font.italic() ? settings::fsItalic : 0) |
            (font.underline() ? settings::fsUnderline : 0) | (font.strikeOut() ? settings::fsStrikeOut : 0);
  ShowSection(section);
}

void TRepSettingsForm::ChooseColor() {
  const int section = sections_->currentRow();
  if (section < 0) return;
  const QColor c = QColorDialog::getColor(ToColor(editing_.colors[section]), this, "Background");
  // An invalid colour means that the dialog was cancelled.
  if (!c.isValid()) return;
  editing_.colors[section] = ToColorRef(c);
  ShowSection(section);
}

bool TRepSettingsForm::Execute() {
  Show(settings_);
  if (exec() != QDialog::Accepted) {
    // Cancel reads the store again, so the settings in effect afterwards are the stored ones.
    settings_ = LoadReportSettings(store_);
    return false;
  }
  settings_ = Read();
  // The settings stay in effect for this run even when the store cannot be written.
  SaveReportSettings(store_, settings_);
  return true;
}

}  // namespace reports::forms
