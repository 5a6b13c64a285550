/*
 * Builds the dialog in which a report's source, columns, headings and destination are chosen, and
 * starts printing, preview or export from it. source_ names the current source, and lists_ holds
 * an optional list for each one. The column widget shows only the columns of source_, so
 * StoreColumns has to run before source_ changes and FillColumns after it. The other choices stay
 * in their widgets until Values() reads them, and UpdateControls brings enabling and visibility in
 * line after a change. For output, Prepare takes a fresh copy of the chosen list or gathers the
 * items of the custom tree, and StreamOptions turns the choices into options for the line stream.
 * Closing the dialog saves the choices to the store.
 */
#include "reports/forms/TReportGenForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "catalogio/CatalogSession.h"
#include "mainwindow/TIconCache.h"
#include "reports/CustomLayoutFile.h"
#include "reports/ReportRun.h"
#include "reports/ReportSources.h"
#include "reports/UserListColumns.h"
#include "reports/forms/ReportPrinting.h"
#include "reports/forms/TCustomTreeModel.h"
#include "reports/forms/TRepSettingsForm.h"
#include "uiservices/UiServices.h"
#include "uiservices/forms/WidgetNames.h"
#include "util/StreamErrors.h"

namespace reports::forms {

namespace {

using ui::forms::Check;
using ui::forms::Button;
using ui::forms::Radio;

// Indexed by TReportSource, like kSourceCaptions and lists_: entry s names the radio button whose
// id is s, so the order must follow that enum.
const char* const kSourceNames[kSourceCount] = {"SourceCatalog", "SourceSearch", "SourceUser",
                                                 "SourceCompareMedia", "SourceCheckFiles",
                                                 "ReportCustomCheck"};
const char* const kSourceCaptions[kSourceCount] = {
    "Contents in Main Window", "Search results list", "User list", "Compare to Media results",
    "Check for Files in Catalog results", "&Custom Report from Main Window"};

const QString kLayoutFilter = QStringLiteral("Custom Report Layouts|*.CRP|All Files (*.*)|*.*");

}  // namespace

// The order of the steps matters. settingsForm_ must exist before ShowPrinter reads its settings,
// lists_ before CreateSourceGroup enables radios by it, and custom_ before CreateCustomGroup
// dereferences it. ShowValues waits until every group and button is made, because checking its
// boxes fires UpdateControls, which touches all of them.
TReportGenForm::TReportGenForm(const TReportGenContext& context, TReportSource button, QWidget* parent)
    : QDialog(parent), context_(context), values_(LoadReportGenValues(context.store)) {
  setObjectName("ReportGenForm");
  setWindowTitle("Report Generator");
  settingsForm_ = new TRepSettingsForm(context_.store, this);
  custom_ = std::make_unique<TCustomTree>(context_.tree);
  // An entry stays empty when CurrentList has nothing for that source; its radio button is then
  // disabled and SetSource refuses it.
  for (int s = 0; s < rsCustom; ++s) lists_[s] = CurrentList(static_cast<TReportSource>(s));
  // Source 0 is always there, even for an empty main list.
  if (!lists_[rsCatalog]) lists_[rsCatalog] = TReportList{};
  // The custom source has no rows until its tree is gathered, so its entry carries just the
  // columns, which is what FillColumns needs to offer them.
  TReportList customColumns;
  customColumns.columns = UserListColumns();
  lists_[rsCustom] = std::move(customColumns);

  auto* layout = new QGridLayout(this);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new QLabel("Report Title:"));
  titleRow->addWidget(title_ = new QLineEdit);
  title_->setObjectName("TitleEdit");
  layout->addWidget(CreateSourceGroup(), 0, 0);
  layout->addLayout(titleRow, 1, 0, 1, 2);
  layout->addWidget(CreateLayoutGroup(), 2, 0);
  layout->addWidget(CreateCustomGroup(), 3, 0);
  layout->addWidget(CreateColumnsGroup(), 0, 1, 1, 1);
  layout->addWidget(CreateDestinationGroup(), 2, 1, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnPrint_ = Button("BtnPrint", "Print"));
  buttons->addWidget(btnPreview_ = Button("BtnPreview", "Print Preview"));
  QPushButton* setup = Button("BtnRepSetup", "Report Setup");
  buttons->addWidget(setup);
  QPushButton* close = Button("BtnCancel", "Close");
  buttons->addWidget(close);
  layout->addLayout(buttons, 4, 0, 1, 2);
  btnPrint_->setDefault(true);

  connect(btnPrint_, &QPushButton::clicked, this, &TReportGenForm::PrintOrExport);
  connect(btnPreview_, &QPushButton::clicked, this, &TReportGenForm::Preview);
  connect(setup, &QPushButton::clicked, this, [this] {
    if (settingsForm_->Execute()) ShowPrinter();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  ShowValues();
  // A requested source that is out of range or has no list falls back to rsCatalog, which was
  // given a list above. source_ is set directly instead of through SetSource, since that would
  // first store the still empty column widget as the choice for the old source.
  const bool usable = button >= 0 && button < kSourceCount && lists_[button].has_value();
  source_ = usable ? button : rsCatalog;
  sourceRadio_[source_]->setChecked(true);
  FillColumns();
  title_->setText(DefaultReportTitle(source_, lists_[source_]->name));
  title_->selectAll();
  title_->setFocus();
  UpdateControls();
}

TReportGenForm::~TReportGenForm() = default;

// The button ids are the source numbers, so idClicked can be cast straight back to a source. That
// signal comes only from user clicks, so the setChecked calls in the constructor and SetSource do
// not lead back into SetSource.
QWidget* TReportGenForm::CreateSourceGroup() {
  auto* group = new QGroupBox("Create Report From:");
  auto* v = new QVBoxLayout(group);
  listCheck_ = Radio("ReportListCheck", "Generate Report from one of the &lists");
  // On while a list is the source; the list radios below choose which.
  listCheck_->setAutoExclusive(false);
  v->addWidget(listCheck_);
  auto* sources = new QButtonGroup(this);
  for (int s = 0; s < kSourceCount; ++s) {
    sourceRadio_[s] = Radio(kSourceNames[s], kSourceCaptions[s]);
    sourceRadio_[s]->setEnabled(lists_[s].has_value());
    sources->addButton(sourceRadio_[s], s);
    if (s < rsCustom) sourceRadio_[s]->setContentsMargins(20, 0, 0, 0);
    v->addWidget(sourceRadio_[s]);
  }
  connect(sources, &QButtonGroup::idClicked, this, [this](int s) {
    SetSource(static_cast<TReportSource>(s));
  });
  // With auto-exclusion off, a click on a checked listCheck_ unchecks it. UpdateControls sets it
  // again from source_, so the button cannot be switched off while a list is the source. Coming
  // from the custom report, the click selects rsCatalog, the one list that is sure to exist.
  connect(listCheck_, &QRadioButton::clicked, this, [this] {
    if (source_ == rsCustom) SetSource(rsCatalog);
    UpdateControls();
  });
  return group;
}

QWidget* TReportGenForm::CreateLayoutGroup() {
  layoutGroup_ = new QGroupBox("Report Layout Options");
  auto* v = new QVBoxLayout(layoutGroup_);
  v->addWidget(noSorting_ = Radio("NoSortingCheck", "Print data in list 'as is', no sorting"));
  v->addWidget(sortItems_ = Radio("SortItemsCheck", "Sort items in list by their source"));
  v->addWidget(catalogHeader_ = Check("CatalogHeaderCheck", "Include Catalog Headers"));
  v->addWidget(diskHeader_ = Check("DiskHeaderCheck", "Include Disk Headers"));
  v->addWidget(folderHeader_ = Check("FolderHeaderCheck", "Include Folder Headers"));
  connect(sortItems_, &QRadioButton::toggled, this, &TReportGenForm::UpdateControls);
  for (QCheckBox* c : {catalogHeader_, diskHeader_, folderHeader_})
    connect(c, &QCheckBox::toggled, this, [this, c] { MirrorHeaders(c); });
  return layoutGroup_;
}

QWidget* TReportGenForm::CreateCustomGroup() {
  customGroup_ = new QGroupBox("Custom Report");
  auto* v = new QVBoxLayout(customGroup_);
  treeView_ = new QTreeView;
  treeView_->setObjectName("TreeView");
  treeView_->setHeaderHidden(true);
  customModel_ = new TCustomTreeModel(*custom_, context_.icons, this);
  treeView_->setModel(customModel_);
  v->addWidget(treeView_, 1);
  // Expanding a node can raise EStreamError. It is caught here because an exception must not
  // travel out of a slot into Qt's event loop.
  connect(treeView_, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    try {
      if (TCustomNode* n = customModel_->NodeOf(i)) custom_->SetExpanded(n, true);
    } catch (const EStreamError& e) {
      ui::Ui().MessageBox("Error", e.message(), ui::mbOK, ui::MsgIcon::Error);
    }
  });
  connect(treeView_, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    if (TCustomNode* n = customModel_->NodeOf(i)) custom_->SetExpanded(n, false);
  });
  // Carries expansion made in the tree, for example by a macro, over to the view. The comparison
  // stops a change that began in the view from being sent back to it.
  connect(customModel_, &TCustomTreeModel::ExpandedChanged, this, [this](const QModelIndex& i, bool on) {
    if (treeView_->isExpanded(i) != on) treeView_->setExpanded(i, on);
  });

  auto* buttons = new QHBoxLayout;
  auto* macros = new QToolButton;
  macros->setObjectName("BtnMacros");
  macros->setText("Macros");
  macros->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(macros);
  // The outer lambda may capture by reference since it is called only while this method runs. The
  // inner one lives as long as its menu action, so it holds its own copies of f and levels. A
  // level count of 0 stands for all levels.
  auto depthMenu = [&](const QString& title, const std::function<void(TCustomNode*, int)>& f) {
    QMenu* sub = menu->addMenu(title);
    const std::pair<const char*, int> depths[] = {{"1 level", 1}, {"2 levels", 2}, {"3 levels", 3},
                                                  {"4 levels", 4}, {"All levels", 0}};
    for (auto [caption, levels] : depths)
      connect(sub->addAction(caption), &QAction::triggered, this, [this, f, levels = levels] {
        // The macros act on the node of the current row, and do nothing when there is none.
        if (TCustomNode* n = customModel_->NodeOf(treeView_->currentIndex())) {
          try {
            f(n, levels);
          } catch (const EStreamError& e) {
            ui::Ui().MessageBox("Error", e.message(), ui::mbOK, ui::MsgIcon::Error);
          }
        }
      });
  };
  depthMenu("Expand from selected the next...", [this](TCustomNode* n, int l) { custom_->ExpandLevels(n, l); });
  connect(menu->addAction("Collapse All from selected"), &QAction::triggered, this, [this] {
    if (TCustomNode* n = customModel_->NodeOf(treeView_->currentIndex())) custom_->CollapseAll(n);
  });
  depthMenu("Include files from selected in next...",
            [this](TCustomNode* n, int l) { custom_->SetFilesIncluded(n, l, true); });
  depthMenu("Exclude files from selected in next...",
            [this](TCustomNode* n, int l) { custom_->SetFilesIncluded(n, l, false); });
  macros->setMenu(menu);
  buttons->addWidget(macros);
  QPushButton* save = Button("BtnSaveLayout", "Save Layout");
  QPushButton* load = Button("BtnLoadLayout", "Load Layout");
  buttons->addWidget(save);
  buttons->addWidget(load);
  v->addLayout(buttons);
  auto* headers = new QHBoxLayout;
  headers->addWidget(new QLabel("Include Headers:"));
  headers->addWidget(customCatalog_ = Check("CustomCatalogHeader", "Catalog"));
  headers->addWidget(customDisk_ = Check("CustomDiskHeader", "Disk"));
  headers->addWidget(customFolder_ = Check("CustomFolderHeader", "Folder"));
  v->addLayout(headers);
  // The same three header choices appear here and in the layout group; MirrorHeaders keeps both
  // sets equal.
  for (QCheckBox* c : {customCatalog_, customDisk_, customFolder_})
    connect(c, &QCheckBox::toggled, this, [this, c] { MirrorHeaders(c); });

  connect(save, &QPushButton::clicked, this, [this] {
    ui::FileDialogOptions o;
    o.title = "Save Custom Report Layout";
    o.filter = kLayoutFilter;
    o.defaultExt = "CRP";
    o.initialDir = context_.layoutFolder;
    o.overwritePrompt = true;
    const QString file = ui::Ui().SaveFile(o);
    if (!file.isEmpty()) SaveLayoutFile(*custom_, file);
  });
  connect(load, &QPushButton::clicked, this, [this] {
    ui::FileDialogOptions o;
    o.title = "Open Custom Report Layout";
    o.filter = kLayoutFilter;
    o.initialDir = context_.layoutFolder;
    o.mustExist = true;
    const QStringList files = ui::Ui().OpenFiles(o);
    if (files.isEmpty()) return;
    try {
      LoadLayoutFile(*custom_, files.first());
    } catch (const EStreamError& e) {
      ui::Ui().MessageBox("Error", e.message(), ui::mbOK, ui::MsgIcon::Error);
    }
  });
  return customGroup_;
}

QWidget* TReportGenForm::CreateColumnsGroup() {
  auto* group = new QGroupBox("Report Columns");
  auto* h = new QHBoxLayout(group);
  columns_ = new QListWidget;
  columns_->setObjectName("ColumnsCheckList");
  h->addWidget(columns_, 1);
  auto* v = new QVBoxLayout;
  v->addWidget(upBtn_ = Button("UpBtn", "Up"));
  v->addWidget(downBtn_ = Button("DownBtn", "Down"));
  QPushButton* all = Button("BtnSelectAll", "Select All");
  QPushButton* none = Button("BtnSelectNone", "Select None");
  v->addWidget(all);
  v->addWidget(none);
  v->addWidget(copyColumns_ = Button("BtnCopyColumns", "Copy from List"));
  v->addStretch();
  h->addLayout(v);
  connect(upBtn_, &QPushButton::clicked, this, [this] { MoveColumn(-1); });
  connect(downBtn_, &QPushButton::clicked, this, [this] { MoveColumn(1); });
  // Each box that really changes emits itemChanged and so runs UpdateControls, which keeps the
  // Print and Preview buttons in step with the marks.
  auto markAll = [this](bool on) {
    for (int i = 0; i < columns_->count(); ++i) columns_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  };
  connect(all, &QPushButton::clicked, this, [markAll] { markAll(true); });
  connect(none, &QPushButton::clicked, this, [markAll] { markAll(false); });
  connect(copyColumns_, &QPushButton::clicked, this, &TReportGenForm::CopyColumnsFromList);
  connect(columns_, &QListWidget::itemChanged, this, &TReportGenForm::UpdateControls);
  connect(columns_, &QListWidget::currentRowChanged, this, &TReportGenForm::UpdateControls);
  return group;
}

QWidget* TReportGenForm::CreateDestinationGroup() {
  auto* box = new QWidget;
  auto* v = new QVBoxLayout(box);
  auto* dest = new QGroupBox("Report Destination");
  auto* dv = new QVBoxLayout(dest);
  dv->addWidget(printCheck_ = Radio("PrintCheck", "Print report"));
  dv->addWidget(exportCheck_ = Radio("ExportCheck", "Save report as ASCII file"));
  v->addWidget(dest);

  printerGroup_ = new QGroupBox("Printer Options");
  auto* pv = new QVBoxLayout(printerGroup_);
  auto* prnLabel = new QLabel("Printer:");
  prnLabel->setObjectName("PrnLabel");
  printerData_ = new QLabel;
  printerData_->setObjectName("PrinterData");
  printerData_->setTextFormat(Qt::RichText);
  auto* info = new QLabel("Click on the printer name or Report Setup to change report settings.");
  info->setObjectName("PrnInfoLabel");
  info->setWordWrap(true);
  pv->addWidget(prnLabel);
  pv->addWidget(printerData_);
  pv->addWidget(info);
  v->addWidget(printerGroup_);
  // The printer name is shown as a link, and its target is ignored: activating it opens the
  // settings, just as the Report Setup button does. The label is refreshed only if they were
  // accepted.
  connect(printerData_, &QLabel::linkActivated, this, [this] {
    if (settingsForm_->Execute()) ShowPrinter();
  });

  asciiGroup_ = new QGroupBox("ASCII Export options");
  auto* av = new QVBoxLayout(asciiGroup_);
  av->addWidget(new QLabel("Column Delimiter:"));
  asciiSep_ = new QComboBox;
  asciiSep_->setObjectName("AsciiSepCombo");
  // The item order must match TAsciiSep, because the index is cast to that type in Values() and
  // set from it in ShowValues.
  asciiSep_->addItems({"Space-aligned columns", "TAB delimited columns", "Comma-separated columns"});
  av->addWidget(asciiSep_);
  auto* replace = new QHBoxLayout;
  replace->addWidget(replaceDelimiter_ = Check("ReplaceDelimiterCheck", "Replace delimiter character in text with"));
  delimiter_ = new QLineEdit;
  delimiter_->setObjectName("DelimiterEdit");
  delimiter_->setMaxLength(5);
  delimiter_->setMaximumWidth(60);
  replace->addWidget(delimiter_);
  av->addLayout(replace);
  v->addWidget(asciiGroup_);
  v->addStretch();
  connect(printCheck_, &QRadioButton::toggled, this, &TReportGenForm::UpdateControls);
  connect(asciiSep_, &QComboBox::currentIndexChanged, this, &TReportGenForm::UpdateControls);
  connect(replaceDelimiter_, &QCheckBox::toggled, this, &TReportGenForm::UpdateControls);
  return box;
}

// Only the main header boxes are set here; a change in one reaches its custom twin through the
// toggled signal and MirrorHeaders.
void TReportGenForm::ShowValues() {
  (values_.print ? printCheck_ : exportCheck_)->setChecked(true);
  replaceDelimiter_->setChecked(values_.replaceDelimiter);
  delimiter_->setText(values_.delimiter);
  asciiSep_->setCurrentIndex(values_.asciiSep);
  (values_.sortItems ? sortItems_ : noSorting_)->setChecked(true);
  catalogHeader_->setChecked(values_.catalogHeader);
  diskHeader_->setChecked(values_.diskHeader);
  folderHeader_->setChecked(values_.folderHeader);
  ShowPrinter();
}

// The label is rich text, so the name is escaped; a "<" or "&" in a printer name would otherwise
// be read as markup.
void TReportGenForm::ShowPrinter() {
  printerData_->setText(
      QStringLiteral("<a href=\"setup\">%1</a>").arg(ReportPrinterName(settingsForm_->Settings()).toHtmlEscaped()));
}

// Starts from a copy of values_ so that the column choices of every source pass through unchanged.
// The rows now in the column widget are not read here, so call StoreColumns first when they
// matter.
TReportGenValues TReportGenForm::Values() const {
  TReportGenValues v = values_;
  v.print = printCheck_->isChecked();
  v.replaceDelimiter = replaceDelimiter_->isChecked();
  v.delimiter = delimiter_->text();
  v.asciiSep = static_cast<TAsciiSep>(asciiSep_->currentIndex());
  v.sortItems = sortItems_->isChecked();
  v.catalogHeader = catalogHeader_->isChecked();
  v.diskHeader = diskHeader_->isChecked();
  v.folderHeader = folderHeader_->isChecked();
  return v;
}

// setChecked emits toggled at once, which calls this method again for the twin box; mirroring_
// makes that nested call return immediately. Since the pairs stay equal, Values() needs to read
// only the main boxes, even for a custom report.
void TReportGenForm::MirrorHeaders(QCheckBox* from) {
  if (mirroring_) return;
  mirroring_ = true;
  const std::pair<QCheckBox*, QCheckBox*> pairs[] = {
      {catalogHeader_, customCatalog_}, {diskHeader_, customDisk_}, {folderHeader_, customFolder_}};
  for (auto [main, custom] : pairs) {
    if (from == main) custom->setChecked(main->isChecked());
    if (from == custom) main->setChecked(custom->isChecked());
  }
  mirroring_ = false;
}

// Saves the rows in their shown order as signed column numbers, positive when ticked and negative
// when not. Numbers start at 1 because 0 could not carry a sign. Rows of column 3 ticked, column 1
// unticked and column 2 ticked give 3, -1, 2.
void TReportGenForm::StoreColumns() {
  std::vector<int8_t> entries;
  for (int i = 0; i < columns_->count(); ++i) {
    const int n = columns_->item(i)->data(Qt::UserRole).toInt();
    entries.push_back(static_cast<int8_t>(columns_->item(i)->checkState() == Qt::Checked ? n : -n));
  }
  values_.columns[source_] = WithColumnEntries(values_.columns[source_], entries);
}

// The reverse of StoreColumns: the size of an entry picks the column and its sign sets the tick,
// so -2 shows list.columns[1] unticked. This relies on ColumnEntries returning sizes from 1 to
// count. Signals are blocked while the rows are built, so callers must run UpdateControls
// afterwards.
void TReportGenForm::FillColumns() {
  const QSignalBlocker block(columns_);
  columns_->clear();
  const TReportList& list = *lists_[source_];
  const int count = std::min<int>(kMaxColumns, static_cast<int>(list.columns.size()));
  for (int8_t b : ColumnEntries(values_.columns[source_], count)) {
    const int n = b < 0 ? -b : b;
    auto* item = new QListWidgetItem(list.columns[n - 1].caption, columns_);
    item->setData(Qt::UserRole, n);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(b > 0 ? Qt::Checked : Qt::Unchecked);
  }
  if (columns_->count() > 0) columns_->setCurrentRow(0);
}

// Ignores a source that has no list. Choosing the current source also returns early, which keeps a
// title the user has typed; a real change replaces it with the new source's default.
void TReportGenForm::SetSource(TReportSource source) {
  if (source < 0 || source >= kSourceCount || !lists_[source]) return;
  if (source == source_) return;
  // Must come before source_ changes, or the rows of the old source would be saved under the new
  // one.
  StoreColumns();
  source_ = source;
  sourceRadio_[source]->setChecked(true);
  listCheck_->setChecked(source != rsCustom);
  FillColumns();
  title_->setText(DefaultReportTitle(source_, lists_[source_]->name));
  UpdateControls();
}

// delta is -1 for up and 1 for down; a move past either end, or with no current row, does nothing.
// The new order reaches values_ only with the next StoreColumns.
void TReportGenForm::MoveColumn(int delta) {
  const int row = columns_->currentRow();
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= columns_->count()) return;
  const QSignalBlocker block(columns_);
  // takeItem hands over ownership and insertItem gives it back. The target needs no correction for
  // the removed row: moving row 2 of 5 down leaves 4 rows, and inserting at 3 puts it right after
  // its former neighbour. Signals are blocked because taking the item changes the current row
  // halfway through.
  QListWidgetItem* item = columns_->takeItem(row);
  columns_->insertItem(to, item);
  columns_->setCurrentRow(to);
  UpdateControls();
}

// Replaces the order and ticks with those of the list itself, where a column of width 0 counts as
// unticked. displayOrder holds column numbers from 0, and when it is empty the columns keep their
// own order. With order 2, 0, 1 and column 0 of width 0, the entries are 3, -1, 2. They go
// straight into values_, and FillColumns then shows them.
void TReportGenForm::CopyColumnsFromList() {
  const TReportList& list = *lists_[source_];
  std::vector<int> order = list.displayOrder;
  if (order.empty())
    for (size_t i = 0; i < list.columns.size(); ++i) order.push_back(static_cast<int>(i));
  std::vector<int8_t> entries;
  for (int c : order)
    if (c >= 0 && c < kMaxColumns && c < static_cast<int>(list.columns.size()))
      entries.push_back(static_cast<int8_t>(list.columns[c].width == 0 ? -(c + 1) : c + 1));
  values_.columns[source_] = WithColumnEntries(values_.columns[source_], entries);
  FillColumns();
  UpdateControls();
}

// A custom report can always be sorted and the main list never; for the other lists their own
// sortable flag decides.
bool TReportGenForm::CanSort() const {
  return source_ == rsCustom || (source_ != rsCatalog && lists_[source_]->sortable);
}

// Derives the state of the controls from source_ and the widgets, so it can be called at any time
// and repeatedly. It needs lists_[source_] to be present, since CanSort looks into it.
void TReportGenForm::UpdateControls() {
  const bool custom = source_ == rsCustom;
  listCheck_->setChecked(!custom);
  layoutGroup_->setEnabled(!custom);
  customGroup_->setEnabled(custom);
  const bool sortable = !custom && CanSort();
  sortItems_->setEnabled(sortable);
  // Unchecking sortItems_ this way fires its toggled signal and enters this method a second time.
  // That ends there, because noSorting_ is already checked by then. For a custom report the choice
  // is left as it is, with the whole group disabled.
  if (!sortable && !custom) noSorting_->setChecked(true);
  const bool sorting = sortItems_->isChecked();
  for (QCheckBox* c : {catalogHeader_, diskHeader_, folderHeader_}) c->setEnabled(sorting);

  const int row = columns_->currentRow();
  upBtn_->setEnabled(row > 0);
  downBtn_->setEnabled(row >= 0 && row < columns_->count() - 1);
  bool anyMarked = false;
  for (int i = 0; i < columns_->count(); ++i) anyMarked |= columns_->item(i)->checkState() == Qt::Checked;

  const bool printing = printCheck_->isChecked();
  printerGroup_->setVisible(printing);
  asciiGroup_->setVisible(!printing);
  // Space-aligned output has no delimiter character, so both the replacement box and its text are
  // disabled for it. The text also needs the box to be ticked.
  const bool delimited = asciiSep_->currentIndex() != asSpaces;
  replaceDelimiter_->setEnabled(delimited);
  delimiter_->setEnabled(delimited && replaceDelimiter_->isChecked());
  btnPrint_->setText(printing ? "Print" : "Export");
  btnPrint_->setEnabled(anyMarked);
  btnPreview_->setEnabled(printing && anyMarked);
}

// Returns the list and options for one run, or nothing when the run is refused, fails or is
// cancelled. After a success the caller must pass gathered to ReleaseGathered once the output is
// done. StoreColumns comes first because StreamOptions reads the columns from values_.
std::optional<TReportGenForm::TPrepared> TReportGenForm::Prepare() {
  StoreColumns();
  TPrepared p;
  if (source_ == rsCustom) {
    if (context_.session && context_.session->RefusedWhileSearching(catalogio::TGuarded::Report)) return std::nullopt;
    ui::UiServices& ui = ui::Ui();
    ui.ShowWait("Generating list of selected items...", false, true);
    try {
      // The callback handles pending events so the wait window can be painted and its cancel
      // button pressed, then tells Gather whether to stop.
      p.gathered = custom_->Gather(
          [&ui] {
            ui.ProcessEvents();
            return ui.WaitCancelled();
          },
          nullptr, true);
    } catch (const EStreamError& e) {
      ui.CloseWait();
      ReleaseGathered(p.gathered);
      ui.MessageBox("Error", e.message(), ui::mbOK, ui::MsgIcon::Error);
      return std::nullopt;
    }
    ui.CloseWait();
    if (p.gathered.cancelled) {
      ReleaseGathered(p.gathered);
      return std::nullopt;
    }
    p.list = UserListReportList(std::move(p.gathered.items), context_.formattedSizes, p.gathered.onFile);
    // The closure keeps its own copy of the item function, as a reference into p.list would not
    // survive p being returned and moved. A row without a record gives -1.
    p.list.icon = [icons = &context_.icons, item = p.list.item](int row) {
      TItemHeader* rec = item(row);
      return rec ? icons->RecordIcon(rec) : -1;
    };
  } else {
    // The list as it is now: it may have changed while the dialog was open.
    std::optional<TReportList> now = CurrentList(source_);
    p.list = now ? std::move(*now) : *lists_[source_];
  }
  p.options = StreamOptions(p.list);
  return p;
}

// Reads the columns from values_ and not from the widget, so StoreColumns must have run before.
TStreamOptions TReportGenForm::StreamOptions(const TReportList& list) const {
  const TReportGenValues v = Values();
  TStreamOptions o;
  o.title = title_->text();
  o.columns = PrintedColumns(values_.columns[source_], list);
  // A custom report is sorted whatever the disabled sort buttons say. For a list both its ability
  // to be sorted and the user's choice are needed.
  o.sort = source_ == rsCustom || (CanSort() && v.sortItems);
  o.catalogHeadings = v.catalogHeader;
  o.diskHeadings = v.diskHeader;
  o.folderHeadings = v.folderHeader;
  o.formattedSizes = context_.formattedSizes;
  return o;
}

// The file is asked for before anything is gathered, so cancelling the file dialog costs no work.
// Custom reports then go through ExportCustomReport, while lists are prepared and written within
// this call.
void TReportGenForm::PrintOrExport() {
  if (printCheck_->isChecked()) {
    Print();
    return;
  }
  ui::FileDialogOptions o;
  o.title = "Save Report";
  o.filter = "Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv|All Files (*.*)|*.*";
  o.defaultExt = "txt";
  o.overwritePrompt = true;
  o.initialDir = context_.layoutFolder;
  o.fileName = ReportFileNameProposal(title_->text());
  const QString file = ui::Ui().SaveFile(o);
  if (file.isEmpty()) return;
  TExportOptions eo = ExportOptionsFrom(Values(), settingsForm_->Settings());
  // The chosen file name decides on CSV, so this can be set only after the file dialog.
  eo.csv = IsCsvFileName(file);
  eo.formattedSizes = context_.formattedSizes;
  eo.dateTime = ReportDateTime(QDateTime::currentDateTime());
  if (source_ == rsCustom) {
    if (context_.session && context_.session->RefusedWhileSearching(catalogio::TGuarded::Report)) return;
    // This path does not go through Prepare, so the columns have to be stored here before
    // StreamOptions reads them.
    StoreColumns();
    // Gathered and written as the context runs it; the dialog waits, disabled, meanwhile.
    exporting_ = true;
    setEnabled(false);
    // The items are not gathered yet, so StreamOptions gets an empty list that supplies just the
    // columns. The callback uses this dialog, which therefore has to stay open until it runs;
    // exporting_ makes done() refuse to close it.
    ExportCustomReport(*custom_, StreamOptions(UserListReportList({}, context_.formattedSizes)), eo,
                       file, context_.formattedSizes, context_.run, [this] {
                         exporting_ = false;
                         setEnabled(true);
                       });
    return;
  }
  std::optional<TPrepared> p = Prepare();
  if (!p) return;
  TLineStream stream(p->list, p->options);
  ExportWithWait(stream, eo, file);
  // Released only after the export has finished reading the stream over p->list.
  ReleaseGathered(p->gathered);
}

// QDialog sends accept, reject, Escape and the window's close button through here, so the choices
// are saved however the dialog is closed. StoreColumns must precede Values(), which copies the
// columns from values_.
void TReportGenForm::done(int result) {
  if (exporting_) return;
  StoreColumns();
  values_ = Values();
  // Options that cannot be stored are only lost for the next run.
  SaveReportGenValues(context_.store, values_);
  QDialog::done(result);
}

}  // namespace reports::forms
