#pragma once
// "Select Disk": the catalogued disks that match the medium, one of which the user may
// choose to update; or the medium is added as a new disk.
#include <QDialog>
#include <vector>

#include "adddisk/AddDiskState.h"
#include "browse/ItemTexts.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace adddisk::forms {

class TDiskSelectModel;

class TDiskSelectForm : public QDialog {
  Q_OBJECT
 public:
  TDiskSelectForm(const std::vector<DBNode*>& disks, const browse::TItemTextOptions& texts = {},
                  QWidget* parent = nullptr);

  // Shows the dialog modally; with dsUpdate `chosen` is the disk of the current row.
  TDiskSelectAnswer Ask(DBNode*& chosen);
  // The disk of the current row.
  DBNode* CurrentDisk() const;
  // The disks in the order the list shows them.
  std::vector<DBNode*> ListedDisks() const;
  // Opens the row menu at the current row (right click, Shift+F10).
  void ShowDiskMenu(const QPoint& globalPos);

  QLabel* TextLabel;
  QTableView* DiskList;
  QPushButton* UpdateBtn;
  QPushButton* AddNewBtn;
  QPushButton* CancelBtn;
  QPushButton* HintBtn;
  QMenu* DiskMenu;
  QAction* UpdateThisDisk;
  QAction* DiskProperties;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;  // Shift+F10 on the list

 private:
  void ShowHint();

  TDiskSelectModel* model_;
  TDiskSelectAnswer answer_ = TDiskSelectAnswer::dsCancel;
};

}  // namespace adddisk::forms
