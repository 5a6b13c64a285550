#pragma once
// The compare window (modal), in either mode: the lists of a compare with the medium (new,
// same, changed, deleted files) or of a check of files (not found, found, found by name
// only), with the list chooser, the tabs, the item commands, sorting and the status bar.
// The item commands act on the catalog records through the main window, which hooks each
// one in with SetCommand; a command without a hook stays disabled.
#include <QDialog>
#include <functional>
#include <map>
#include <vector>

#include "compare/CompareLists.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabBar;
class QToolBar;
class QTreeView;

namespace browse {
class TIconCache;
}

namespace lists::forms {
class TItemViews;
class TToolbarDock;
}

namespace compare::forms {

class TCompareListModel;

// The commands of the toolbar and the popup, by name.
inline constexpr const char* kCompareCommands[] = {
    "Report", "Locate", "EditDesc", "Properties", "SetCat", "OpenExplorer",
    "View",   "Launch", "CopyTo",   "Extract",    "AddUser"};

class TCompareForm : public QDialog {
  Q_OBJECT
 public:
  // `heading` and `headingIcon`: what is compared with what.
  TCompareForm(TCompareLists lists, const QString& heading, const QIcon& headingIcon,
               browse::TIconCache& icons, QWidget* parent = nullptr);
  ~TCompareForm() override;

  const TCompareLists& Lists() const { return lists_; }
  int CurrentList() const;
  void ShowList(int list);
  void SortByColumn(int column);

  // The items the commands act on: the focused and selected catalog records of the shown
  // list (none in the new-files list).
  TItemHeader* FocusedRecord() const;
  std::vector<TItemHeader*> SelectedRecords() const;
  int FocusedRow() const;
  std::vector<int> SelectedRows() const;

  void SetCommand(const QString& name, std::function<void()> run);
  QAction* CommandAction(const QString& name) const;
  // The records' values were edited elsewhere (properties, descriptions): lines and status
  // follow.
  void ItemsEdited();
  // Refreshes the enabled states of the commands.
  void UpdateCommands();
  // The main window's double-click and Enter action (FileDoubleClickCombo) on a line.
  void OpenLine();

  // Opens the column setup (a click on the header outside any column); none by default.
  std::function<void()> ColumnSetup;

  QString StatusPanelText(int panel) const;
  QComboBox* ItemsCombo() const { return itemsCombo_; }
  QTabBar* TabSet() const { return tabs_; }
  QTreeView* ListView() const { return view_; }
  lists::forms::TItemViews* Views() const { return views_; }
  // The columns that stay hidden whatever the column layout says: "Media Name" when all
  // items are on one medium, the medium's size and date when there is no one medium.
  QList<int> HiddenColumns() const;
  QMenu* Popup() const { return popup_; }
  QToolBar* Toolbar() const { return toolbar_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateCommands();
  // The window's own keys (list switching, properties, Enter); false for other keys.
  bool HandleKey(QKeyEvent* event);
  void UpdateStatus();
  void SelectRows(const std::vector<int>& rows, int current);

  TCompareLists lists_;
  browse::TIconCache& icons_;
  TCompareListModel* model_ = nullptr;
  QComboBox* itemsCombo_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QTreeView* view_ = nullptr;
  lists::forms::TItemViews* views_ = nullptr;
  lists::forms::TToolbarDock* dock_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QMenu* popup_ = nullptr;
  QLabel* panels_[3] = {};
  std::map<QString, QAction*> actions_;
  std::map<QString, std::function<void()>> hooks_;
  bool switching_ = false;
};

}  // namespace compare::forms
