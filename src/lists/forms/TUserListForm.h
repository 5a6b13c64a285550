#pragma once
// The user list window: the items the user collected, with the item commands of the
// other lists. Created hidden on first use; closing only hides it; the list lives until
// the program ends.
#include <QWidget>
#include <functional>

#include "lists/UserList.h"
#include "mainwindow/ItemResolver.h"

class QAction;
class QIcon;
class QLabel;
class QMenu;
class QMimeData;
class QToolBar;
class QTreeView;

namespace browse {
class TIconCache;
}
namespace settings {
class SettingsStore;
}
namespace search::forms {
class TFoundListModel;
}

namespace lists::forms {

class TItemViews;
class TToolbarDock;

class TUserListForm : public QWidget {
  Q_OBJECT
 public:
  TUserListForm(browse::TIconCache& icons, settings::SettingsStore& store, QWidget* parent = nullptr);
  ~TUserListForm() override;

  search::TFoundListState& State() { return state_; }
  QTreeView* View() const { return view_; }
  TItemViews* Views() const { return views_; }
  // Adds the records not listed yet, re-sorts, refreshes; returns how many were added.
  int AddItems(const std::vector<TItemHeader*>& records);
  TItemHeader* FocusedRecord() const;
  std::vector<TItemHeader*> SelectedRecords() const;
  void SortByColumn(int column);
  void RemoveSelected();
  void RemoveAll();
  // The listed items' values were edited elsewhere: lines and status follow.
  void ItemsEdited();
  // Recomputes the buttons (the main window calls it after changes elsewhere).
  void UpdateButtons();
  void UpdateStatus();
  QString StatusPanelText(int panel) const;
  // The toolbar and popup commands by object name ("BtnTarget", "BtnDelete", ...).
  QAction* Command(const QString& name) const;
  // The pictures of the commands that run a main-window command, from that command.
  void SetCommandIcons(const std::function<QIcon(const QString& mainCommand)>& iconOf);
  // A drop: accepted only from this program's own lists, while that list's "Add to User
  // List" is enabled; the drop runs it.
  bool AcceptsDrop(const QMimeData* mime) const;
  bool Drop(const QMimeData* mime);
  // The column layout of the list as it is shown now.
  void SaveColumns();
  void ApplyColumns();

  // Set by the main window: locate an item, run a main-window command on this list's
  // items, open the column setup, and for drops: whether a source's "Add to User List"
  // is enabled and running it.
  std::function<void(TItemHeader*)> Locate;
  std::function<void(const QString& mainCommand)> Forward;
  std::function<void()> ColumnsSetup;
  std::function<bool(TItemSource)> CanAddFrom;
  std::function<void(TItemSource)> AddFrom;
  // The list changed (the main window's command states follow).
  std::function<void()> Changed;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QAction* NewCommand(const char* name, const QString& hint, const QString& menuText,
                      const char* mainCommand);
  void ShowPopup(const QPoint& pos);
  void Refresh();
  void SelectRow(int row);
  void DoubleClick();

  settings::SettingsStore& store_;
  search::TFoundListState state_{ilUserList};
  search::forms::TFoundListModel* model_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QTreeView* view_ = nullptr;
  TItemViews* views_ = nullptr;
  TToolbarDock* dock_ = nullptr;
  QMenu* popup_ = nullptr;
  QLabel* panels_[3] = {};
  QHash<QString, QAction*> commands_;
  QHash<QAction*, QAction*> menuItems_;  // toolbar command -> its popup item
  QHash<QAction*, QString> mainCommands_;  // toolbar command -> the main-window command it runs
};

}  // namespace lists::forms
