// The pages of "Program Settings": their controls, captions and bindings.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "settings/forms/TOptionsForm.h"
#include "settings/forms/TToolbarEditor.h"
#include "uiservices/forms/WidgetNames.h"

namespace settings::forms {

namespace {

using ui::forms::Named;
using ui::forms::Check;
using ui::forms::Radio;
using ui::forms::Button;

// A track bar with its scale labels underneath.
QWidget* Track(QSlider*& slider, const char* name, int max, const QStringList& labels) {
  // The slider goes back through the reference while the box holding it is returned, because the
  // caller binds the slider but puts the box on the page. The slider becomes a child of the box
  // through the layout.
  slider = Named(new QSlider(Qt::Horizontal), name);
  slider->setRange(0, max);
  slider->setTickPosition(QSlider::TicksBelow);
  // QSlider's default page step is 10, so a click in the groove of a 0 to 20 bar would jump half
  // its range. With 1 it moves by one position, and the ticks, which follow the steps when no
  // interval is set, mark each position.
  slider->setPageStep(1);
  auto* box = new QWidget;
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(slider);
  auto* scale = new QHBoxLayout;
  // Stretches go only between labels, so the first sits at the left end and the last at the right.
  // The labels must be evenly spaced values for the scale to fit: "0", "1", "2 s" over 0 to 20
  // puts "1" at about position 10.
  for (int i = 0; i < labels.size(); ++i) {
    if (i > 0) scale->addStretch();
    scale->addWidget(new QLabel(labels[i]));
  }
  v->addLayout(scale);
  return box;
}

// The range is set here, before the caller binds the box. A QSpinBox starts with 0 to 99 and
// clamps what is set on it, so with the default range a period of 240 minutes would turn into 99.
QSpinBox* Spin(const char* name, int min, int max) {
  auto* spin = Named(new QSpinBox, name);
  spin->setRange(min, max);
  return spin;
}

// Puts the widgets side by side at their own width, and the stretch at the end takes up the
// remaining space. The row has no parent yet: the caller has to add it to a page's layout, which
// then gives the widgets their parent.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) row->addWidget(w);
  row->addStretch();
  return row;
}

// Installs the layout on the page itself, so call it once per widget: a QWidget accepts no second
// layout while it has one. The top alignment keeps the controls together instead of spreading them
// over the height of a tall dialog.
QVBoxLayout* Column(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setAlignment(Qt::AlignTop);
  return v;
}

}  // namespace

// Creates the controls and ties them to settings through Bind, but sets no values here; filling
// the controls is left to the bindings' load functions. Controls kept in the form's members can be
// reached again later, while those in local variables are reached through their binding or object
// name.
QWidget* TOptionsForm::BuildInterfacePage() {
  auto* page = Named(new QWidget, "InterfacePage");
  auto* v = Column(page);
  // Object name and caption of each box, in display order. The table runs in parallel with the
  // member table below it.
  const std::pair<const char*, const char*> checks[] = {
      {"ShowPrevCheck", "Show '..' folders (&previous folder)"},
      {"ViewStatusCheck", "Display &status bar"},
      {"ArchivesSortCheck", "Sort archive files as folders (default as files)"},
      {"TipsCheck", "Show tips at program startup"},
      {"FormattedSizesCheck",
       "Display formatted sizes for files and folders (default full numbers)"},
      {"DisableSmoothCheck", "Disable smooth expanding/collapsing in the catalog tree"},
      {"ShowShortcutsCheck", "Display keyboard shortcuts in button tooltips"}};
  // Entry i is the setting of checks[i], so both tables need the same length and order. The loop
  // counts by checks: a row added there alone would read past the end of this table, and two
  // swapped rows would make a box edit its neighbour's setting.
  bool TSettingsValues::*const members[] = {
      &TSettingsValues::ShowPrevCheck,       &TSettingsValues::ViewStatusCheck,
      &TSettingsValues::ArchivesSortCheck,   &TSettingsValues::TipsCheck,
      &TSettingsValues::FormattedSizesCheck, &TSettingsValues::DisableSmoothCheck,
      &TSettingsValues::ShowShortcutsCheck};
  for (size_t i = 0; i < std::size(checks); ++i) {
    QCheckBox* box = Check(checks[i].first, checks[i].second);
    Bind(box, members[i]);
    v->addWidget(box);
  }
  // The items go in before the binding. Adding the first item moves the current index from -1 to 0
  // and emits a change signal, which must not look like a choice of the user, and an index can
  // only be selected once its item exists.
  auto* combo = Named(new QComboBox, "FileDoubleClickCombo");
  combo->addItems(FileDoubleClickItems());
  Bind(combo, &TSettingsValues::FileDoubleClickCombo);
  v->addLayout(Row({new QLabel("Double-clicking file means:"), combo}));

  DescAsTipsCheck = Check("DescAsTipsCheck", "S&how descriptions as tips");
  Bind(DescAsTipsCheck, &TSettingsValues::DescAsTipsCheck);
  v->addWidget(DescAsTipsCheck);
  // Twenty steps cover two seconds, so one position stands for a tenth of a second: position 5 is
  // 0.5 s.
  QWidget* wait = Track(DescWaitBar, "DescWaitBar", 20, {"0", "1", "2 s"});
  Bind(DescWaitBar, &TSettingsValues::DescWaitBar);
  v->addWidget(wait);
  AutohideCheck = Check("AutohideCheck", "Autohide after");
  Bind(AutohideCheck, &TSettingsValues::AutohideCheck);
  v->addWidget(AutohideCheck);
  // Here one position is a whole second, and the labels mark every third: position 6 lies under
  // "6". The two bars therefore count in different units.
  QWidget* hide = Track(DescHideBar, "DescHideBar", 15, {"0", "3", "6", "9", "12", "15 s"});
  Bind(DescHideBar, &TSettingsValues::DescHideBar);
  v->addWidget(hide);
  return page;
}

QWidget* TOptionsForm::BuildGeneralPage() {
  auto* page = Named(new QWidget, "GeneralPage");
  auto* v = Column(page);
  v->addWidget(new QLabel("Default path to catalog files:"));
  CatalogPathEdit = Named(new QLineEdit, "CatalogPathEdit");
  Bind(CatalogPathEdit, &TSettingsValues::CatalogPathEdit);
  QPushButton* catalogDir = Button("CatalogDirBtn", "Browse");
  // The default folder is worked out at the click, not when the page is built. BrowseFolder is
  // static, so the edit it works on has to be passed along.
  connect(catalogDir, &QPushButton::clicked, this, [this] {
    BrowseFolder(CatalogPathEdit, "Select Default Catalog Path", DefaultCatalogDir());
  });
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(CatalogPathEdit, 1);
  pathRow->addWidget(catalogDir);
  v->addLayout(pathRow);

  QCheckBox* bak = Check("CreateBakCheck", "Create backup (.BAK) files");
  Bind(bak, &TSettingsValues::CreateBakCheck);
  v->addWidget(bak);
  QCheckBox* autoSave = Check("AutoSaveCheck", "Auto-save catalog(s) every");
  Bind(autoSave, &TSettingsValues::AutoSaveCheck);
  QSpinBox* period = Spin("AutoSaveEdit", 2, 240);
  Bind(period, &TSettingsValues::AutoSaveEdit);
  // Check box, spin box and label read as one sentence: "Auto-save catalog(s) every 10 minutes."
  v->addLayout(Row({autoSave, period, new QLabel("minutes.")}));

  QRadioButton* internal = Radio("InternalViewerCheck", "Use internal, built-in viewer");
  // The form's member is the radio button, while s_.ExternalViewerCheck is the bool setting of the
  // same name. Several controls share their name with a setting in this way, so the s_ prefix
  // decides which one is meant.
  ExternalViewerCheck = Radio("ExternalViewerCheck", "View files with this external program:");
  // A button group is no widget and no layout adopts it, so it gets the page as its parent to be
  // deleted with it. Groups are exclusive by default.
  auto* viewers = new QButtonGroup(page);
  viewers->addButton(internal, 0);
  viewers->addButton(ExternalViewerCheck, 1);
  // The ids given above are the bool as a number: false selects id 0, the internal viewer, and
  // true selects id 1. Without explicit ids QButtonGroup would hand out negative ones and neither
  // direction would match.
  Bind(
      viewers, [this] { return int(s_.ExternalViewerCheck); },
      [this](int id) { s_.ExternalViewerCheck = id == 1; });
  v->addWidget(internal);
  v->addWidget(ExternalViewerCheck);
  ViewerEdit = Named(new QLineEdit, "ViewerEdit");
  Bind(ViewerEdit, &TSettingsValues::ViewerEdit);
  ViewerBrowse = Button("ViewerBrowse", "Browse");
  connect(ViewerBrowse, &QPushButton::clicked, this,
          [this] { BrowseProgram(ViewerEdit, "External ASCII Viewer"); });
  auto* viewerRow = new QHBoxLayout;
  viewerRow->addWidget(ViewerEdit, 1);
  viewerRow->addWidget(ViewerBrowse);
  v->addLayout(viewerRow);
  ShortFilenamesCheck = Check("ShortFilenamesCheck", "Always use short filenames as parameters");
  ShortFilenamesCheck->setToolTip(
      "Kept for catalogs shared with older systems: Linux has no short file names, so the "
      "viewer always receives the full path.");
  Bind(ShortFilenamesCheck, &TSettingsValues::ShortFilenamesCheck);
  v->addWidget(ShortFilenamesCheck);

  v->addWidget(new QLabel("Open folders with this program instead of the file manager:"));
  ShellEdit = Named(new QLineEdit, "ShellEdit");
  Bind(ShellEdit, &TSettingsValues::ShellEdit);
  QPushButton* shellBrowse = Button("ShellBrowse", "Browse");
  connect(shellBrowse, &QPushButton::clicked, this,
          [this] { BrowseProgram(ShellEdit, "External Shell Program"); });
  auto* shellRow = new QHBoxLayout;
  shellRow->addWidget(ShellEdit, 1);
  shellRow->addWidget(shellBrowse);
  v->addLayout(shellRow);
  return page;
}

// Two columns: the dock and button settings on the left, and on the right the toolbar editor,
// which takes the extra width through its stretch of 1.
QWidget* TOptionsForm::BuildToolbarPage() {
  auto* page = Named(new QWidget, "ToolbarPage");
  auto* columns = new QHBoxLayout(page);
  auto* left = new QWidget;
  auto* v = Column(left);
  columns->addWidget(left);
  auto* dock = new QGroupBox("Dock toolbar to:");
  auto* dockLayout = new QVBoxLayout(dock);
  auto* sides = new QButtonGroup(page);
  const std::pair<const char*, const char*> radios[] = {{"Toolbar1", "&Top"},
                                                        {"Toolbar2", "B&ottom"},
                                                        {"Toolbar3", "&Left side"},
                                                        {"Toolbar4", "Ri&ght side"}};
  // The row number becomes the button's id and is cast straight to TToolbarDock below. The rows
  // must therefore stay in the order of the enum's values: "Left side" is row 2 and stores
  // TToolbarDock(2).
  for (int i = 0; i < 4; ++i) {
    QRadioButton* r = Radio(radios[i].first, radios[i].second);
    sides->addButton(r, i);
    dockLayout->addWidget(r);
  }
  Bind(
      sides, [this] { return int(s_.ToolbarDock); },
      [this](int id) { s_.ToolbarDock = TToolbarDock(id); });
  v->addWidget(dock);
  QCheckBox* visible = Check("ToolbarVisible", "&Visible");
  Bind(visible, &TSettingsValues::ToolbarVisible);
  QCheckBox* floating = Check("ToolbarFloating", "&Floating");
  Bind(floating, &TSettingsValues::ToolbarFloating);
  v->addWidget(visible);
  v->addWidget(floating);
  // Needed as a variable because Track hands the slider back by reference; after this method the
  // binding takes care of it.
  QSlider* size = nullptr;
  QWidget* sizeTrack = Track(size, "ButtonSizeBar", 7, {"Min", "Max"});
  Bind(size, &TSettingsValues::ButtonSizeBar);
  // A label cannot take the focus itself, so its Alt+B shortcut needs the slider as its buddy.
  auto* sizeLabel = new QLabel("&Button Size:");
  sizeLabel->setBuddy(size);
  v->addWidget(sizeLabel);
  v->addWidget(sizeTrack);
  QCheckBox* old = Check("OldButtonsCheck", "Old Style Buttons");
  Bind(old, &TSettingsValues::OldButtonsCheck);
  v->addWidget(old);
  // The editor works on the live settings directly and has no entry among the bindings. The
  // callback is how its edits reach Changed like those of the other controls; it captures the
  // form, so the editor must not outlive it.
  ToolbarEditor = new TToolbarEditor(s_, [this] { Changed(); });
  columns->addWidget(ToolbarEditor, 1);
  return page;
}

// Nothing here goes through Bind, because one set of controls serves all the font slots in turn.
// RefreshFontPage is run whenever another slot is chosen or the slot's choice of font changes.
QWidget* TOptionsForm::BuildFontsPage() {
  auto* page = Named(new QWidget, "FontsPage");
  auto* v = Column(page);
  FontSettingsCombo = Named(new QComboBox, "FontSettingsCombo");
  // An item's index is the index into s_.FontSlots: "Descriptions as Tips" is item 4 and edits
  // FontSlots[4]. Reordering or inserting items here would make the captions point at other slots'
  // fonts.
  FontSettingsCombo->addItems({"Catalog Tree (Left Window)", "File List (Right Window)",
                               "Descriptions in Properties", "Description File Contents",
                               "Descriptions as Tips", "ASCII Viewer"});
  auto* comboLabel = new QLabel("C&hange font for:");
  comboLabel->setBuddy(FontSettingsCombo);
  v->addLayout(Row({comboLabel, FontSettingsCombo}));
  // These two need no button group: radio buttons with the same parent exclude each other by
  // default, and the layout makes both children of the page. Another ungrouped radio button
  // directly on this page would join them.
  UseSystemFont = Radio("UseSystemFont", "Use &system default font");
  UseCustomFont = Radio("UseCustomFont", "&Custom font:");
  v->addWidget(UseSystemFont);
  v->addWidget(UseCustomFont);
  FontLabel = Named(new QLabel, "FontLabel");
  FontButton = Button("FontButton", "Select &Font");
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(FontLabel, 1);
  fontRow->addWidget(FontButton);
  v->addLayout(fontRow);
  FontHelpLabel = Named(new QLabel, "FontHelpLabel");
  FontHelpLabel->setWordWrap(true);
  v->addWidget(FontHelpLabel);
  FontSample = Button("FontSample", "AaBbCc 12345");
  // A flat button usually leaves its background unpainted until pressed. Filling it with the
  // button role lets the sample show a background colour set in its palette.
  FontSample->setFlat(true);
  FontSample->setAutoFillBackground(true);
  FontSample->setBackgroundRole(QPalette::Button);
  FontSample->setMinimumHeight(60);
  v->addWidget(FontSample);

  // Connected after the items were added and the font controls created, so the index change caused
  // by the first item does not call RefreshFontPage while its controls are still null.
  connect(FontSettingsCombo, &QComboBox::currentIndexChanged, this, &TOptionsForm::RefreshFontPage);
  // Listening to one of the two buttons is enough, since choosing either toggles this one. The
  // signal also comes when code sets the button, and without the loading_ check merely showing a
  // slot could be recorded as a change to it.
  connect(UseCustomFont, &QAbstractButton::toggled, this, [this](bool custom) {
    if (loading_) return;
    // The slot is looked up when the signal arrives, so the change goes to the one selected at
    // that moment.
    s_.FontSlots[FontSettingsCombo->currentIndex()].custom = custom;
    Changed();
    RefreshFontPage();
  });
  connect(FontButton, &QPushButton::clicked, this, &TOptionsForm::ChooseFont);
  // The sample works as a second font button. It stays enabled so that its text is not greyed, and
  // therefore has to ask FontButton whether a font may be chosen now.
  connect(FontSample, &QPushButton::clicked, this, [this] {
    if (FontButton->isEnabled()) ChooseFont();
  });
  return page;
}

// The source list is kept apart from the bindings, with its own handlers for order and check
// marks; the other controls of the page are bound as usual.
QWidget* TOptionsForm::BuildDiskImagePage() {
  auto* page = Named(new QWidget, "DiskImagePage");
  auto* v = Column(page);
  v->addWidget(new QLabel("Import descriptions from these sources (in the following order):"));
  ImportDescList = Named(new QListWidget, "ImportDescList");
  ImportDescList->setMaximumHeight(90);
  HiPriorityBtn = Button("HiPriorityBtn", "Higher priority");
  LoPriorityBtn = Button("LoPriorityBtn", "Lower priority");
  auto* order = new QVBoxLayout;
  order->addWidget(HiPriorityBtn);
  order->addWidget(LoPriorityBtn);
  order->addStretch();
  auto* sources = new QHBoxLayout;
  sources->addWidget(ImportDescList, 1);
  sources->addLayout(order);
  v->addLayout(sources);
  connect(HiPriorityBtn, &QPushButton::clicked, this, [this] { MoveDescSource(true); });
  connect(LoPriorityBtn, &QPushButton::clicked, this, [this] { MoveDescSource(false); });
  // itemChanged is emitted for changes made by code as well, so filling the list must happen with
  // loading_ set. The row is used directly as the index into s_.ImportDescList, which means the
  // widget and the settings have to keep the same order, also after a move.
  connect(ImportDescList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (loading_) return;
    s_.ImportDescList[ImportDescList->row(item)].checked = item->checkState() == Qt::Checked;
    Changed();
  });

  DescTruncCheck = Check("DescTruncCheck", "Truncate descriptions if longer than");
  Bind(DescTruncCheck, &TSettingsValues::DescTruncCheck);
  DescTruncEdit = Spin("DescTruncEdit", 1, 15);
  Bind(DescTruncEdit, &TSettingsValues::DescTruncEdit);
  v->addLayout(Row({DescTruncCheck, DescTruncEdit, new QLabel("lines.")}));

  const std::pair<const char*, const char*> checks[] = {
      {"DescKeepCurrentCheck", "Keep current descriptions (if available) when updating disk data"},
      {"UpdateNameCheck", "Keep old disk name when updating disk already in the catalog"},
      {"EjectMediaCheck", "Eject media after cataloguing (if supported by drive)"},
      {"IgnoreFoldersCheck", "Ignore hidden folders"},
      {"IgnoreFilesCheck", "Ignore hidden files"},
      {"IgnoreRecycleCheck", "Ignore Recycle Bin folder"},
      {"SetSerialCheck", "Allow program to change disk serial number when needed"},
      {"SerialAskCheck", "Ask first"},
      {"InsertedMediaCheck", "Offer to catalogue removable media when they are mounted"}};
  // In step with the rows of checks above, entry for entry, as on the interface page.
  bool TSettingsValues::*const members[] = {
      &TSettingsValues::DescKeepCurrentCheck, &TSettingsValues::UpdateNameCheck,
      &TSettingsValues::EjectMediaCheck,      &TSettingsValues::IgnoreFoldersCheck,
      &TSettingsValues::IgnoreFilesCheck,     &TSettingsValues::IgnoreRecycleCheck,
      &TSettingsValues::SetSerialCheck,       &TSettingsValues::SerialAskCheck,
      &TSettingsValues::InsertedMediaCheck};
  for (size_t i = 0; i < std::size(checks); ++i) {
    QCheckBox* box = Check(checks[i].first, checks[i].second);
    Bind(box, members[i]);
    v->addWidget(box);
    // The two boxes needed later are recognised by their setting and not by their row, so rows can
    // be inserted or moved without touching this. Both must stay in the tables, though:
    // SerialAskCheck is dereferenced right after the loop.
    if (members[i] == &TSettingsValues::SetSerialCheck) SetSerialCheck = box;
    if (members[i] == &TSettingsValues::SerialAskCheck) SerialAskCheck = box;
  }
  SerialAskCheck->setContentsMargins(20, 0, 0, 0);
  return page;
}

QWidget* TOptionsForm::BuildExtractingPage() {
  auto* page = Named(new QWidget, "ExtractingPage");
  auto* v = Column(page);
  InsideZipCheck = Check("InsideZipCheck", "Browse inside compressed files when making disk image");
  Bind(InsideZipCheck, &TSettingsValues::InsideZipCheck);
  v->addWidget(InsideZipCheck);
  auto* group = Named(new QGroupBox, "ArchiveGroupBox");
  auto* grid = new QGridLayout(group);
  // Archive codes start at 1 and the settings' array at 0, hence the code - 1 throughout the loop.
  for (int code = 1; code <= kArchiveTypes; ++code) {
    auto* box = new QCheckBox(ArchiveBoxCaption(code));
    box->setObjectName(ArchiveBoxName(code));
    // An array element cannot be named by a pointer to member, so this binding uses a pair of
    // functions. They capture code by value because they run long after the loop variable is gone.
    Bind(
        box, [this, code] { return s_.ArcBoxes[code - 1]; },
        [this, code](bool on) { s_.ArcBoxes[code - 1] = on; });
    // Five boxes to a row: code 5 lands in row 0, column 4, and code 7 in row 1, column 1.
    grid->addWidget(box, (code - 1) / 5, (code - 1) % 5);
    // Appending in code order makes ArcBoxes[code - 1] the box of that code. Building the page a
    // second time would append a second set, so it is built once per form.
    ArcBoxes.push_back(box);
  }
  v->addWidget(group);
  ArchiveDescOnly =
      Check("ArchiveDescOnly", "Browse only for descriptions, do not import compressed files info");
  Bind(ArchiveDescOnly, &TSettingsValues::ArchiveDescOnly);
  ArchiveQuickScan =
      Check("ArchiveQuickScan",
            "Allow quick scan through archive file when updating existing disk image");
  Bind(ArchiveQuickScan, &TSettingsValues::ArchiveQuickScan);
  v->addWidget(ArchiveDescOnly);
  v->addWidget(ArchiveQuickScan);

  v->addWidget(new QLabel("Temporary folder to extract files to:"));
  ExtractDir = Named(new QLineEdit, "ExtractDir");
  Bind(ExtractDir, &TSettingsValues::ExtractDir);
  QPushButton* browse = Button("ExtractDirBtn", "Browse");
  connect(browse, &QPushButton::clicked, this,
          [this] { BrowseFolder(ExtractDir, "Select Temporary Folder", DefaultExtractDir()); });
  auto* dirRow = new QHBoxLayout;
  dirRow->addWidget(ExtractDir, 1);
  dirRow->addWidget(browse);
  v->addLayout(dirRow);
  QCheckBox* restore =
      Check("RestoreDirCheck", "Restore folder structure stored in archive file when extracting");
  Bind(restore, &TSettingsValues::RestoreDirCheck);
  v->addWidget(restore);

  auto* removal = new QGroupBox("Removing Temporary Extracted Files");
  auto* removalLayout = new QVBoxLayout(removal);
  auto* removals = new QButtonGroup(page);
  // Each row carries its enum value, which becomes the button's id. Unlike the dock buttons, these
  // rows can be reordered without changing what is stored.
  const std::tuple<const char*, const char*, TTempRemoval> radios[] = {
      {"AlwaysRemoveTemp", "On program exit, delete all extracted files from temporary folder",
       AlwaysRemoveTemp},
      {"AlwaysLeaveTemp", "Leave extracted files in temporary folder when program exits",
       AlwaysLeaveTemp},
      {"AskRemoveTemp", "Always ask before deleting extracted files from temporary folder",
       AskRemoveTemp}};
  for (const auto& [name, caption, id] : radios) {
    QRadioButton* r = Radio(name, caption);
    removals->addButton(r, id);
    removalLayout->addWidget(r);
  }
  Bind(
      removals, [this] { return int(s_.TempRemoval); },
      [this](int id) { s_.TempRemoval = TTempRemoval(id); });
  v->addWidget(removal);
  return page;
}

// The list of file masks is edited by buttons that work on the settings' list and the widget
// together, while the subfolder options below are ordinary bindings.
QWidget* TOptionsForm::BuildDescPage() {
  auto* page = Named(new QWidget, "DescPage");
  auto* v = Column(page);
  v->addWidget(new QLabel("Search for these files in Description Assistant:"));
  DescList = Named(new QListWidget, "DescList");
  DescList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DescEdit = Named(new QLineEdit, "DescEdit");
  // The dialog's eventFilter sees the edit's events, key presses included, before the edit does.
  DescEdit->installEventFilter(this);
  DescAddButton = Button("DescAddButton", "Add");
  DescDeleteButton = Button("DescDeleteButton", "Delete");
  DescUpButton = Button("DescUpButton", "Up");
  DescDownButton = Button("DescDownButton", "Down");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(DescEdit);
  for (QPushButton* b : {DescAddButton, DescDeleteButton, DescUpButton, DescDownButton})
    buttons->addWidget(b);
  buttons->addStretch();
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(DescList, 1);
  listRow->addLayout(buttons);
  v->addLayout(listRow);
  // The text being typed is no setting, so the edit is not bound. Its changes only refresh which
  // controls are enabled; the text enters the list through AddDescMask.
  connect(DescEdit, &QLineEdit::textChanged, this, &TOptionsForm::RefreshEnables);
  connect(DescAddButton, &QPushButton::clicked, this, &TOptionsForm::AddDescMask);
  // The last argument selects the step: 0 deletes, -1 moves up and 1 moves down. s_.DescList is
  // the stored list of strings and DescList the widget showing it, and both are passed so that
  // they can be kept in step.
  connect(DescDeleteButton, &QPushButton::clicked, this,
          [this] { EditStringList(s_.DescList, DescList, 0); });
  connect(DescUpButton, &QPushButton::clicked, this,
          [this] { EditStringList(s_.DescList, DescList, -1); });
  connect(DescDownButton, &QPushButton::clicked, this,
          [this] { EditStringList(s_.DescList, DescList, 1); });

  // The caption's bracket is closed by the label at the end of the row: "Search in subfolders
  // (max. 3 levels deep)".
  DescAlwaysCheck = Check("DescAlwaysCheck", "Search in subfolders (max.");
  Bind(DescAlwaysCheck, &TSettingsValues::DescAlwaysCheck);
  DescMaxLevels = Spin("DescMaxLevels", 1, 8);
  Bind(DescMaxLevels, &TSettingsValues::DescMaxLevels);
  v->addLayout(Row({DescAlwaysCheck, DescMaxLevels, new QLabel("levels deep)")}));
  return page;
}

// Laid out like the description page, but entries come from AddAutoloadCatalog instead of a text
// field.
QWidget* TOptionsForm::BuildAutoloadPage() {
  auto* page = Named(new QWidget, "AutoloadPage");
  auto* v = Column(page);
  AutoloadCheck = Check("AutoloadCheck", "&Enable catalog autoload on program startup");
  Bind(AutoloadCheck, &TSettingsValues::AutoloadCheck);
  v->addWidget(AutoloadCheck);
  AutoloadLabel = Named(new QLabel("Catalogs to load:"), "AutoloadLabel");
  v->addWidget(AutoloadLabel);
  AutoloadList = Named(new QListWidget, "AutoloadList");
  AutoloadList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  BtnAdd = Button("BtnAdd", "&Add");
  BtnRemove = Button("BtnRemove", "&Remove");
  BtnUp = Button("BtnUp", "&Up");
  BtnDown = Button("BtnDown", "&Down");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {BtnAdd, BtnRemove, BtnUp, BtnDown}) buttons->addWidget(b);
  buttons->addStretch();
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(AutoloadList, 1);
  listRow->addLayout(buttons);
  v->addLayout(listRow);
  connect(BtnAdd, &QPushButton::clicked, this, &TOptionsForm::AddAutoloadCatalog);
  // Uses the same EditStringList steps as the description masks, so a change to what 0, -1 or 1
  // does affects both pages.
  connect(BtnRemove, &QPushButton::clicked, this,
          [this] { EditStringList(s_.AutoloadList, AutoloadList, 0); });
  connect(BtnUp, &QPushButton::clicked, this,
          [this] { EditStringList(s_.AutoloadList, AutoloadList, -1); });
  connect(BtnDown, &QPushButton::clicked, this,
          [this] { EditStringList(s_.AutoloadList, AutoloadList, 1); });
  return page;
}

}  // namespace settings::forms
