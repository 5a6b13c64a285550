// The criteria pages of the search window and their defaults.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalogio/CatalogSession.h"
#include "search/SearchScope.h"
#include "search/forms/ItemListView.h"
#include "search/forms/TFoundListModel.h"
#include "search/forms/TSearchForm.h"
#include "uiservices/forms/WidgetNames.h"

namespace search::forms {

namespace {

using ui::forms::Named;
using ui::forms::Check;

// Builds the criteria pages, sets their defaults and turns the state of their widgets into a
// TSearchInput. Each Create method makes one page and connects its signals, mostly to
// UpdateVisibility and UpdateButtons, which work everything out again from the widgets.
// ResetCriteria writes the defaults and Input reads the values back, so a new criterion needs a
// place in both. duplicates_ is shared by all of this: it decides which groups are offered and
// which of them Input reports. Combo indexes serve directly as mode values, so the order of the
// texts has to match the constants.
QComboBox* Combo(const char* name, const QStringList& items) {
  auto* c = Named(new QComboBox, name);
  c->addItems(items);
  return c;
}
}  // namespace

QWidget* TSearchForm::CreateMainSheet() {
  auto* page = Named(new QWidget, "MainSheet");
  auto* layout = new QVBoxLayout(page);
  auto* groups = new QGroupBox(" Check groups to search by: ");
  auto* g = new QVBoxLayout(groups);
  g->addWidget(byName_ = Check("ByNameCheck", "Search by &Name or Attributes"));
  g->addWidget(byDesc_ = Check("ByDescCheck", "Search by &Descriptions"));
  g->addWidget(byCategory_ = Check("ByCategoryCheck", "Search by &Categories"));
  g->addWidget(bySize_ = Check("BySizeCheck", "Search by Item &Size"));
  g->addWidget(byDate_ = Check("ByDateCheck", "Search by Item Da&te"));
  g->addWidget(byDuplicatesLabel_ = Named(new QLabel("Check the upper checkbox to only search for "
                                                     "duplicate items that match by name or file "
                                                     "mask."),
                                          "ByDuplicatesLabel"));
  byDuplicatesLabel_->setWordWrap(true);
  auto* kinds = new QGroupBox("Search for these items:");
  auto* k = new QGridLayout(kinds);
  k->addWidget(forFiles_ = Check("SearchForFiles", "F&iles"), 0, 0);
  k->addWidget(forFolders_ = Check("SearchForFolders", "F&olders"), 0, 1);
  k->addWidget(forDisks_ = Check("SearchForDisks", "Dis&ks"), 0, 2);
  // The box and the rest of its sentence side by side, whatever the width of the columns.
  auto* compressed = new QHBoxLayout;
  compressed->setSpacing(0);
  compressed->addWidget(forCompressed_ = Check("SearchForCompressed", "Do not search for"));
  compressed->addWidget(new QLabel("items inside archive files"));
  compressed->addStretch();
  k->addLayout(compressed, 1, 0, 1, 3);
  // The empty fourth column takes the spare width and keeps the three boxes together at the left.
  k->setColumnStretch(3, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(groups);
  row->addWidget(kinds);
  layout->addLayout(row);
  layout->addWidget(clearResults_ = Check("ClearResultsCheck", "Clear &previous search results"));
  layout->addWidget(showLimit_ = Check("ShowLimitCheck", "&Limit search to specific disks"));
  layout->addWidget(showSettings_ = Check("ShowSettingsCheck", "Show Ad&vanced Search Settings"));
  layout->addStretch();
  // Ticked here because ResetCriteria leaves this box alone: a new set of criteria does not change
  // what the user chose for the old results.
  clearResults_->setChecked(true);
  for (QCheckBox* box : {byName_, byDesc_, byCategory_, bySize_, byDate_})
    connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
      // The page is looked up when the box is toggled, not when it is connected, so the member may
      // be filled in later by the other Create methods. It must be set before a box is first
      // toggled, though.
      QWidget* page = box == byName_ ? nameSheet_ : box == byDesc_ ? descSheet_
                      : box == byCategory_ ? categorySheet_ : box == bySize_ ? sizeSheet_
                                                                              : dateSheet_;
      // Comes before ShowPage, because the tab of a group just ticked is still hidden and has to
      // be visible before it is made current. Unticking only hides the tab; the page keeps its
      // values.
      UpdateVisibility();
      if (on) ShowPage(page);
      UpdateButtons();
    });
  // These boxes matter in both modes: UpdateDuplicateSettings disables the duplicate boxes when
  // none of the three kinds is ticked.
  for (QCheckBox* box : {forFiles_, forFolders_, forDisks_})
    connect(box, &QCheckBox::toggled, this, [this] {
      UpdateButtons();
      UpdateDuplicateSettings();
    });
  for (QCheckBox* box : {showLimit_, showSettings_})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateVisibility(); });
  return page;
}

QWidget* TSearchForm::CreateNameSheet() {
  auto* page = Named(new QWidget, "NameSheet");
  auto* layout = new QGridLayout(page);
  // The index is the name mode: Input passes it on as it is, and NameModeChanged uses it to pick
  // the label and the remembered text. A new entry has to go in at the same place in all of them.
  nameCombo_ = Combo("NameCombo", {"Part of Filename", "File Mask (wildcards)", "Exact Filename",
                                   "File Extension", "File Type"});
  layout->addWidget(nameCombo_, 0, 0, 1, 2);
  layout->addWidget(nameLabel_ = Named(new QLabel("Search for:"), "NameLabel"), 1, 0);
  layout->addWidget(nameEdit_ = Named(new QLineEdit, "NameEdit"), 1, 1);
  layout->addWidget(fileTypeCombo_ = Named(new QComboBox, "FileTypeCombo"), 2, 1);
  layout->addWidget(fileCase_ = Check("FileCaseCheck", "Case sensitive search"), 3, 1);
  auto* attrs = new QGroupBox("Attributes");
  attrsBox_ = attrs;
  auto* a = new QHBoxLayout(attrs);
  // The order is shared with the states array in Input, which pairs the boxes with the attributes
  // by index alone.
  const char* names[4] = {"AttrArchiveCheck", "AttrHiddenCheck", "AttrSystemCheck",
                          "AttrReadOnlyCheck"};
  const char* captions[4] = {"Archive", "Hidden", "System", "Read-Only"};
  for (int i = 0; i < 4; ++i) {
    attrs_[i] = Check(names[i], captions[i]);
    // The third, partly checked state means that the attribute does not matter. Checked asks for
    // it to be set, unchecked for it to be clear.
    attrs_[i]->setTristate(true);
    a->addWidget(attrs_[i]);
  }
  layout->addWidget(attrs, 4, 0, 1, 2);
  layout->setRowStretch(5, 1);
  // Connected after the combo is filled. Adding the first item changes the current index, and
  // NameModeChanged would then run while the form is only partly built.
  connect(nameCombo_, &QComboBox::currentIndexChanged, this, &TSearchForm::NameModeChanged);
  connect(nameEdit_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  return page;
}

QWidget* TSearchForm::CreateDescSheet() {
  auto* page = Named(new QWidget, "DescSheet");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(descAny_ = Named(new QRadioButton("Find items with any description"),
                                     "DescAnyRadio"));
  layout->addWidget(descText_ = Named(
                        new QRadioButton("Find items with the following text in description:"),
                        "DescTextRadio"));
  layout->addWidget(descEdit_ = Named(new QLineEdit, "DescEdit"));
  layout->addWidget(descCase_ = Check("DescCaseCheck", "Case sensitive search"));
  layout->addWidget(descNone_ = Named(new QRadioButton("Find items without description"),
                                      "DescNoneRadio"));
  layout->addStretch();
  // One connection is enough: the radio buttons share a parent and exclude each other, so choosing
  // either of the others turns this one off and disables the text field and its case box.
  connect(descText_, &QRadioButton::toggled, this, [this](bool on) {
    descEdit_->setEnabled(on);
    descCase_->setEnabled(on);
  });
  return page;
}

QWidget* TSearchForm::CreateCategorySheet() {
  auto* page = Named(new QWidget, "CategorySheet");
  auto* layout = new QGridLayout(page);
  layout->addWidget(categoryLabel_ = new QLabel("By Categories:"), 0, 0);
  layout->addWidget(flagsLabel_ = new QLabel("By Flags:"), 0, 1);
  layout->addWidget(categoryList_ = Named(new QListWidget, "CategoryList"), 1, 0);
  layout->addWidget(flagsList_ = Named(new QListWidget, "FlagsList"), 1, 1);
  for (QListWidget* list : {categoryList_, flagsList_})
    connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem* item) {
      // Row n of a list stands for entry n of its choices, so the two must be kept in the same
      // order. Find reads the ticks from the choices, not from the widgets.
      QList<TChoice>& choices = list == categoryList_ ? categoryChoices_ : flagChoices_;
      const int row = list->row(item);
      // The signal also comes for changes other than a tick; then the same value is written again.
      // A row without an entry is passed over.
      if (row >= 0 && row < choices.size()) choices[row].ticked = item->checkState() == Qt::Checked;
    });
  return page;
}

QWidget* TSearchForm::CreateSizeSheet() {
  auto* page = Named(new QWidget, "SizeSheet");
  auto* layout = new QGridLayout(page);
  // The two range modes have to stay last, as UpdateVisibility takes every index from smBetween on
  // as needing a second value.
  sizeCombo_ = Combo("SizeCombo", {"(none)", "Equal To", "Smaller Than", "Larger Than", "Between",
                                   "Not Between"});
  layout->addWidget(new QLabel("Item Size must be"), 0, 0);
  layout->addWidget(sizeCombo_, 0, 1);
  const char* values[3] = {"SizeValue1", "SizeValue2", "SizeValue3"};
  const char* units[3] = {"SizeUnits1", "SizeUnits2", "SizeUnits3"};
  for (int i = 0; i < 3; ++i) {
    sizeValues_[i] = Named(new QLineEdit("0"), values[i]);
    // Allows up to nine digits, then a point or comma with decimals: "12,5" passes, "-1" and a
    // tenth digit do not. An empty field passes as well, so NormalizeSizeValue can be handed an
    // empty text.
    sizeValues_[i]->setValidator(new QRegularExpressionValidator(
        QRegularExpression("[0-9]{0,9}([.,][0-9]*)?"), sizeValues_[i]));
    sizeUnits_[i] = Combo(units[i], {"Bytes", "KB", "MB", "GB"});
    // Only the two sizes are normalized when editing ends; the third field, the tolerance, stays
    // as typed.
    if (i < 2)
      connect(sizeValues_[i], &QLineEdit::editingFinished, this, [this, i] {
        // The result may carry another unit as well as another text, so both widgets are written
        // back.
        const TSizeValue v = NormalizeSizeValue({sizeValues_[i]->text(), sizeUnits_[i]->currentIndex()});
        sizeValues_[i]->setText(v.text);
        sizeUnits_[i]->setCurrentIndex(v.unit);
      });
  }
  sizeUnits_[2]->addItem("TB");
  layout->addWidget(sizeValues_[0], 1, 0);
  layout->addWidget(sizeUnits_[0], 1, 1);
  layout->addWidget(sizeAnd_ = new QLabel("and"), 2, 0);
  layout->addWidget(sizeValues_[1], 3, 0);
  layout->addWidget(sizeUnits_[1], 3, 1);
  layout->addWidget(sizeTolerance_ = Check("SizeAllowTolerance", "Allow tolerance of"), 4, 0);
  layout->addWidget(sizeValues_[2], 5, 0);
  layout->addWidget(sizeUnits_[2], 5, 1);
  layout->setRowStretch(6, 1);
  layout->setColumnStretch(2, 1);  // the fields stay by their labels
  connect(sizeCombo_, &QComboBox::currentIndexChanged, this, [this] { UpdateVisibility(); });
  return page;
}

QWidget* TSearchForm::CreateDateSheet() {
  auto* page = Named(new QWidget, "DateSheet");
  auto* layout = new QGridLayout(page);
  const QStringList modes = {"On", "Before", "After", "Between", "Not Between"};
  // Index 0 is "no date test", the dfNone that ResetCriteria sets. Created and Modified have the
  // same indexes here as in the time combo, so both can share the field constants.
  dateCombo1_ = Combo("DateCombo1", {"(none)", "Created", "Modified", "Accessed"});
  dateCombo2_ = Combo("DateCombo2", modes);
  datePicker1_ = Named(new QDateEdit, "DatePicker1");
  datePicker2_ = Named(new QDateEdit, "DatePicker2");
  for (QDateEdit* p : {datePicker1_, datePicker2_}) {
    p->setCalendarPopup(true);
    p->setDisplayFormat("yyyy-MM-dd");
  }
  timeCombo1_ = Combo("TimeCombo1", {"(none)", "Created", "Modified"});
  // Gives "At", "Before", "After", "Between", "Not Between". Only the first word differs from the
  // date combo, so the rm constants hold for both.
  timeCombo2_ = Combo("TimeCombo2", QStringList{"At"} + modes.mid(1));
  timePicker1_ = Named(new QTimeEdit, "TimePicker1");
  timePicker2_ = Named(new QTimeEdit, "TimePicker2");
  for (QTimeEdit* p : {timePicker1_, timePicker2_}) p->setDisplayFormat("HH:mm:ss");
  dateToleranceDays_ = Named(new QSpinBox, "DateTolerance");
  dateToleranceDays_->setRange(0, 99);
  timeToleranceMinutes_ = Named(new QSpinBox, "TimeTolerance");
  timeToleranceMinutes_->setRange(0, 999);
  layout->addWidget(new QLabel("By File Date:"), 0, 0);
  layout->addWidget(dateCombo1_, 0, 1);
  layout->addWidget(dateCombo2_, 0, 2);
  layout->addWidget(datePicker1_, 0, 3);
  layout->addWidget(dateAnd_ = new QLabel("and"), 0, 4);
  layout->addWidget(datePicker2_, 0, 5);
  layout->addWidget(dateTolerance_ = Check("DateAllowTolerance", "Allow tolerance of"), 1, 1);
  layout->addWidget(dateToleranceDays_, 1, 2);
  layout->addWidget(new QLabel("days."), 1, 3);
  layout->addWidget(new QLabel("By File Time:"), 2, 0);
  layout->addWidget(timeCombo1_, 2, 1);
  layout->addWidget(timeCombo2_, 2, 2);
  layout->addWidget(timePicker1_, 2, 3);
  layout->addWidget(timeAnd_ = new QLabel("and"), 2, 4);
  layout->addWidget(timePicker2_, 2, 5);
  layout->addWidget(timeTolerance_ = Check("TimeAllowTolerance", "Allow tolerance of"), 3, 1);
  layout->addWidget(timeToleranceMinutes_, 3, 2);
  layout->addWidget(new QLabel("minutes."), 3, 3);
  layout->setRowStretch(4, 1);
  layout->setColumnStretch(6, 1);
  // Only these two combos decide whether a second picker is needed, so only they have to refresh
  // the page.
  for (QComboBox* c : {dateCombo2_, timeCombo2_})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateVisibility(); });
  return page;
}

QWidget* TSearchForm::CreateLimitSheet() {
  auto* page = Named(new QWidget, "LimitSheet");
  auto* layout = new QGridLayout(page);
  layout->addWidget(new QLabel("Search only in selected catalogs:"), 0, 0, 1, 2);
  scopeTree_ = Named(new QTreeWidget, "CatalogTree");
  scopeTree_->setHeaderHidden(true);
  layout->addWidget(scopeTree_, 1, 0, 1, 2);
  layout->addWidget(includeAll_ = Named(new QPushButton("&Include All"), "IncludeAllBtn"), 2, 0);
  layout->addWidget(excludeAll_ = Named(new QPushButton("E&xclude All"), "ExcludeAllBtn"), 2, 1);
  connect(scopeTree_, &QTreeWidget::itemChanged, this, &TSearchForm::ScopeItemChanged);
  for (QPushButton* b : {includeAll_, excludeAll_})
    connect(b, &QPushButton::clicked, this, [this, b] {
      // The scope is left as it is while a search is running.
      if (Searching()) return;
      // The choice lives in the session's tree, from which Find freezes its scope. The widget only
      // displays it and is therefore rebuilt afterwards.
      SetAllInSearch(session_.Tree(), b == includeAll_);
      RebuildScopeTree();
    });
  return page;
}

QWidget* TSearchForm::CreateSettingsSheet() {
  auto* page = Named(new QWidget, "SettingsSheet");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Search type:"));
  layout->addWidget(normalRadio_ = Named(new QRadioButton("Normal search"), "NormalSearchRadio"));
  layout->addWidget(duplicateRadio_ = Named(new QRadioButton("Search for Duplicate Items"),
                                            "DuplicateSearchRadio"));
  // Ticked before the connection below, so the handler does not run here; it needs the result
  // view, the model and the maximize button.
  normalRadio_->setChecked(true);
  auto* group = new QGroupBox("Normal Search Settings");
  normalSettings_ = group;
  auto* g = new QGridLayout(group);
  g->addWidget(new QLabel("Search criteria type:"), 0, 0);
  g->addWidget(searchType_ = Combo("SearchTypeCombo", {"All conditions must be fulfilled",
                                                       "At least one condition must be fulfilled"}),
               0, 1, 1, 2);
  g->addWidget(limitFound_ = Check("LimitFoundCheck", "Stop searching when found"), 1, 0);
  g->addWidget(maxFound_ = Named(new QSpinBox, "MaxFoundNum"), 1, 1);
  g->addWidget(new QLabel("items."), 1, 2);
  g->setColumnStretch(3, 1);
  // The range goes first: a QSpinBox starts with a maximum of 99 and would cut the 1000 down to
  // that.
  maxFound_->setRange(1, 9999);
  maxFound_->setValue(1000);
  layout->addWidget(group);
  // CreateDuplicateSettings connects its archive box to forCompressed_, so CreateMainSheet has to
  // have run before this page is made.
  layout->addWidget(duplicateSettings_ = CreateDuplicateSettings());
  layout->addStretch();
  // The two radio buttons exclude each other, so this one signal reports a switch in either
  // direction.
  connect(normalRadio_, &QRadioButton::toggled, this, [this](bool normal) {
    // Nothing to do when the mode already fits, for instance when normal is true and duplicates_
    // is false.
    if (normal == !duplicates_) return;
    // The selection belongs to the rows of the list being left, so it goes before the model gets
    // the other list.
    foundView_->clearSelection();
    // Has to change before the calls to Current() below, which are to give the list of the new
    // mode. The arrow and the maximize button then follow what that list remembers.
    duplicates_ = !normal;
    model_->SetState(Current());
    ShowSortIndicator(foundView_->header(), Current());
    btnMaximize_->setChecked(Current().Maximized);
    setWindowTitle(duplicates_ ? "Duplicates Search" : "Search");
    UpdateVisibility();
    UpdateButtons();
    UpdateStatus();
  });
  return page;
}

// Puts the criteria back to their defaults. The mode, the boxes for clearing, limiting and showing
// settings, the limit on found items and the category ticks are not touched. The signals fire as
// usual, so pages and buttons follow along.
void TSearchForm::ResetCriteria() {
  // setChecked does not emit clicked, the signal that ties the two archive boxes together, so
  // clearing forCompressed_ here leaves the duplicate mode's box as it was.
  for (QCheckBox* box : {byName_, byDesc_, byCategory_, bySize_, byDate_, forCompressed_})
    box->setChecked(false);
  for (QCheckBox* box : {forFiles_, forFolders_, forDisks_}) box->setChecked(true);
  nameCombo_->setCurrentIndex(nmPart);
  // Cleared after the mode is set: the change of mode makes NameModeChanged store the old text in
  // nameTexts_, and it would come back when that mode is chosen again.
  for (QString& t : nameTexts_) t.clear();
  lastTextMode_ = nmPart;
  nameEdit_->clear();
  // With no entry chosen, currentData() is empty, and so is the file type pattern that Input
  // reads.
  fileTypeCombo_->setCurrentIndex(-1);
  fileCase_->setChecked(false);
  for (QCheckBox* a : attrs_) a->setCheckState(Qt::PartiallyChecked);
  // Turning this on also enables the text field, through its toggled signal.
  descText_->setChecked(true);
  descEdit_->clear();
  descCase_->setChecked(false);
  sizeCombo_->setCurrentIndex(smNone);
  for (int i = 0; i < 3; ++i) {
    sizeValues_[i]->setText("0");
    sizeUnits_[i]->setCurrentIndex(suBytes);
  }
  sizeTolerance_->setChecked(false);
  dateCombo1_->setCurrentIndex(dfNone);
  dateCombo2_->setCurrentIndex(rmOn);
  datePicker1_->setDate(QDate::currentDate());
  datePicker2_->setDate(QDate::currentDate());
  dateTolerance_->setChecked(false);
  dateToleranceDays_->setValue(0);
  timeCombo1_->setCurrentIndex(dfNone);
  timeCombo2_->setCurrentIndex(rmOn);
  timePicker1_->setTime(QTime(0, 0));
  timePicker2_->setTime(QTime(0, 0));
  timeTolerance_->setChecked(false);
  timeToleranceMinutes_->setValue(0);
  searchType_->setCurrentIndex(0);
}

// Takes a snapshot of the widgets without judging it; the checks are left to ValidateSearchInput,
// which Find calls next. The texts are passed on as typed.
TSearchInput TSearchForm::Input() const {
  TSearchInput in;
  in.duplicateMode = duplicates_;
  in.byName = byName_->isChecked();
  // Groups that duplicate mode does not offer count as off even if their hidden boxes are still
  // ticked. Otherwise a tick from normal mode would narrow a duplicate search unseen. The name
  // group stays, as it serves both modes.
  in.byDesc = byDesc_->isChecked() && !duplicates_;
  in.byCategory = byCategory_->isChecked() && !duplicates_;
  in.bySize = bySize_->isChecked() && !duplicates_;
  in.byDate = byDate_->isChecked() && !duplicates_;
  in.forFiles = forFiles_->isChecked();
  in.forFolders = forFolders_->isChecked();
  in.forDisks = forDisks_->isChecked();
  // This is the normal mode's box; DuplicateCriteria replaces the value with that of its own
  // archive box.
  in.skipArchiveMembers = forCompressed_->isChecked();
  in.clearResults = clearResults_->isChecked();
  in.limitScope = showLimit_->isChecked();
  in.showSettings = showSettings_->isChecked();
  in.nameMode = nameCombo_->currentIndex();
  in.nameText = nameEdit_->text();
  in.fileTypePattern = fileTypeCombo_->currentData().toByteArray();
  // A tick in a disabled box does not count: after a switch from "Part of Filename" to "File Mask"
  // the box may still be ticked, but the value is false.
  in.nameCase = fileCase_->isChecked() && fileCase_->isEnabled();
  // In the order in which CreateNameSheet makes the boxes: Archive, Hidden, System, Read-Only.
  TTriState* states[4] = {&in.attrArchive, &in.attrHidden, &in.attrSystem, &in.attrReadOnly};
  for (int i = 0; i < 4; ++i) {
    const Qt::CheckState s = attrs_[i]->checkState();
    *states[i] = duplicates_ || s == Qt::PartiallyChecked ? tsIgnored
                 : s == Qt::Checked                       ? tsSet
                                                          : tsClear;
  }
  // The text mode is the fallback when neither of the other two buttons is on.
  in.descMode = descAny_->isChecked() ? dmAny : descNone_->isChecked() ? dmNone : dmText;
  in.descText = descEdit_->text();
  in.descCase = descCase_->isChecked();
  // A combo without a selection has the index -1, which counts as no size test.
  in.sizeMode = sizeCombo_->currentIndex() < 0 ? smNone : sizeCombo_->currentIndex();
  in.size1 = {sizeValues_[0]->text(), sizeUnits_[0]->currentIndex()};
  in.size2 = {sizeValues_[1]->text(), sizeUnits_[1]->currentIndex()};
  in.size3 = {sizeValues_[2]->text(), sizeUnits_[2]->currentIndex()};
  in.sizeTolerance = sizeTolerance_->isChecked();
  // Here too -1 becomes 0, the "(none)" entry.
  in.dateField = std::max(0, dateCombo1_->currentIndex());
  in.dateMode = dateCombo2_->currentIndex();
  in.date1 = datePicker1_->date();
  in.date2 = datePicker2_->date();
  in.dateTolerance = dateTolerance_->isChecked();
  in.dateToleranceDays = dateToleranceDays_->value();
  in.timeField = std::max(0, timeCombo1_->currentIndex());
  in.timeMode = timeCombo2_->currentIndex();
  in.time1 = timePicker1_->time();
  in.time2 = timePicker2_->time();
  in.timeTolerance = timeTolerance_->isChecked();
  in.timeToleranceMinutes = timeToleranceMinutes_->value();
  // Index 1 is "At least one condition must be fulfilled"; anything else asks for all of them.
  in.matchAny = searchType_->currentIndex() == 1;
  in.limitFound = limitFound_->isChecked();
  in.maxFound = maxFound_->value();
  return in;
}

// Works out from the boxes, the combos and the mode which pages and fields show. It keeps no state
// of its own and can be called after any change, in any order, once all the pages exist.
void TSearchForm::UpdateVisibility() {
  const bool normal = !duplicates_;
  auto show = [this](QWidget* page, bool on) { pages_->setTabVisible(pages_->indexOf(page), on); };
  show(nameSheet_, byName_->isChecked());
  show(descSheet_, byDesc_->isChecked() && normal);
  show(categorySheet_, byCategory_->isChecked() && normal);
  show(sizeSheet_, bySize_->isChecked() && normal);
  show(dateSheet_, byDate_->isChecked() && normal);
  show(limitSheet_, showLimit_->isChecked());
  // Duplicate mode always shows this page: it holds the radio button that leads back to normal
  // search.
  show(settingsSheet_, showSettings_->isChecked() || duplicates_);
  // If the current page has just been hidden, the first one takes over.
  if (!pages_->isTabVisible(pages_->currentIndex())) pages_->setCurrentIndex(0);
  byName_->setText(normal ? "Search by &Name or Attributes" : "Search Duplicates by &Name");
  for (QCheckBox* box : {byDesc_, byCategory_, bySize_, byDate_}) box->setVisible(normal);
  byDuplicatesLabel_->setVisible(!normal);
  attrsBox_->setVisible(normal);  // duplicates do not compare attributes here
  pages_->setTabText(pages_->indexOf(settingsSheet_), normal ? "Search Settings" : "Duplicates Settings");
  normalSettings_->setVisible(normal);
  duplicateSettings_->setVisible(!normal);
  const int mode = nameCombo_->currentIndex();
  // The text field and the file type combo stand in for each other: exactly one of them is shown.
  nameEdit_->setVisible(mode != nmFileType);
  fileTypeCombo_->setVisible(mode == nmFileType);
  // Masks, extensions and file types offer no choice of case. The tick itself is kept for when the
  // mode changes back.
  fileCase_->setEnabled(mode == nmPart || mode == nmExact);
  // True for "Between" and "Not Between", the last two entries. "Equal To" and an empty selection,
  // -1, hide the second value.
  const bool sizeRange = sizeCombo_->currentIndex() >= smBetween;
  sizeAnd_->setVisible(sizeRange);
  sizeValues_[1]->setVisible(sizeRange);
  sizeUnits_[1]->setVisible(sizeRange);
  const bool dateRange = dateCombo2_->currentIndex() >= rmBetween;
  dateAnd_->setVisible(dateRange);
  datePicker2_->setVisible(dateRange);
  const bool timeRange = timeCombo2_->currentIndex() >= rmBetween;
  timeAnd_->setVisible(timeRange);
  timePicker2_->setVisible(timeRange);
}

void TSearchForm::ShowPage(QWidget* page) {
  pages_->setCurrentWidget(page);
  // The cast gives both branches a common type, since a combo and a line edit do not convert to
  // each other. On pages not named here the focus stays where it is.
  if (page == nameSheet_)
    (nameCombo_->currentIndex() == nmFileType ? static_cast<QWidget*>(fileTypeCombo_) : nameEdit_)
        ->setFocus();
  else if (page == descSheet_ && descEdit_->isEnabled())
    descEdit_->setFocus();
}

void TSearchForm::NameModeChanged(int mode) {
  static const char* const kLabels[] = {"Search for:", "File Mask:", "File Name:", "Extension:",
                                        "File Type:"};
  // A combo reports -1 when it has no selection, and that must not reach the arrays below.
  if (mode < 0) return;
  nameLabel_->setText(kLabels[mode]);
  // Each text mode remembers its own text. With "*.txt" typed as a mask, a switch to "Exact
  // Filename" stores it under the mask and brings up the last exact name. "File Type" has no text,
  // so the field and lastTextMode_ stay as they are, and going back to the mask finds "*.txt"
  // still there.
  if (mode != nmFileType && mode != lastTextMode_) {
    nameTexts_[lastTextMode_] = nameEdit_->text();
    nameEdit_->setText(nameTexts_[mode]);
    lastTextMode_ = mode;
  }
  // Filled each time the mode is entered, and before UpdateVisibility shows the combo.
  if (mode == nmFileType) FillFileTypes();
  UpdateVisibility();
  UpdateButtons();
}

void TSearchForm::PageLeft(QWidget* page) {
  if (page == nameSheet_ && nameCombo_->currentIndex() == nmExtension) {
    nameEdit_->setText(TidyExtensionList(nameEdit_->text()));
  } else if (page == sizeSheet_ && sizeValues_[1]->isVisible()) {
    const TSizeValue a{sizeValues_[0]->text(), sizeUnits_[0]->currentIndex()};
    const TSizeValue b{sizeValues_[1]->text(), sizeUnits_[1]->currentIndex()};
    // Compared in bytes because the units may differ: from 2 MB to 500 KB is the wrong way round,
    // although 2 is less than 500. Text and unit move together, taken from the copies, so nothing
    // is read after it has been overwritten.
    if (SizeBytes(b) < SizeBytes(a)) {
      sizeValues_[0]->setText(b.text);
      sizeUnits_[0]->setCurrentIndex(b.unit);
      sizeValues_[1]->setText(a.text);
      sizeUnits_[1]->setCurrentIndex(a.unit);
    }
  } else if (page == dateSheet_) {
    if (datePicker2_->date() < datePicker1_->date()) {
      const QDate d = datePicker1_->date();
      datePicker1_->setDate(datePicker2_->date());
      datePicker2_->setDate(d);
    }
    if (timePicker2_->time() < timePicker1_->time()) {
      const QTime t = timePicker1_->time();
      timePicker1_->setTime(timePicker2_->time());
      timePicker2_->setTime(t);
    }
  }
}

// Find hands this to ValidateSearchInput, which names the field that needs attention. The page is
// brought to the front first, because a field on a hidden page cannot take the keyboard focus yet.
void TSearchForm::FocusField(TInputField field) {
  switch (field) {
    case ifNameEdit:
      pages_->setCurrentWidget(nameSheet_);
      nameEdit_->setFocus();
      break;
    case ifFileTypeList:
      pages_->setCurrentWidget(nameSheet_);
      fileTypeCombo_->setFocus();
      break;
    case ifDescEdit:
      pages_->setCurrentWidget(descSheet_);
      descEdit_->setFocus();
      break;
    case ifSizeCombo:
      pages_->setCurrentWidget(sizeSheet_);
      sizeCombo_->setFocus();
      break;
    case ifDateCombo:
      pages_->setCurrentWidget(dateSheet_);
      dateCombo1_->setFocus();
      break;
  }
}

}  // namespace search::forms
