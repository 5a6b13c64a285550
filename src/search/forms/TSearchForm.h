#pragma once
// The search window: the criteria pages, the scope tree, the buttons, and below them the
// result list with its toolbar and status bar. A search runs on its own thread
// (TSearchRun); this window, on the main thread, owns the result list.
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "search/CategoryChoices.h"
#include "search/DuplicateWalk.h"
#include "search/FoundList.h"
#include "search/SearchInput.h"

class QCheckBox;
class QComboBox;
class QIcon;
class QDateEdit;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimeEdit;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace browse {
class TIconCache;
}
namespace lists::forms {
class TItemViews;
}
namespace catalogio {
class TCatalogSession;
}

namespace search {
class TSearchRun;
namespace forms {

class TFoundListModel;

class TSearchForm : public QWidget {
  Q_OBJECT
 public:
  TSearchForm(catalogio::TCatalogSession& session, browse::TIconCache& icons,
              QWidget* parent = nullptr);
  ~TSearchForm() override;

  // The main window's search commands: shows the window in a mode (kept while a search
  // runs).
  void ShowMode(bool duplicates);
  bool DuplicateMode() const { return duplicates_; }
  bool Searching() const;

  // The buttons.
  void Find();
  void CancelSearch();
  void NewSearch();
  bool FindEnabled() const;

  // Catalogs came or went: the scope tree and the category lists follow.
  void CatalogsChanged();
  // Empties both result lists (the program is closing its catalogs).
  void ClearLists();

  TFoundListState& Current() { return duplicates_ ? duplicates_state_ : normal_; }
  TFoundListModel& Model() const { return *model_; }
  QTreeView* FoundView() const { return foundView_; }
  lists::forms::TItemViews* FoundViews() const { return foundViews_; }
  // The control values as the search would take them.
  TSearchInput Input() const;
  QString StatusPanelText(int panel) const;

  // Result list commands.
  void SortByColumn(int column);
  void RemoveSelected();
  void RemoveAll();
  void LocateFocused();
  TItemHeader* FocusedRecord() const;
  std::vector<TItemHeader*> SelectedRecords() const;

  // The listed items' values were edited elsewhere: lines, status and buttons follow.
  void ItemsEdited();
  // Recomputes the toolbar (also after the user list changed elsewhere).
  void UpdateButtons();

  // The double-click setting's command on the focused item (double click, Enter).
  void OpenFocused();
  // The pictures of the item commands, from the main-window commands they run.
  void SetCommandIcons(const std::function<QIcon(const QString& mainCommand)>& iconOf);

  // Set by the main window.
  std::function<void(TItemHeader*)> Locate;
  // Runs a main-window item command on this list's items.
  std::function<void(const QString& mainCommand)> Forward;
  // "Add to User List" with this list's selection, and whether it has anything to add.
  std::function<void()> AddToUserList;
  std::function<bool()> CanAddToUserList;
  // The column setup on "Search Results List".
  std::function<void()> ColumnsSetup;
  // "Generate Report" of the result list.
  std::function<void()> GenerateReport;
  // The search started or ended (commands, status light, refusals).
  std::function<void(bool running)> SearchStateChanged;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateMainSheet();
  QWidget* CreateNameSheet();
  QWidget* CreateDescSheet();
  QWidget* CreateCategorySheet();
  QWidget* CreateSizeSheet();
  QWidget* CreateDateSheet();
  QWidget* CreateLimitSheet();
  QWidget* CreateSettingsSheet();
  QWidget* CreateDuplicateSettings();
  // The duplicate settings with the name filter of the validated input.
  TDuplicateCriteria DuplicateCriteria(const TSearchInput& in) const;
  void UpdateDuplicateSettings();
  void StoreDuplicateSettings() const;
  QWidget* CreateResultPane();
  void ResetCriteria();
  void UpdateVisibility();
  void ShowPage(QWidget* page);
  void NameModeChanged(int mode);
  void PageLeft(QWidget* page);
  void FocusField(TInputField field);
  void RebuildScopeTree();
  void ScopeItemChanged(QTreeWidgetItem* item);
  void RebuildCategoryLists();
  void FillFileTypes();
  // Search life.
  void OnHits(std::vector<TItemHeader*> hits);
  void OnProgress(int64_t position, int64_t total, int found);
  void OnFinished();
  void OnPhase(bool collecting) { collecting_ = collecting; }
  void SetSearching(bool on);
  void UpdateStatus();
  void SelectRow(int row);
  void SetMaximized(bool on);
  // An item command's button, run when the list's state allows it now.
  void ClickIfEnabled(const QString& button);

  catalogio::TCatalogSession& session_;
  browse::TIconCache& icons_;
  TFoundListState normal_{ilSearchResults};
  TFoundListState duplicates_state_{ilDuplicates};
  bool duplicates_ = false;
  std::unique_ptr<TSearchRun> run_;
  int firstNew_ = -1;
  bool collecting_ = false;  // duplicate search, first phase
  QElapsedTimer progressShown_;  // the status is repainted a few times a second at most
  // The view lays out all of its lines whenever lines are added: hits taken meanwhile are
  // shown a few times a second, not with every batch, else 200,000 hits cost minutes.
  QElapsedTimer listGrown_;
  QList<TChoice> categoryChoices_, flagChoices_;
  QString nameTexts_[4];
  int lastTextMode_ = nmPart;
  bool rebuilding_ = false;

  QTabWidget* pages_ = nullptr;
  QWidget *mainSheet_ = nullptr, *nameSheet_ = nullptr, *descSheet_ = nullptr,
          *categorySheet_ = nullptr, *sizeSheet_ = nullptr, *dateSheet_ = nullptr,
          *limitSheet_ = nullptr, *settingsSheet_ = nullptr;
  QWidget* criteria_ = nullptr;
  QCheckBox *byName_, *byDesc_, *byCategory_, *bySize_, *byDate_;
  QCheckBox *forFiles_, *forFolders_, *forDisks_, *forCompressed_;
  QCheckBox *clearResults_, *showLimit_, *showSettings_;
  QLabel* byDuplicatesLabel_;
  QComboBox* nameCombo_;
  QLabel* nameLabel_;
  QLineEdit* nameEdit_;
  QComboBox* fileTypeCombo_;
  QCheckBox* fileCase_;
  QCheckBox* attrs_[4];
  QWidget* attrsBox_ = nullptr;
  QRadioButton *descAny_, *descText_, *descNone_;
  QLineEdit* descEdit_;
  QCheckBox* descCase_;
  QLabel *categoryLabel_, *flagsLabel_;
  QListWidget *categoryList_, *flagsList_;
  QComboBox* sizeCombo_;
  QLineEdit* sizeValues_[3];
  QComboBox* sizeUnits_[3];
  QLabel* sizeAnd_;
  QCheckBox* sizeTolerance_;
  QComboBox *dateCombo1_, *dateCombo2_, *timeCombo1_, *timeCombo2_;
  QDateEdit *datePicker1_, *datePicker2_;
  QTimeEdit *timePicker1_, *timePicker2_;
  QLabel *dateAnd_, *timeAnd_;
  QCheckBox *dateTolerance_, *timeTolerance_;
  QSpinBox *dateToleranceDays_, *timeToleranceMinutes_;
  QTreeWidget* scopeTree_;
  QPushButton *includeAll_, *excludeAll_;
  QRadioButton *normalRadio_, *duplicateRadio_;
  QWidget* normalSettings_;
  QComboBox* searchType_;
  QWidget* duplicateSettings_;
  QCheckBox *dupName_, *dupSize_, *dupDate_, *dupAttr_, *dupArchives_;
  QCheckBox* limitFound_;
  QSpinBox* maxFound_;
  QPushButton *findBtn_, *cancelBtn_, *newSearchBtn_, *helpBtn_, *closeBtn_;
  QLabel* animation_;
  QVBoxLayout* buttonColumn_ = nullptr;  // beside the criteria pages
  QSplitter* splitter_ = nullptr;
  QWidget* resultPane_ = nullptr;
  QTreeView* foundView_ = nullptr;
  lists::forms::TItemViews* foundViews_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  TFoundListModel* model_ = nullptr;
  QMenu* popup_ = nullptr;
  QToolButton *btnTarget_, *btnAddList_, *btnDelete_, *btnClear_, *btnStayOnTop_, *btnMaximize_;
  QToolButton* btnReport_ = nullptr;
  std::map<QString, QToolButton*> itemButtons_;  // the commands forwarded to the main window
  std::map<QString, QAction*> itemMenu_;          // their popup items
  QStatusBar* status_ = nullptr;
  QLabel* panels_[3] = {};
  QProgressBar* progress_ = nullptr;
};

}  // namespace forms
}  // namespace search
