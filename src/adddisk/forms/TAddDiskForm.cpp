/*
 * Runs the modal window in which the user picks a drive or an image file, a name, a catalog and
 * the scan options. A user's action changes state_, and ShowOptions, ShowDrive and ShowDiskName
 * then copy the state back to the widgets. Execute prepares state_ before it calls them; once the
 * window is up, Activate presses the requested drive or looks for the medium of the disk to
 * update. selected_ is the pressed drive button, null for an image. busy_ is true while a medium
 * is read and holds back drive keys and changes of the virtual root.
 */
#include "adddisk/forms/TAddDiskForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <type_traits>

#include "adddisk/forms/TBrowseFolderForm.h"
#include "adddisk/forms/TDiskSelectForm.h"
#include "media/DriveCaptions.h"
#include "media/FindMedia.h"
#include "media/ImageVolume.h"
#include "media/MountTable.h"
#include "media/forms/TDriveButton.h"
#include "scan/ScanOptions.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace adddisk::forms {

namespace {

// The drive grid: a button every 45 pixels across (more when the captions need it, up to
// a limit beyond which they are cut) and 65 down, 16 pixels from the edges.
constexpr int kCellWidth = 45;
constexpr int kWidestCell = 100;
constexpr int kCellHeight = 65;
constexpr int kGridMargin = 16;
// Added once to the width of the cells: nine cells of 45 give a panel of 9 * 45 + 33 = 438 pixels.
constexpr int kExtraWidth = 33;
constexpr int kMinPerRow = 9;
constexpr int kIndent = 20;

const QString kNoVirtualRoot = QStringLiteral("(none)");

QStringList MountPointsOf(const media::TDriveList& drives) {
  QStringList mountPoints;
  for (const media::TDrive& d : drives) mountPoints << d.mountPoint;
  return mountPoints;
}

// Shows the hourglass while a drive is read.
class TBusyCursor {
 public:
  // Holds a reference, so the flag must outlive the guard. The destructor resets flag and cursor
  // on every way out of the block. Guards on one flag must not be nested: the inner one would
  // clear it while the outer one still runs.
  explicit TBusyCursor(bool& busy) : busy_(busy) {
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TBusyCursor() {
    QApplication::restoreOverrideCursor();
    busy_ = false;
  }

 private:
  bool& busy_;
};

}  // namespace

// The controls, drive buttons and folder chooser must exist before findChildren collects the
// widgets to watch; one added later gets no event filter.
TAddDiskForm::TAddDiskForm(DBTree& tree, settings::TSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), state_(tree, settings) {
  setWindowTitle(QStringLiteral("Add New Disk"));
  CreateControls();
  CreateDriveButtons();
  ConnectOptions();
  folders_ = new TBrowseFolderForm(this);
  SelectDisk = [this](const std::vector<DBNode*>& disks, DBNode*& chosen) {
    TDiskSelectForm form(disks, {settings_.FormattedSizesCheck, false}, this);
    if (ShowDiskProperties) {
      form.DiskProperties->setEnabled(true);
      connect(form.DiskProperties, &QAction::triggered, &form, [this, &form] {
        if (DBNode* disk = form.CurrentDisk()) ShowDiskProperties({disk});
      });
    }
    return form.Ask(chosen);
  };
  // Letter keys press drive buttons wherever the focus is in this dialog (not in the dialogs
  // it owns).
  installEventFilter(this);
  // The folder chooser is a child too, but a window of its own, so the test on window() leaves its
  // widgets out and letters typed there press no drive.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->window() == this) w->installEventFilter(this);
}

void TAddDiskForm::CreateControls() {
  drivePanel_ = new QWidget(this);
  EmptyDriveLabel = new QLabel(QStringLiteral("No drives are available"), drivePanel_);
  EmptyDriveLabel->setAlignment(Qt::AlignCenter);

  DiskName = new QLineEdit(this);
  DatabaseList = new QComboBox(this);
  auto* names = new QFormLayout;
  names->addRow(QStringLiteral("Disk name:"), DiskName);
  names->addRow(QStringLiteral("Add/Update in Catalog:"), DatabaseList);

  OptionsPanel = new QWidget(this);
  VirtualRootCheck = new QCheckBox(QStringLiteral("Virtual root:"), OptionsPanel);
  VirtualRootLabel = new QLabel(kNoVirtualRoot, OptionsPanel);
  VirtualRootLabel->setTextFormat(Qt::PlainText);
  BrowseArchiveCheck = new QCheckBox(
      QStringLiteral("Browse inside compressed files (ZIP, ARJ, RAR...)"), OptionsPanel);
  ArchiveDescOnly = new QCheckBox(
      QStringLiteral("Look only for descriptions, do not import file contents"), OptionsPanel);
  ArchiveQuickScan = new QCheckBox(
      QStringLiteral("Allow quick archive scan when updating disk image"), OptionsPanel);
  EjectMediaCheck = new QCheckBox(
      QStringLiteral("Eject media when finished (if supported by drive)"), OptionsPanel);
  ImportDizCheck = new QCheckBox(QStringLiteral("Import 'File_id.diz' files"), OptionsPanel);
  ImportBBSCheck = new QCheckBox(QStringLiteral("Import 'Files.bbs' files"), OptionsPanel);
  Import4DOSCheck = new QCheckBox(QStringLiteral("Import 'Descript.ion' files"), OptionsPanel);
  ImportCommentCheck = new QCheckBox(QStringLiteral("Import archive's comment"), OptionsPanel);
  SourcesLabel = new QLabel(
      QStringLiteral("Descriptions are imported in this order of priority (set in Settings):"),
      OptionsPanel);
  KeepCurrentCheck = new QCheckBox(OptionsPanel);
  ImportDescCombo = new QComboBox(OptionsPanel);
  // The position of an entry is stored as carrySource, so the order of these two is part of its
  // meaning.
  ImportDescCombo->addItems(
      {QStringLiteral("disk you are updating"), QStringLiteral("all disks in the catalog")});
  DefaultCheck = new QCheckBox(QStringLiteral("Save as default"), OptionsPanel);

  auto* rootRow = new QHBoxLayout;
  rootRow->addWidget(VirtualRootCheck);
  rootRow->addWidget(VirtualRootLabel, 1);
  auto indented = [](auto* item) {
    auto* row = new QHBoxLayout;
    row->addSpacing(kIndent);
    // Chosen at compile time: with a plain `if` both calls would have to compile, and addWidget
    // takes no layout.
    if constexpr (std::is_base_of_v<QLayout, std::remove_pointer_t<decltype(item)>>)
      row->addLayout(item, 1);
    else
      row->addWidget(item, 1);
    return row;
  };
  auto* options = new QVBoxLayout(OptionsPanel);
  options->setContentsMargins(0, 0, 0, 0);
  options->addLayout(rootRow);
  options->addWidget(BrowseArchiveCheck);
  options->addLayout(indented(ArchiveDescOnly));
  options->addLayout(indented(ArchiveQuickScan));
  options->addWidget(EjectMediaCheck);
  options->addWidget(SourcesLabel);
  // Left empty here; ShowSourceOrder puts the import checks in on every Execute.
  sources_ = new QVBoxLayout;
  options->addLayout(indented(sources_));
  options->addWidget(KeepCurrentCheck);
  options->addLayout(indented(ImportDescCombo));
  options->addWidget(DefaultCheck);

  DiskInfoBtn = new QPushButton(QStringLiteral("Disk &Info"), this);
  DiskInfoBtn->setEnabled(false);
  connect(DiskInfoBtn, &QPushButton::clicked, this, &TAddDiskForm::DiskInfoClick);
  ImageBtn = new QPushButton(QStringLiteral("I&mage file..."), this);
  connect(ImageBtn, &QPushButton::clicked, this, &TAddDiskForm::ImageClicked);
  AdvancedBtn = new QPushButton(QStringLiteral("Advanced >>"), this);
  AdvancedBtn->setCheckable(true);
  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  // Enter starts the scan whichever of these has the focus; they take Space and a click.
  for (QPushButton* b : {DiskInfoBtn, ImageBtn, AdvancedBtn}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DiskInfoBtn);
  buttons->addWidget(ImageBtn);
  buttons->addWidget(AdvancedBtn);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);

  StatusBar = new QLabel(this);
  StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StatusBar->setTextFormat(Qt::PlainText);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(kGridMargin, 0, kGridMargin, 0);
  body->addLayout(names);
  body->addWidget(OptionsPanel);
  body->addLayout(buttons);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetNoConstraint);
  all->setContentsMargins(0, 0, 0, 0);
  all->addWidget(drivePanel_);
  all->addLayout(body);
  all->addWidget(StatusBar);

  const std::pair<QWidget*, const char*> kNames[] = {
      {EmptyDriveLabel, "EmptyDriveLabel"},
      {DiskName, "DiskName"},
      {DatabaseList, "DatabaseList"},
      {OptionsPanel, "OptionsPanel"},
      {VirtualRootCheck, "VirtualRootCheck"},
      {VirtualRootLabel, "VirtualRootLabel"},
      {BrowseArchiveCheck, "BrowseArchiveCheck"},
      {ArchiveDescOnly, "ArchiveDescOnly"},
      {ArchiveQuickScan, "ArchiveQuickScan"},
      {EjectMediaCheck, "EjectMediaCheck"},
      {ImportDizCheck, "ImportDizCheck"},
      {ImportBBSCheck, "ImportBBSCheck"},
      {Import4DOSCheck, "Import4DOSCheck"},
      {ImportCommentCheck, "ImportCommentCheck"},
      {SourcesLabel, "SourcesLabel"},
      {KeepCurrentCheck, "KeepCurrentCheck"},
      {ImportDescCombo, "ImportDescCombo"},
      {DefaultCheck, "DefaultCheck"},
      {AdvancedBtn, "AdvancedBtn"},
      {OKBtn, "OKBtn"},
      {CancelBtn, "CancelBtn"},
      {DiskInfoBtn, "DiskInfoBtn"},
      {ImageBtn, "ImageBtn"},
      {StatusBar, "StatusBar"},
  };
  for (const auto& [widget, name] : kNames) widget->setObjectName(QString::fromLatin1(name));
}

// drives, captions and keys run in step: entry i of one belongs to entry i of the others, so a
// drive must not be left out of just one of them.
void TAddDiskForm::CreateDriveButtons() {
  const media::TDriveList drives = media::ListDrives();
  builtWith_ = MountPointsOf(drives);
  QStringList captions;
  for (const media::TDrive& d : drives) captions << media::DriveCaption(d);
  // The letters of "&OK", "Disk &Info" and "I&mage file..." stay with those buttons.
  const QList<QChar> keys =
      media::DriveAccelerators(captions, {QChar('O'), QChar('I'), QChar('M')});
  for (size_t i = 0; i < drives.size(); ++i) {
    auto* button = new media::TDriveButton(drivePanel_, drives[i], keys[int(i)]);
    buttons_ << button;
    // setChecked does not send clicked. PressDrive therefore calls DriveClicked itself, and the
    // resets in Arrange and ImageClicked cause no release.
    connect(button, &QToolButton::clicked, this,
            [this, button](bool down) { DriveClicked(button, down); });
  }
}

// textEdited, activated and clicked are sent for the user's actions, not for values set by code,
// so the Show methods can fill the widgets without calling these handlers again. A handler that
// ends with ShowOptions lets the state decide anew which options are enabled.
void TAddDiskForm::ConnectOptions() {
  connect(DiskName, &QLineEdit::textEdited, this,
          [this](const QString& text) { state_.SetDiskName(text.toUtf8()); });
  connect(DatabaseList, &QComboBox::activated, this, [this](int index) {
    state_.SetCatalogIndex(index);
    if (state_.DriveSelected()) ShowDiskName();
    ShowDrive();
  });
  connect(VirtualRootCheck, &QCheckBox::clicked, this, &TAddDiskForm::VirtualRootClicked);
  connect(BrowseArchiveCheck, &QCheckBox::clicked, this, [this](bool on) {
    state_.SetBrowseArchives(on);
    ShowOptions();
  });
  connect(ImportCommentCheck, &QCheckBox::clicked, this, [this](bool on) {
    state_.SetImportComment(on);
    ShowOptions();
  });
  const std::pair<QCheckBox*, int> kSources[] = {{ImportDizCheck, settings::dsFileIdDiz},
                                                 {ImportBBSCheck, settings::dsFilesBbs},
                                                 {Import4DOSCheck, settings::dsDescriptIon}};
  // `source = source` gives the lambda a copy of its own: C++17 does not allow a structured
  // binding to be captured directly.
  for (const auto& [check, source] : kSources)
    connect(check, &QCheckBox::clicked, this, [this, source = source](bool on) {
      state_.Options().importSources[source] = on;
      ShowOptions();
    });
  const std::pair<QCheckBox*, bool TAddDiskOptions::*> kFlags[] = {
      {ArchiveDescOnly, &TAddDiskOptions::archiveDescOnly},
      {ArchiveQuickScan, &TAddDiskOptions::archiveQuickScan},
      {EjectMediaCheck, &TAddDiskOptions::ejectMedia},
      {KeepCurrentCheck, &TAddDiskOptions::keepCurrent},
      {DefaultCheck, &TAddDiskOptions::saveAsDefault},
  };
  for (const auto& [check, flag] : kFlags)
    connect(check, &QCheckBox::clicked, this, [this, flag = flag](bool on) {
      state_.Options().*flag = on;
      ShowOptions();
    });
  connect(ImportDescCombo, &QComboBox::activated, this,
          [this](int index) { state_.Options().carrySource = index; });
  // toggled, unlike clicked, is also sent by setChecked, which is how OkClicked opens the panel.
  connect(AdvancedBtn, &QPushButton::toggled, this, [this] { Arrange(true); });
  connect(OKBtn, &QPushButton::clicked, this, &TAddDiskForm::OkClicked);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAddDiskForm::DrivesChanged() const {
  // The order counts too: the same drives listed in another order are taken as a change.
  return MountPointsOf(media::ListDrives()) != builtWith_;
}

// The same dialog can be run again. Prepare comes first because the steps after it read state_.
// Arrange disables OK and releases the buttons, so ShowDrive comes after it and has the last word
// on what is enabled.
bool TAddDiskForm::Execute(TAddDiskMode mode, DBNode* updateDisk, DBNode* selectedNode,
                           const QString& drive) {
  state_.Prepare(mode, updateDisk, selectedNode);
  preselected_ = drive;
  const bool update = mode == TAddDiskMode::amUpdateDisk;
  setWindowTitle(update ? QStringLiteral("Update Disk") : QStringLiteral("Add New Disk"));
  DatabaseList->clear();
  for (DBNode* catalog : state_.Catalogs()) DatabaseList->addItem(util::DisplayText(catalog->Text));
  DatabaseList->setCurrentIndex(state_.CatalogIndex());
  DatabaseList->setEnabled(!state_.CatalogFixed());
  ShowSourceOrder();
  ShowOptions();
  Arrange(false);
  ShowDiskName();
  ShowDrive();
  // Set just before exec, so that the show event exec causes starts Activate.
  activationPending_ = true;
  return exec() == QDialog::Accepted;
}

void TAddDiskForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Left to the event loop, because Activate may read a drive for a while or close the dialog, and
  // by then exec is running. Later show events, as after minimising, find the flag cleared.
  if (activationPending_) QTimer::singleShot(0, this, &TAddDiskForm::Activate);
}

void TAddDiskForm::Activate() {
  if (!activationPending_ || !isVisible()) return;
  activationPending_ = false;
  // Virtual roots chosen in an earlier run are still on the buttons and must not apply to this
  // one.
  for (media::TDriveButton* b : buttons_) b->VirtualRoot.clear();
  if (!preselected_.isEmpty()) {
    // exchange empties the field while handing over its value, so the request is served once. If
    // no visible button has that mount point, the user chooses; the medium is not searched for.
    if (!PressDrive(std::exchange(preselected_, QString()), {})) ShowDrive();
    return;
  }
  if (state_.Mode() != TAddDiskMode::amUpdateDisk || !state_.TargetDisk()) return;
  StatusBar->setText(QStringLiteral("Looking for selected media, please wait..."));
  // Painted at once, because FindMedia runs before control returns to the event loop.
  StatusBar->repaint();
  DBNode* target = state_.TargetDisk();
  const media::TFoundMedia found = media::FindMedia(target, true, true);
  switch (found.result) {
    // Nothing to update from: the dialog closes and Execute returns false, as after Cancel.
    case media::TFoundMedia::fmNone:
      reject();
      return;
    case media::TFoundMedia::fmManualSelect:
      ShowDrive();
      return;
    case media::TFoundMedia::fmFound:
      break;
  }
  const TDiskRec* disk = AsDisk(target->Data);
  // `&` binds tighter than `?:`, so this tests the flag bit. A disk catalogued from a folder is
  // read again from that folder; for others the root stays empty, which means the whole volume.
  const QByteArray root = disk->Kind & ifVirtualRoot ? disk->RootPath : QByteArray();
  if (!PressDrive(found.drive.mountPoint, root)) ShowDrive();  // the drive has no button here
}

// The root must be on the button before DriveClicked runs, since that passes it to SelectDrive.
// True means a button was found, not that the drive could be read: DriveClicked handles a failed
// read and shows the result itself.
bool TAddDiskForm::PressDrive(const QString& mountPoint, const QByteArray& virtualRoot) {
  for (media::TDriveButton* b : VisibleButtons()) {
    if (b->drive().mountPoint != mountPoint) continue;
    b->VirtualRoot = virtualRoot;
    b->setChecked(true);
    DriveClicked(b, true);
    return true;
  }
  return false;
}

// Asks isHidden, the button's own flag, and not isVisible, which is false for every child until
// the dialog is on screen. Arrange needs the answer before that.
QList<media::TDriveButton*> TAddDiskForm::VisibleButtons() const {
  QList<media::TDriveButton*> visible;
  for (media::TDriveButton* b : buttons_)
    if (!b->isHidden()) visible << b;
  return visible;
}

// Lays out the grid, then sizes the window from it. With a screen 1920 wide, 20 drives and cells
// of 100, mostPerRow is 1920 * 2 / 123 = 31, then 31 * 45 / 100 = 13, and fewestPerRow is (405 +
// 99) / 100 = 5. So perRow is 13, there are (20 + 12) / 13 = 2 rows, and the panel is 13 * 100 +
// 33 = 1333 wide and 16 + 2 * 65 = 146 high.
void TAddDiskForm::Arrange(bool optionsOnly) {
  const TDiskRec* target = state_.Mode() == TAddDiskMode::amUpdateDisk && state_.TargetDisk()
                               ? AsDisk(state_.TargetDisk()->Data)
                               : nullptr;
  for (media::TDriveButton* b : buttons_) {
    // An update offers only the drives that accept the kind of medium the disk was catalogued
    // from; without a target all are shown.
    const bool shown = !target || media::DriveAcceptsMedia(b->mediaKind(), target->MediaKind);
    b->setHidden(!shown);
    b->captionLabel()->setHidden(!shown);
  }
  const QList<media::TDriveButton*> visible = VisibleButtons();
  const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
  int cell = kCellWidth;
  for (const media::TDriveButton* b : visible) cell = std::max(cell, b->captionWidth());
  cell = std::min(cell, kWidestCell);
  // The rule for 45-pixel cells, kept in pixels for wider ones: the grid is as wide as
  // nine narrow cells at least and two thirds of the screen's width at most.
  const int mostPerRow = std::max(1, display->geometry().width() * 2 / 123 * kCellWidth / cell);
  const int fewestPerRow = (kMinPerRow * kCellWidth + cell - 1) / cell;
  const int perRow = std::max(fewestPerRow, std::min(mostPerRow, int(visible.size())));
  for (int i = 0; i < visible.size(); ++i)
    visible[i]->placeAt(
        QPoint(kGridMargin + cell * (i % perRow), kGridMargin + kCellHeight * (i / perRow)), cell);
  // One row is kept even without drives, as the place of EmptyDriveLabel.
  const int rows = std::max<int>(1, (visible.size() + perRow - 1) / perRow);
  const int gridWidth = perRow * cell + kExtraWidth;
  drivePanel_->setFixedSize(gridWidth, kGridMargin + kCellHeight * rows);
  EmptyDriveLabel->setGeometry(0, kGridMargin, gridWidth, kCellHeight - kGridMargin);
  EmptyDriveLabel->setHidden(!visible.isEmpty());

  // Must come before the layout is asked for its size, since a hidden panel takes no space in it.
  OptionsPanel->setHidden(!AdvancedBtn->isChecked());
  // Activating again makes the nested layouts forget the size of the panel.
  layout()->invalidate();
  layout()->activate();
  // Never narrower than the row of buttons and the options need: nothing is clipped.
  const QSize hint = layout()->sizeHint();
  setFixedSize(std::max(gridWidth, hint.width()), hint.height());
  if (optionsOnly) return;
  move(display->availableGeometry().center() - rect().center());
  // Only the widgets are reset here. No signal reaches state_, which Execute has prepared already.
  for (media::TDriveButton* b : buttons_) b->setChecked(false);
  selected_ = nullptr;
  OKBtn->setEnabled(false);
  DiskInfoBtn->setEnabled(false);
}

// Handles press and release, from the user or from PressDrive. Releasing the selected button frees
// the drive in state_; releasing another one only shows the state again.
void TAddDiskForm::DriveClicked(media::TDriveButton* button, bool down) {
  if (!down) {
    if (button == selected_) {
      state_.ReleaseDrive();
      selected_ = nullptr;
    }
    ShowDrive();
    return;
  }
  bool ready;
  {
    TBusyCursor hourglass(busy_);
    ready = state_.SelectDrive(button->drive(), button->VirtualRoot);
  }
  if (ready) {
    selected_ = button;
  } else {
    // The button is already down at this point, so a drive that could not be selected has to be
    // released again.
    button->setChecked(false);
    selected_ = nullptr;
  }
  ShowDiskName();
  ShowDrive();
  if (ready) FocusOk();
}

void TAddDiskForm::ImageClicked() {
  const QStringList files = ui::Ui().OpenFiles(media::ImageFileDialog());
  if (files.isEmpty()) return;
  for (media::TDriveButton* b : buttons_) b->setChecked(false);
  // An image has no button. While selected_ is null, VirtualRootClicked sets no root.
  selected_ = nullptr;
  {
    TBusyCursor hourglass(busy_);
    state_.SelectImage(files.front());
  }
  ShowDiskName();
  ShowDrive();
  FocusOk();
}

void TAddDiskForm::VirtualRootClicked(bool on) {
  // The click has already changed the check box; ShowDrive sets it back to what the state says.
  if (busy_ || !selected_) {
    ShowDrive();
    return;
  }
  const QString mountPoint = selected_->drive().mountPoint;
  // Stays empty when the box is unchecked, the chooser is cancelled or the drive's root is chosen;
  // the state then gets an empty root, the whole volume.
  QByteArray path;
  if (on) {
    folders_->setWindowTitle(QStringLiteral("Select virtual root folder"));
    folders_->ShowDrive(mountPoint);
    // The folder used last is tried first, then the home folder; if neither is found on this
    // drive, the chooser starts at its root.
    folders_->StartAt({lastVirtualRoot_, QDir::homePath()});
    const QString folder = folders_->Choose();
    // The drive's root itself is no virtual root: RootPathOf gives nothing for it.
    if (!folder.isEmpty()) path = scan::RootPathOf(mountPoint, folder);
    if (!path.isEmpty()) lastVirtualRoot_ = folder;
    // The chooser is also handed out by FolderChooser, so its title and its full list of drives
    // are put back.
    folders_->setWindowTitle(QStringLiteral("Select Folder"));
    folders_->ShowAllDrives();
  }
  // Kept on the button too, so that releasing it and pressing it again selects the same folder.
  selected_->VirtualRoot = path;
  {
    TBusyCursor hourglass(busy_);
    state_.SetVirtualRoot(path);
  }
  ShowDiskName();
  ShowDrive();
}

void TAddDiskForm::OkClicked() {
  const TOkStep step = state_.ConfirmOk(SelectDisk);
  ShowOptions();
  ShowDrive();
  switch (step) {
    case TOkStep::okClose:
      if (state_.Options().saveAsDefault) state_.StoreDefaults();
      accept();
      return;
    case TOkStep::okShowOptions:
      // Checking the button shows the panel through toggled, so KeepCurrentCheck is visible when
      // it gets the focus. With the panel already open only the focus moves.
      AdvancedBtn->setChecked(true);
      KeepCurrentCheck->setFocus();
      return;
    case TOkStep::okStay:
      return;
  }
}

void TAddDiskForm::ShowOptions() {
  const TAddDiskOptions& o = state_.Options();
  const bool update = state_.Mode() == TAddDiskMode::amUpdateDisk;
  const std::pair<QCheckBox*, bool> kChecks[] = {
      {ImportDizCheck, o.importSources[settings::dsFileIdDiz]},
      {ImportBBSCheck, o.importSources[settings::dsFilesBbs]},
      {Import4DOSCheck, o.importSources[settings::dsDescriptIon]},
      {ImportCommentCheck, o.importSources[settings::dsArchiveComment]},
      {BrowseArchiveCheck, o.browseArchives},
      {ArchiveDescOnly, o.archiveDescOnly},
      {ArchiveQuickScan, o.archiveQuickScan},
      {EjectMediaCheck, o.ejectMedia},
      {KeepCurrentCheck, o.keepCurrent},
      {DefaultCheck, o.saveAsDefault},
  };
  for (const auto& [check, on] : kChecks) check->setChecked(on);
  ArchiveDescOnly->setEnabled(state_.ArchiveDescOnlyEnabled());
  ArchiveQuickScan->setEnabled(state_.ArchiveQuickScanEnabled());
  KeepCurrentCheck->setText(
      update ? QStringLiteral("Import existing descriptions from:")
             : QStringLiteral("Import existing descriptions from other disks in the catalog"));
  ImportDescCombo->setHidden(!update);
  ImportDescCombo->setCurrentIndex(o.carrySource);
  ImportDescCombo->setEnabled(state_.CarrySourceEnabled());
}

// Null for a code without a check, which the first loop of ShowSourceOrder skips. A new source
// needs a case here, because the second loop there expects a check for every code below
// kDescSources.
QCheckBox* TAddDiskForm::SourceCheck(int code) const {
  switch (code) {
    case settings::dsFileIdDiz:
      return ImportDizCheck;
    case settings::dsFilesBbs:
      return ImportBBSCheck;
    case settings::dsDescriptIon:
      return Import4DOSCheck;
    case settings::dsArchiveComment:
      return ImportCommentCheck;
    default:
      return nullptr;
  }
}

// Takes the checks by priority, then appends those the settings did not name, so that none is
// missing or shown twice. If the settings gave Files.bbs twice and two unknown codes, the first
// loop would yield just that check and the second would add the other three in code order.
void TAddDiskForm::ShowSourceOrder() {
  QList<QCheckBox*> order;
  for (int p = 0; p < settings::kDescSources; ++p)
    if (QCheckBox* c = SourceCheck(settings_.DescSourceAt(p)); c && !order.contains(c)) order << c;
  for (int code = 0; code < settings::kDescSources; ++code)
    if (!order.contains(SourceCheck(code))) order << SourceCheck(code);
  // Taken out first, because after an earlier Execute the checks are still in the layout in their
  // old order, and addWidget appends at the end.
  for (QCheckBox* c : order) sources_->removeWidget(c);
  for (QCheckBox* c : order) sources_->addWidget(c);
  // The keyboard goes through them in the order they are shown.
  for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
  setTabOrder(EjectMediaCheck, order.front());
  setTabOrder(order.back(), KeepCurrentCheck);
}

// The check box is set first, since the label's text and enabling are read from it. The last line
// also replaces a temporary status text, such as the waiting message of Activate.
void TAddDiskForm::ShowDrive() {
  const bool drive = state_.DriveSelected();
  const QByteArray& root = state_.VirtualRoot();
  VirtualRootCheck->setEnabled(state_.VirtualRootEnabled());
  VirtualRootCheck->setChecked(drive && !root.isEmpty());
  VirtualRootLabel->setText(VirtualRootCheck->isChecked()
                                ? media::RootFolder(state_.Drive().mountPoint, root)
                                : kNoVirtualRoot);
  VirtualRootLabel->setEnabled(VirtualRootCheck->isEnabled() && VirtualRootCheck->isChecked());
  OKBtn->setEnabled(drive);
  DiskInfoBtn->setEnabled(drive && ShowDiskProperties);
  StatusBar->setText(state_.StatusLine());
}

// Call it after ShowDrive, which decides whether OK is enabled.
void TAddDiskForm::FocusOk() {
  // With a medium chosen the next step is OK; a name being typed keeps the focus.
  if (OKBtn->isEnabled() && !(focusWidget() == DiskName && DiskName->isModified()))
    OKBtn->setFocus();
}

void TAddDiskForm::DiskInfoClick() {
  if (!state_.DriveSelected() || !ShowDiskProperties) return;
  // The medium shows the date of the disk it is recognised as while the dialog is open.
  TDiskRec medium = state_.Medium();
  if (DBNode* target = state_.TargetDisk()) medium.CatalogedOn = AsDisk(target->Data)->CatalogedOn;
  properties::TSubject subject;
  // Points to the local copy, so the callback must be done with it when it returns. The changed
  // date stays in the copy and does not reach state_.
  subject.medium = &medium;
  subject.drive = media::DriveCaption(state_.Drive());
  subject.targetCatalog = state_.Catalog();
  ShowDiskProperties(subject);
}

// setText sends no textEdited, so showing the name does not write it back to the state. It is
// selected so that typing replaces the proposal.
void TAddDiskForm::ShowDiskName() {
  DiskName->setText(util::DisplayText(state_.DiskName()));
  DiskName->selectAll();
}

// Qt sends ShortcutOverride before it looks for a shortcut; accepting it makes the key arrive as
// an ordinary KeyPress, which the second part handles. Both calls must get the same arguments, or
// a key could be claimed and then press nothing. A key that pressed a drive button is swallowed,
// so it is not typed as well.
bool TAddDiskForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && isVisible() && !busy_) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool inTextBox = qobject_cast<QLineEdit*>(watched);
    // A drive's key comes here as a key press, not as the caption label's shortcut.
    if (type == QEvent::ShortcutOverride) {
      if (media::TDriveButton::ButtonForKey(VisibleButtons(), key->key(), key->modifiers(),
                                            key->text(), inTextBox))
        event->accept();
      return false;
    }
    if (media::TDriveButton::PressForKey(VisibleButtons(), key->key(), key->modifiers(),
                                         key->text(), inTextBox))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace adddisk::forms
