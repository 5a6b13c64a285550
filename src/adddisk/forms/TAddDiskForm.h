#pragma once
// The "Add New Disk" / "Update Disk" dialog: a button per drive, the disk name, the target
// catalog and, behind "Advanced >>", the scan options. What it decides lives in
// TAddDiskState; this window shows that state and passes the user's choices to it.
#include <QDialog>
#include <QList>
#include <QStringList>

#include "adddisk/AddDiskState.h"
#include "properties/PropertyPages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace media {
class TDriveButton;
}

namespace adddisk::forms {

class TBrowseFolderForm;

class TAddDiskForm : public QDialog {
  Q_OBJECT
 public:
  TAddDiskForm(DBTree& tree, settings::TSettings& settings, QWidget* parent = nullptr);

  // The drives of the machine are no longer those the dialog was built with: it is to be
  // made anew.
  bool DrivesChanged() const;
  // Prepares the dialog for `mode` (the disk to update, the node selected in the tree) and
  // shows it modally; true when it was closed with OK. `drive`: the mount point of the
  // drive to select at once instead of looking for the medium (one just mounted).
  bool Execute(TAddDiskMode mode, DBNode* updateDisk, DBNode* selectedNode,
               const QString& drive = {});

  TAddDiskState& State() { return state_; }
  const QList<media::TDriveButton*>& DriveButtons() const { return buttons_; }
  media::TDriveButton* SelectedButton() const { return selected_; }
  TBrowseFolderForm* FolderChooser() const { return folders_; }
  // Shows "Select Disk" when several catalogued disks match the medium.
  TSelectDisk SelectDisk;
  // The disk properties dialog ("Disk &Info" for the medium, "Disk Properties" in "Select
  // Disk"); the buttons stay disabled without it.
  std::function<void(const properties::TSubject&)> ShowDiskProperties;
  // "Disk &Info": the properties of the medium in the selected drive.
  void DiskInfoClick();

  QLabel* EmptyDriveLabel;
  QLineEdit* DiskName;
  QComboBox* DatabaseList;
  QWidget* OptionsPanel;
  QCheckBox* VirtualRootCheck;
  QLabel* VirtualRootLabel;
  QCheckBox* BrowseArchiveCheck;
  QCheckBox* ArchiveDescOnly;
  QCheckBox* ArchiveQuickScan;
  QCheckBox* EjectMediaCheck;
  QCheckBox* ImportDizCheck;
  QCheckBox* ImportBBSCheck;
  QCheckBox* Import4DOSCheck;
  QCheckBox* ImportCommentCheck;
  QLabel* SourcesLabel;  // the four import checks follow it in the settings' order
  QCheckBox* KeepCurrentCheck;
  QComboBox* ImportDescCombo;
  QCheckBox* DefaultCheck;
  QPushButton* AdvancedBtn;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* DiskInfoBtn;
  QPushButton* ImageBtn;  // "Image file...": an ISO 9660 image in place of a drive
  QLabel* StatusBar;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateDriveButtons();
  void ConnectOptions();
  // Places the visible drive buttons and sizes the dialog; unless only the options panel
  // was toggled, also centres it and releases every drive.
  void Arrange(bool optionsOnly);
  QList<media::TDriveButton*> VisibleButtons() const;
  // The first moment the prepared dialog is active: the medium of the disk to update is
  // looked for.
  void Activate();
  void DriveClicked(media::TDriveButton* button, bool down);
  void ImageClicked();
  // Presses the visible button of the drive mounted at `mountPoint`, for the folder
  // `virtualRoot` ("\PATH\", empty for the whole volume); false when none shows it.
  bool PressDrive(const QString& mountPoint, const QByteArray& virtualRoot);
  void VirtualRootClicked(bool on);
  void OkClicked();
  // The state shown again: the options with their enabling, the drive's virtual root, OK
  // and the status line, the proposed disk name.
  void ShowOptions();
  void ShowDrive();
  void ShowDiskName();
  void FocusOk();
  // The description-source checks in the order of priority the scan applies.
  void ShowSourceOrder();
  QCheckBox* SourceCheck(int code) const;

  settings::TSettings& settings_;
  TAddDiskState state_;
  QWidget* drivePanel_ = nullptr;
  QVBoxLayout* sources_ = nullptr;
  QList<media::TDriveButton*> buttons_;
  QStringList builtWith_;  // the mount points of the drives the buttons stand for
  media::TDriveButton* selected_ = nullptr;
  TBrowseFolderForm* folders_ = nullptr;
  bool activationPending_ = false;
  QString preselected_;  // the drive Execute was asked to select
  QString lastVirtualRoot_;  // the folder last chosen as a virtual root, where the chooser starts
  bool busy_ = false;  // a drive is being read
};

}  // namespace adddisk::forms
