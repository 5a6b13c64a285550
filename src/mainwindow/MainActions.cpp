// The main window's commands: actions with their captions, hints and shortcuts, the main
// menu and the popups.
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTreeView>

#include "adddisk/AddDiskState.h"
#include "mainwindow/HelpMode.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TFileListModel.h"
#include "lists/forms/ItemViews.h"
#include "mainwindow/TIconCache.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettings.h"

namespace {

using browse::TIconCache;

// Help contexts of the toolbar buttons for "What Is This?".
constexpr struct {
  // Object name of the action as it was given to NewAction. CreateActions looks up every row with
  // Action() and uses the result as a map key without a null test, so a row may only name an
  // action that exists by then. Several actions may share one topic: the four sort buttons all
  // lead to 5022 and the four view styles to 5024.
  const char* action;
  int context;
} kHelpContexts[] = {
    {"MenuNew", 5000},        {"MenuOpen", 5001},         {"MenuSave", 5002},
    {"MenuReportGen", 5006},  {"MenuSearch", 5010},       {"MenuUserList", 5012},
    {"MenuBackLevel", 5013},  {"MenuOpenExplorer", 5014}, {"MenuViewFile", 5015},
    {"MenuLaunchFile", 5016}, {"MenuExtractTo", 5017},    {"MenuAddUser", 5018},
    {"MenuSetCat", 5019},     {"MenuEditDesc", 5020},     {"MenuProperties", 5021},
    {"ButtonSort1", 5022},    {"ButtonSort2", 5022},      {"ButtonSort3", 5022},
    {"ButtonSort4", 5022},    {"MenuReverseSort", 5023},  {"MenuLargeIcon", 5024},
    {"MenuList", 5024},       {"MenuSmallIcon", 5024},    {"MenuDetails", 5024},
    {"MenuAddDisk", 5028},    {"MenuCompare", 5029},      {"MenuWhatIsHelp", 5037},
    {"MenuCopyTo", 5051},
};

}  // namespace

// Creates an action owned by the window and enters it in the maps the other methods work from:
// actions_ for lookup by name, hints_ and shortcutTexts_ for the tooltips. Names must be unique,
// because a second action with the same name takes over the map entry and the first can no longer
// be found. The shortcutText argument is for display only and binds no key.
QAction* TMainForm::NewAction(const QString& name, const QString& caption, const QString& hint,
                              const QKeySequence& shortcut, const QString& shortcutText) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  // Without a hint the caption serves, minus its mnemonic marks and dots: "Scan for
  // &Duplicates..." becomes "Scan for Duplicates". The sort actions pass neither, so their hints
  // start empty.
  hints_[a] = hint.isEmpty() ? QString(caption).remove(u'&').remove(QStringLiteral("...")) : hint;
  // The written text wins over the key's own name, which lets one entry list several keys
  // ("Ctrl+F, F3") or a key that is not set as a shortcut here ("Backspace" for MenuBackLevel). An
  // action with neither gets no entry, and ButtonHint then leaves out the brackets.
  if (!shortcutText.isEmpty() || !shortcut.isEmpty())
    shortcutTexts_[a] = shortcutText.isEmpty() ? shortcut.toString() : shortcutText;
  // This is the bare hint; the shortcut is added only when UpdateButtonHints next runs.
  a->setToolTip(hints_[a]);
  a->setStatusTip(QString());
  actions_[name] = a;
  addAction(a);  // shortcuts work while the menu bar is hidden too
  return a;
}

// Returns null for an unknown name, but most callers use the result at once. A name in any of the
// tables below must therefore match a registered one letter for letter. The popup items are found
// here too, once CreatePopups has entered them.
QAction* TMainForm::Action(const QString& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

// Has to run before CreateMenus and CreatePopups, since both fetch these actions by name. Within
// the method the creation comes first and the connections last, because the second half also goes
// through Action() and would dereference null for an action not yet made.
void TMainForm::CreateActions() {
  using QS = QKeySequence;
  // File
  NewAction("MenuNew", "&New Catalog...", "New Catalog", QS("Ctrl+N"))
      ->setIcon(TIconCache::Themed("document-new", QStyle::SP_FileIcon));
  NewAction("MenuOpen", "&Open Catalog...", "Open Catalog", QS("Ctrl+O"))
      ->setIcon(TIconCache::Themed("document-open", QStyle::SP_DialogOpenButton));
  NewAction("MenuSave", "&Save Catalog", "Save Catalog", QS("Ctrl+S"))
      ->setIcon(TIconCache::Themed("document-save", QStyle::SP_DialogSaveButton));
  NewAction("MenuSaveAs", "Save Catalog &As...");
  NewAction("MenuClose", "&Close Catalog", "Close Catalog", QS("Ctrl+F4"));
  NewAction("MenuCloseAll", "Close A&ll Catalogs");
  NewAction("MenuReportGen", "&Report Generator...", "Print Report", QS("Ctrl+R"),
            "Ctrl+R, Ctrl+P")
      ->setIcon(TIconCache::Themed("document-print", "PRINTICON"));
  NewAction("MenuExportDesc", "&Export Descriptions...");
  NewAction("MenuImport", "&Import from Quillbox");
  NewAction("MenuExit", "E&xit", "Exit", QS("Alt+F4"));
  // Catalog
  NewAction("MenuAddDisk", "&Add/Update Disk Image", "Add/Update Disk Image in Catalog",
            QS("Ctrl+A"))
      ->setIcon(TIconCache::Themed("list-add", QStyle::SP_DriveHDIcon));
  NewAction("MenuCompare", "C&ompare to Media...", "Compare to Media")
      ->setIcon(TIconCache::Themed("view-refresh", QStyle::SP_BrowserReload));
  NewAction("MenuCheckCat", "Compare &Files to Catalog...")
      ->setIcon(browse::TIconCache::Resource("MENUPICT6"));
  NewAction("MenuRenameItem", "&Rename Disk");
  NewAction("MenuCatalogInfo", "Catalog &Info...")
      ->setIcon(browse::TIconCache::Resource("MENUPICT2"));
  NewAction("MenuCatManager", "Catalog &Manager...")
      ->setIcon(browse::TIconCache::Resource("MENUPICT4"));
  NewAction("MenuCategories", "Categories &Setup...");
  // Search
  NewAction("MenuSearch", "&Search for Items...", "Search for Items", QS("Ctrl+F"), "Ctrl+F, F3")
      ->setIcon(TIconCache::Themed("edit-find", QStyle::SP_FileDialogContentsView));
  NewAction("MenuDuplicates", "Scan for &Duplicates...", {}, QS("Ctrl+D"));
  NewAction("MenuUserList", "&User List", "User List", QS("Ctrl+U"))
      ->setIcon(TIconCache::Themed("bookmarks", "USERLISTICON"));
  // Item
  NewAction("MenuBackLevel", "&Back", "Back", {}, "Backspace")
      ->setIcon(TIconCache::Themed("go-up", QStyle::SP_FileDialogToParent));
  NewAction("MenuEditDesc", "&Edit Description...", "Edit Description", QS("Ctrl+E"))
      ->setIcon(TIconCache::Themed("document-edit", "EDITDESCICON"));
  NewAction("MenuProperties", "&Properties...", "Properties", QS("Alt+Return"), "Alt+Enter, F4")
      ->setIcon(TIconCache::Themed("document-properties", QStyle::SP_FileDialogInfoView));
  NewAction("MenuSetCat", "Set &Category and Flags...", "Set Category and Flags")
      ->setIcon(TIconCache::Themed("tag", QStyle::SP_DialogApplyButton));
  NewAction("MenuOpenExplorer", "Open in &File Manager", "Open in File Manager")
      ->setIcon(TIconCache::Themed("system-file-manager", QStyle::SP_DirOpenIcon));
  NewAction("MenuViewFile", "&View File", "View File", QS("Ctrl+I"))
      ->setIcon(TIconCache::Themed("document-preview", "VIEWFILEICON"));
  NewAction("MenuLaunchFile", "&Launch File", "Launch File")
      ->setIcon(TIconCache::Themed("system-run", QStyle::SP_MediaPlay));
  NewAction("MenuExtractTo", "E&xtract To...", "Extract To")
      ->setIcon(TIconCache::Themed("archive-extract", QStyle::SP_ArrowDown));
  NewAction("MenuAddUser", "&Add to User List", "Add to User List", QS("Ctrl+L"))
      ->setIcon(TIconCache::Themed("bookmark-new", QStyle::SP_DialogYesButton));
  NewAction("MenuCopyTo", "C&opy To...", "Copy To")
      ->setIcon(TIconCache::Themed("edit-copy", "COPYTOICON"));
  // View
  NewAction("ViewToolbar", "Tool&bar")->setCheckable(true);
  NewAction("ViewStatusBar", "Stat&us Bar")->setCheckable(true);
  // An action group is exclusive by default, so checking one style unchecks the one before it.
  styleGroup_ = new QActionGroup(this);
  // The names come from the style table, while CreateMenus and the help topics ask for
  // MenuLargeIcon, MenuSmallIcon, MenuList and MenuDetails literally. Renaming a style's action
  // there means changing it in both places here.
  for (const lists::forms::TViewStyleDef& s : lists::forms::ViewStyleDefs()) {
    QAction* a = NewAction(s.mainAction, s.caption, s.hint);
    a->setIcon(lists::forms::ViewStyleIcon(s));
    a->setCheckable(true);
    styleGroup_->addAction(a);
    const browse::TViewStyle style = s.style;
    // Connected to triggered, not toggled: triggered comes from a user's choice and is not sent by
    // setChecked, so code can move the check mark without calling SetViewStyle again.
    connect(a, &QAction::triggered, this, [this, style] { SetViewStyle(style); });
  }
  sortGroup_ = new QActionGroup(this);
  // Names count from 1 and sort keys from 0: MenuSort1 sets key 0 and MenuSort8 sets key 7. The
  // captions stay empty until UpdateSortCaptions fills them in, because they depend on whether the
  // list shows disks or files.
  for (int i = 1; i <= 8; ++i) {
    QAction* a = NewAction(QStringLiteral("MenuSort%1").arg(i), QString());
    a->setCheckable(true);
    sortGroup_->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] { SetSortKey(i - 1); });
  }
  const char* const kSortIcons[] = {"SORTPICT1", "SORTPICT2A", "SORTPICT3", "SORTPICT4A"};
  // The buttons pass the same keys 0 to 3 as MenuSort1 to MenuSort4, but they are not in
  // sortGroup_. The group therefore does not keep their check marks exclusive; code that changes
  // the sort key has to set the mark of each of the four.
  for (int i = 1; i <= 4; ++i) {
    QAction* a = NewAction(QStringLiteral("ButtonSort%1").arg(i), QString());
    // These are the pictures for a file list. UpdateSortCaptions swaps the second and fourth for
    // their "B" variants when disks are listed.
    a->setIcon(browse::TIconCache::Resource(kSortIcons[i - 1]));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { SetSortKey(i - 1); });
  }
  QAction* reverse = NewAction("MenuReverseSort", "&Reverse Order", "Reverse Sort Order");
  reverse->setIcon(browse::TIconCache::Resource("REVERSESORT"));
  reverse->setCheckable(true);
  NewAction("MenuColumnsSetup", "C&olumns Setup...");
  // Settings: the dialog's pages by their tags.
  const char* const kPages[][2] = {
      {"MenuSettingsInterface", "&User Interface..."}, {"MenuSettings", "&General..."},
      {"MenuSettingsToolbar", "&Toolbar..."},          {"MenuSettingsFonts", "Customize &Fonts..."},
      {"MenuSettingsImage", "&Disk Image..."},         {"MenuSettingsExtract", "&Archive Files..."},
      {"MenuSettingsDesc", "D&escriptions..."},        {"MenuSettingsAutoload", "Auto &Load..."},
  };
  // The tag is both the row in kPages plus one and the page handed to OpenSettingsAt: tag 1 opens
  // from "User Interface" and tag 2 from "General". Moving a row changes which page its menu item
  // opens.
  for (int tag = 1; tag <= 8; ++tag) {
    QAction* a = NewAction(kPages[tag - 1][0], kPages[tag - 1][1]);
    a->setIcon(browse::TIconCache::Resource("MENUPICT1"));
    connect(a, &QAction::triggered, this, [this, tag] { OpenSettingsAt(tag); });
  }
  NewAction("MenuSetupWizard", "Quick-Setup &Wizard...")
      ->setIcon(browse::TIconCache::Resource("MENUPICT5"));
  // Help
  NewAction("MenuHelpIndex", "&Help Index", "Help Index", QS("F1"));
  // F1 belongs to the help index alone; Shift+F1 is the desktop's key for "What's This?".
  NewAction("MenuWhatIsHelp", "&What Is This?", "What Is This?", QS("Shift+F1"))
      ->setIcon(TIconCache::Themed("help-contextual", QStyle::SP_TitleBarContextHelpButton));
  NewAction("MenuTips", "More &Tips...")->setIcon(browse::TIconCache::Resource("MENUPICT3"));
  NewAction("MenuAbout", "&About...");

  // Further keys of the same commands.
  Action("MenuSearch")->setShortcuts({QS("Ctrl+F"), QS("F3")});
  // Ctrl+P is the desktop's key for printing: here the report generator, which prints.
  Action("MenuReportGen")->setShortcuts({QS("Ctrl+R"), QS("Ctrl+P")});
  // setShortcuts replaces the whole list, so the key given to NewAction is repeated, and it stays
  // first because the first one is what shortcut() returns. The texts shown in tooltips are
  // separate strings, here "Alt+Enter, F4", and have to be changed by hand along with the keys.
  Action("MenuProperties")->setShortcuts({QS("Alt+Return"), QS("F4")});
  for (const auto& h : kHelpContexts) helpContexts_[Action(h.action)] = h.context;

  // What the wired commands do.
  connect(Action("MenuNew"), &QAction::triggered, this, [this] { session_.NewCatalog(); });
  connect(Action("MenuImport"), &QAction::triggered, this, &TMainForm::MenuImportClick);
  connect(Action("MenuCompare"), &QAction::triggered, this, &TMainForm::ButtonCompareClick);
  connect(Action("MenuCheckCat"), &QAction::triggered, this, &TMainForm::MenuCheckCatClick);
  connect(Action("MenuOpen"), &QAction::triggered, this,
          [this] { session_.OpenCatalogFiles(nullptr, catalogio::TOpenMode::Interactive); });
  connect(Action("MenuSave"), &QAction::triggered, this, [this] {
    // The root of the selected node is what gets saved, so the command works the same from a disk
    // or a folder deep inside a catalog. The flag is the only difference between the two commands:
    // false for Save, true for Save As. RefreshCommands follows in either case, even when nothing
    // was selected.
    if (DBNode* n = SelectedNode()) session_.SaveCatalog(n->rootNode(), false);
    RefreshCommands();
  });
  connect(Action("MenuSaveAs"), &QAction::triggered, this, [this] {
    if (DBNode* n = SelectedNode()) session_.SaveCatalog(n->rootNode(), true);
    RefreshCommands();
  });
  connect(Action("MenuClose"), &QAction::triggered, this,
          [this] { session_.CloseCommand(SelectedNode(), true); });
  connect(Action("MenuCloseAll"), &QAction::triggered, this,
          [this] { session_.CloseAllCommand(); });
  connect(Action("MenuExit"), &QAction::triggered, this, &QWidget::close);
  connect(Action("MenuBackLevel"), &QAction::triggered, this, &TMainForm::Back);
  connect(Action("MenuAddDisk"), &QAction::triggered, this,
          [this] { MenuAddDiskClick(adddisk::TAddDiskMode::amNewDisk); });
  connect(Action("MenuCatManager"), &QAction::triggered, this, &TMainForm::MenuCatManagerClick);
  connect(Action("MenuReportGen"), &QAction::triggered, this, &TMainForm::MenuReportGenClick);
  // Searching and scanning for duplicates share one handler; the flag is true for duplicates.
  connect(Action("MenuSearch"), &QAction::triggered, this, [this] { MenuSearchClick(false); });
  connect(Action("MenuDuplicates"), &QAction::triggered, this, [this] { MenuSearchClick(true); });
  connect(Action("MenuUserList"), &QAction::triggered, this, &TMainForm::ButtonUserListClick);
  // CommandSource() is asked when the command runs, not when it is connected, so the items come
  // from the source that applies at that moment.
  connect(Action("MenuAddUser"), &QAction::triggered, this, [this] { ButtonAddListClick(CommandSource()); });
  connect(Action("MenuColumnsSetup"), &QAction::triggered, this,
          [this] { MenuColumnsSetupClick(DiskMode() ? 0 : 1); });
  connect(reverse, &QAction::triggered, this, &TMainForm::ToggleReverse);
  // Rename has three outcomes, chosen by the selected node and by lastFocus_, the widget that had
  // the focus last. With a catalog selected and the tree last used, the catalog is renamed in the
  // tree; with the list last used and a line current, that line is edited in the list. In the
  // remaining cases the disk that holds the selection is renamed in the tree.
  connect(Action("MenuRenameItem"), &QAction::triggered, this, [this] {
    DBNode* selected = SelectedNode();
    if (!selected) return;
    if (lastFocus_ == static_cast<QWidget*>(tree_) && AsCatalog(selected->Data)) {
      tree_->edit(treeModel_->IndexOf(selected));
    } else if (lastFocus_ != static_cast<QWidget*>(tree_) && AsCatalog(selected->Data) &&
               CurrentRow() >= 0) {
      ListWidget()->edit(listModel_->index(CurrentRow(), 0));
    } else {
      // Climbs from the selected node to the nearest disk, which may be the node itself. With a
      // folder two levels down in a disk selected, the loop takes two steps up and stops at the
      // disk. If there is no disk on the way, as for a catalog selected while the list has no
      // current line, disk ends as null and nothing is renamed.
      DBNode* disk = selected;
      while (disk && !AsDisk(disk->Data)) disk = disk->parent();
      if (!disk) return;
      // The selection moves to the disk first, so the tree shows the node whose name is being
      // edited and not the folder the command started from.
      SelectNode(disk);
      tree_->setFocus();
      tree_->edit(treeModel_->IndexOf(disk));
    }
  });
  connect(Action("ViewToolbar"), &QAction::triggered, this, &TMainForm::ShowToolbar);
  // The new check state arrives as the argument and goes to both the bar and the settings. Because
  // only triggered is connected, setting the check mark from code does not mark the settings as
  // modified.
  connect(Action("ViewStatusBar"), &QAction::triggered, this, [this](bool on) {
    statusBar()->setVisible(on);
    settings_.ViewStatusCheck = on;
    settings_.SettingsModified = true;
  });
  connect(Action("MenuSetupWizard"), &QAction::triggered, this,
          [this] { MenuSetupWizardClick(false); });
  // Context 1 is the contents page; ManualUrl adds an anchor only for contexts above 1.
  connect(Action("MenuHelpIndex"), &QAction::triggered, this, [] { browse::ShowManual(1); });
  connect(Action("MenuWhatIsHelp"), &QAction::triggered, this, &TMainForm::EnterHelpMode);
  connect(Action("MenuTips"), &QAction::triggered, this, &TMainForm::ShowTips);
  connect(Action("MenuAbout"), &QAction::triggered, this, &TMainForm::ShowAbout);
}

// Builds the menu bar from the actions made by CreateActions, so menus, shortcuts and toolbar
// share the same objects and states. The loop at the end appends a key text only where the action
// has no real shortcut, since Qt draws those itself: "&Back" becomes "&Back", a tab and
// "Backspace". It changes the action's own text, so the method must run only once.
void TMainForm::CreateMenus() {
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      // An empty string in a list stands for a separator.
      if (!*name)
        menu->addSeparator();
      else
        menu->addAction(Action(name));
    }
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, {"MenuNew", "MenuOpen"});
  // The submenu is created between two calls of add because it is not an action in actions_; its
  // place in the File menu depends on this order.
  reopenMenu_ = file->addMenu("Reo&pen");
  reopenMenu_->setObjectName("MenuReopen");
  // Filled each time it is about to open, so it shows the recent files as they are then and needs
  // no update when a catalog is opened or closed.
  connect(reopenMenu_, &QMenu::aboutToShow, this, &TMainForm::FillReopenMenu);
  add(file, {"MenuSave", "MenuSaveAs", "MenuClose", "MenuCloseAll", "", "MenuReportGen",
             "MenuExportDesc", "MenuImport", "", "MenuExit"});
  QMenu* view = menuBar()->addMenu("&View");
  add(view, {"ViewToolbar", "ViewStatusBar", "", "MenuLargeIcon", "MenuSmallIcon", "MenuList",
             "MenuDetails", ""});
  // The separator in front of these eight items is the empty string that ends the list above.
  for (int i = 1; i <= 8; ++i) view->addAction(Action(QStringLiteral("MenuSort%1").arg(i)));
  add(view, {"MenuReverseSort", "", "MenuColumnsSetup"});
  QMenu* catalog = menuBar()->addMenu("&Catalog");
  add(catalog, {"MenuAddDisk", "MenuCompare", "MenuCheckCat", "", "MenuRenameItem",
                "MenuCatalogInfo", "MenuCatManager", "MenuCategories"});
  QMenu* item = menuBar()->addMenu("&Item");
  add(item,
      {"MenuBackLevel", "", "MenuEditDesc", "MenuProperties", "MenuSetCat", "", "MenuOpenExplorer",
       "MenuViewFile", "MenuLaunchFile", "MenuCopyTo", "MenuExtractTo", "", "MenuAddUser"});
  QMenu* search = menuBar()->addMenu("&Search");
  add(search, {"MenuSearch", "MenuDuplicates", "", "MenuUserList"});
  QMenu* options = menuBar()->addMenu("Se&ttings");
  add(options, {"MenuSettingsInterface", "MenuSettings", "MenuSettingsToolbar", "MenuSettingsFonts",
                "MenuSettingsImage", "MenuSettingsExtract", "MenuSettingsDesc",
                "MenuSettingsAutoload", "", "MenuSetupWizard"});
  QMenu* help = menuBar()->addMenu("&Help");
  add(help, {"MenuHelpIndex", "MenuWhatIsHelp", "", "MenuTips", "", "MenuAbout"});
  // The shortcuts' texts at the right of the items follow the tooltips' spelling.
  for (auto& [action, text] : shortcutTexts_)
    if (action->shortcut().isEmpty()) action->setText(action->text() + '\t' + text);
}

void TMainForm::FillReopenMenu() {
  // clear() also deletes the actions the menu owns, and their connections go with them, so
  // refilling at each opening does not pile up old entries.
  reopenMenu_->clear();
  const QStringList entries = session_.RecentFiles().Entries();
  for (int i = 0; i < entries.size(); ++i) {
    // The lambda keeps its own copy of the full path. The caption cannot be used to reopen the
    // file, because it may have been shortened.
    const QString file = entries[i];
    // Paths wider than 250 pixels lose their middle, which keeps the drive or top folder and the
    // file name readable.
    const QString caption = fontMetrics().elidedText(file, Qt::ElideMiddle, 250);
    // The number is put in before the path, so a "%1" or "%2" inside a file name is not taken for
    // a place marker. The mnemonic is the first digit: entries 1 to 9 each have their own, while
    // entry 10 shares "1" with the first.
    QAction* a = reopenMenu_->addAction(browse::TIconCache::Resource("MENUPICT4"),
                                        QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
    connect(a, &QAction::triggered, this, [this, file] { session_.ReopenCatalog(file); });
  }
  reopenMenu_->setEnabled(true);
  // The disabled line keeps the submenu from opening blank when there are no recent files.
  if (entries.isEmpty()) reopenMenu_->addAction("(empty)")->setEnabled(false);
}

// Composes the tooltip from the two maps, for example "Search for Items (Ctrl+F, F3)" with the
// shortcut setting on and "Search for Items" with it off. An action without a hint entry, such as
// a popup item, gives an empty string.
QString TMainForm::ButtonHint(QAction* action) const {
  const auto hint = hints_.find(action);
  if (hint == hints_.end()) return QString();
  auto it = shortcutTexts_.find(action);
  const bool withShortcut = settings_.ShowShortcutsCheck && it != shortcutTexts_.end();
  return withShortcut ? hint->second + " (" + it->second + ")" : hint->second;
}

// Needs to be called after any change to hints_ or to the shortcut setting, as the tooltips are
// copies and do not follow by themselves.
void TMainForm::UpdateButtonHints() {
  for (auto& [action, hint] : hints_) action->setToolTip(ButtonHint(action));
}

// Adapts the sort commands to what the list shows, so it has to run once after CreateActions and
// again whenever the list changes between disks and files. Entry i of each table is the caption of
// sort key i, the value MenuSort(i + 1) passes to SetSortKey; the tables must keep that order.
void TMainForm::UpdateSortCaptions() {
  static const char* const kDisk[] = {"&Disk Name",  "Media T&ype",  "&Volume Label", "&Capacity",
                                      "&Free Space", "Update Dat&e", "Descri&ptions", ""};
  static const char* const kFile[] = {"&Filename", "&Extension",  "&Size",         "&Date",
                                      "&Time",     "&Attributes", "Descri&ptions", "&Categories"};
  const bool disks = DiskMode();
  for (int i = 0; i < 8; ++i) {
    QAction* a = Action(QStringLiteral("MenuSort%1").arg(i + 1));
    a->setText(QStringLiteral("Arrange by ") + (disks ? kDisk[i] : kFile[i]));
    // Disks have seven captions and files eight. The empty eighth entry for disks is never seen
    // because its item is hidden here, and it comes back when files are listed.
    a->setVisible(!(disks && i == 7));
  }
  const QString hints[] = {"Sort by Name", disks ? "Sort by Media Type" : "Sort by Extension",
                           "Sort by Size", disks ? "Sort by Free Space" : "Sort by Date"};
  for (int i = 0; i < 4; ++i) {
    QAction* a = Action(QStringLiteral("ButtonSort%1").arg(i + 1));
    // Only the map is changed here; UpdateButtonHints at the end of the method carries the new
    // text into the tooltips, with the shortcut where there is one.
    hints_[a] = hints[i];
  }
  Action("ButtonSort2")->setIcon(browse::TIconCache::Resource(disks ? "SORTPICT2B" : "SORTPICT2A"));
  Action("ButtonSort4")->setIcon(browse::TIconCache::Resource(disks ? "SORTPICT4B" : "SORTPICT4A"));
  UpdateButtonHints();
}

void TMainForm::CreatePopups() {
  struct Item {
    const char* name;
    const char* caption;
    // Null for items connected by hand further down, mostly because they act on the popup's own
    // target instead of the selection.
    const char* command;  // the action it carries out, if wired through one
  };
  treePopup_ = new QMenu(this);
  treePopup_->setObjectName("TreeViewPopup");
  const Item kTree[] = {
      {"TreeMenuRename", "Rename", nullptr},
      {"TreeMenuNewDisk", "Add New Disk Image", "MenuAddDisk"},
      {"TreeMenuUpdateDisk", "Update Disk Image", nullptr},
      {"TreeMenuDeleteDisk", "Delete Disk", nullptr},
      {"TreeMenuDescription", "Edit Description", "MenuEditDesc"},
      {"TreeMenuEditGroups", "Categories Setup", "MenuCategories"},
      {"TreeMenuOpenExplorer", "Open in File Manager", "MenuOpenExplorer"},
      {"TreeMenuViewFile", "&View File", "MenuViewFile"},
      {"TreeMenuLaunchFile", "Launch File", "MenuLaunchFile"},
      {"TreeMenuCopyTo", "Copy To...", "MenuCopyTo"},
      {"TreeMenuExtractTo", "Extract To...", "MenuExtractTo"},
      {"TreeMenuAddList", "Add To User List", "MenuAddUser"},
      {"TreeMenuSetCat", "Set Category and Flags", "MenuSetCat"},
      {"TreeMenuCompare", "Compare to Media", "MenuCompare"},
      {"TreeMenuSep1", nullptr, nullptr},
      {"TreeMenuAddCat", "Add New Catalog", "MenuNew"},
      {"TreeMenuOpenCat", "Open Catalog", "MenuOpen"},
      {"TreeMenuSaveCat", "Save Catalog", nullptr},
      {"TreeMenuCloseCat", "Close Catalog", nullptr},
      {"TreeMenuCatManager", "Catalog Manager", "MenuCatManager"},
      {"TreeMenuSep2", nullptr, nullptr},
      {"TreeMenuProperties", "Properties", "MenuProperties"},
  };
  listPopup_ = new QMenu(this);
  listPopup_->setObjectName("ListViewPopup");
  const Item kList[] = {
      {"ListMenuSwitch", "Open", nullptr},
      {"ListMenuRename", "Rename", nullptr},
      {"ListMenuUpdateDisk", "Update Disk Image", nullptr},
      {"ListMenuDeleteDisk", "Delete Disk", nullptr},
      {"ListMenuDescription", "Edit Description", "MenuEditDesc"},
      {"ListMenuOpenExplorer", "Open in File Manager", "MenuOpenExplorer"},
      {"ListMenuViewFile", "&View File", "MenuViewFile"},
      {"ListMenuLaunchFile", "Launch File", "MenuLaunchFile"},
      {"ListMenuCopyTo", "Copy To...", "MenuCopyTo"},
      {"ListMenuExtractTo", "Extract To...", "MenuExtractTo"},
      {"ListMenuAddList", "Add To User List", "MenuAddUser"},
      {"ListMenuSetCat", "Set Category and Flags", "MenuSetCat"},
      {"ListMenuCompare", "Compare to Media", "MenuCompare"},
      {"ListMenuProperties", "Properties", "MenuProperties"},
  };
  auto build = [this](QMenu* menu, const Item* items, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const Item& it = items[i];
      // A null caption makes a separator. It still gets a name and a map entry, which is how
      // PrepareTreePopup can hide it.
      QAction* a = it.caption ? menu->addAction(it.caption) : menu->addSeparator();
      a->setObjectName(it.name);
      // Entered directly and not through NewAction, so popup items have no hint or shortcut text
      // and are not added to the window.
      actions_[it.name] = a;
      if (it.command) {
        QAction* command = Action(it.command);
        // The icon is copied once, so a later change of the command's icon does not reach the
        // popup.
        a->setIcon(command->icon());
        // Choosing the item triggers the main command itself, so both run the same handler and a
        // change to the command needs no second edit here.
        connect(a, &QAction::triggered, command, &QAction::trigger);
      }
    }
  };
  build(treePopup_, kTree, std::size(kTree));
  build(listPopup_, kList, std::size(kList));

  connect(Action("TreeMenuRename"), &QAction::triggered, this, [this] {
    // popupTarget_ is the node given to PrepareTreePopup and is null when the popup was opened
    // away from any node.
    if (popupTarget_) tree_->edit(treeModel_->IndexOf(popupTarget_));
  });
  connect(Action("TreeMenuDeleteDisk"), &QAction::triggered, this,
          [this] { DeleteDiskFromTree(popupTarget_); });
  connect(Action("TreeMenuSaveCat"), &QAction::triggered, this, [this] {
    // The target is passed without rootNode(), unlike in the File menu, because PrepareTreePopup
    // shows this item only when the target is itself a catalog.
    if (popupTarget_) session_.SaveCatalog(popupTarget_, false);
    RefreshCommands();
  });
  connect(Action("TreeMenuCloseCat"), &QAction::triggered, this,
          [this] { session_.CloseCommand(popupTarget_, false); });
  connect(Action("ListMenuSwitch"), &QAction::triggered, this, [this] { OpenLine(CurrentRow()); });
  connect(Action("ListMenuRename"), &QAction::triggered, this, [this] {
    if (CurrentRow() >= 0) ListWidget()->edit(listModel_->index(CurrentRow(), 0));
  });
  connect(Action("ListMenuDeleteDisk"), &QAction::triggered, this, &TMainForm::DeleteDiskFromList);
  // Updating takes the disk the popup was opened for.
  for (const char* name : {"TreeMenuUpdateDisk", "ListMenuUpdateDisk"})
    Action(name)->setIcon(Action("MenuAddDisk")->icon());
  // The node is passed along explicitly, so the disk under the popup is updated even if another
  // node is selected.
  connect(Action("TreeMenuUpdateDisk"), &QAction::triggered, this,
          [this] { MenuAddDiskClick(adddisk::TAddDiskMode::amUpdateDisk, popupTarget_); });
  connect(Action("ListMenuUpdateDisk"), &QAction::triggered, this, [this] {
    // The focused record is read again when the item is chosen, not remembered from the opening of
    // the popup, hence the second test that it is a disk.
    TItemHeader* rec = FocusedRecord();
    if (rec && AsDisk(rec)) MenuAddDiskClick(adddisk::TAddDiskMode::amUpdateDisk, rec->Node);
  });
}

// Must be called with the node under the mouse, or null, before each showing of the tree popup.
// RefreshCommands comes before the items are set up because many of them copy the enabled state of
// a main command, and would otherwise show the state left from the previous target. With a null
// target the three kind flags are false, which leaves mainly the items for adding and opening
// catalogs.
void TMainForm::PrepareTreePopup(DBNode* target) {
  popupTarget_ = target;
  RunIdle();
  RefreshCommands();
  TItemHeader* rec = target ? target->Data : nullptr;
  const bool catalog = rec && AsCatalog(rec), disk = rec && AsDisk(rec),
             folder = rec && AsFolder(rec);
  auto show = [this](const char* name, bool visible) { Action(name)->setVisible(visible); };
  // Hides the item while its command is disabled. The items in kCarried below are treated
  // differently: they are shown by the kind of target and greyed when the command is disabled.
  auto mirror = [this](const char* name, const char* command) {
    Action(name)->setVisible(Action(command)->isEnabled());
  };
  show("TreeMenuRename", disk || catalog);
  show("TreeMenuNewDisk", catalog);
  show("TreeMenuUpdateDisk", disk);
  show("TreeMenuDeleteDisk", disk);
  show("TreeMenuDescription", target);
  show("TreeMenuEditGroups", catalog);
  show("TreeMenuOpenExplorer", target && !catalog);
  mirror("TreeMenuViewFile", "MenuViewFile");
  mirror("TreeMenuLaunchFile", "MenuLaunchFile");
  mirror("TreeMenuCopyTo", "MenuCopyTo");
  mirror("TreeMenuExtractTo", "MenuExtractTo");
  show("TreeMenuAddList", target && !catalog);
  show("TreeMenuSetCat", folder);
  mirror("TreeMenuCompare", "MenuCompare");
  show("TreeMenuSep1", catalog);
  // Adding and opening a catalog need no target, so they are offered on empty space as well as on
  // a catalog, but not on disks and folders.
  show("TreeMenuAddCat", !target || catalog);
  show("TreeMenuOpenCat", !target || catalog);
  show("TreeMenuSaveCat", catalog);
  show("TreeMenuCloseCat", catalog);
  show("TreeMenuCatManager", catalog);
  show("TreeMenuSep2", target);
  show("TreeMenuProperties", target);
  // Items that carry a command are enabled as that command is.
  Action("TreeMenuSaveCat")->setEnabled(catalog && AsCatalog(rec)->Modified);
  // Save Catalog is missing from these pairs on purpose of its own state: it follows the Modified
  // flag of the target catalog and not the MenuSave command.
  const char* const kCarried[][2] = {
      {"TreeMenuNewDisk", "MenuAddDisk"},
      {"TreeMenuUpdateDisk", "MenuAddDisk"},
      {"TreeMenuDescription", "MenuEditDesc"},
      {"TreeMenuEditGroups", "MenuCategories"},
      {"TreeMenuOpenExplorer", "MenuOpenExplorer"},
      {"TreeMenuAddList", "MenuAddUser"},
      {"TreeMenuSetCat", "MenuSetCat"},
      {"TreeMenuCatManager", "MenuCatManager"},
      {"TreeMenuProperties", "MenuProperties"},
  };
  for (const auto& c : kCarried) Action(c[0])->setEnabled(Action(c[1])->isEnabled());
  // Comes after the loop, so the states it sets are not overwritten by the copied ones.
  RefreshJobCommands(target);
}

// The list's counterpart of PrepareTreePopup, to be called before each showing. It works on the
// focused record, which may be null; then the items for a disk, a folder or any record are hidden,
// while Edit Description and Properties stay visible and are only greyed.
void TMainForm::PrepareListPopup() {
  RunIdle();
  RefreshCommands();
  TItemHeader* rec = FocusedRecord();
  const bool file = rec && AsFile(rec), disk = rec && AsDisk(rec);
  auto show = [this](const char* name, bool visible) { Action(name)->setVisible(visible); };
  auto mirror = [this](const char* name, const char* command) {
    Action(name)->setVisible(Action(command)->isEnabled());
  };
  show("ListMenuSwitch", rec && !file);
  show("ListMenuRename", disk);
  show("ListMenuUpdateDisk", disk);
  show("ListMenuDeleteDisk", disk);
  show("ListMenuDescription", true);
  mirror("ListMenuOpenExplorer", "MenuOpenExplorer");
  mirror("ListMenuViewFile", "MenuViewFile");
  mirror("ListMenuLaunchFile", "MenuLaunchFile");
  mirror("ListMenuCopyTo", "MenuCopyTo");
  mirror("ListMenuExtractTo", "MenuExtractTo");
  show("ListMenuAddList", rec);
  mirror("ListMenuSetCat", "MenuSetCat");
  mirror("ListMenuCompare", "MenuCompare");
  show("ListMenuProperties", true);
  const char* const kCarried[][2] = {{"ListMenuUpdateDisk", "MenuAddDisk"},
                                     {"ListMenuDescription", "MenuEditDesc"},
                                     {"ListMenuAddList", "MenuAddUser"},
                                     {"ListMenuProperties", "MenuProperties"}};
  for (const auto& c : kCarried) Action(c[0])->setEnabled(Action(c[1])->isEnabled());
  // Without a focused record the selected tree node stands in for it.
  RefreshJobCommands(rec ? rec->Node : SelectedNode());
  // The default item: "Open" for folders and disks, else by the double-click setting.
  QAction* def = nullptr;
  if (rec && !file) {
    def = Action("ListMenuSwitch");
  } else if (file) {
    // Values other than 1, 2 and 3 leave def null, so a file then has no default item.
    switch (settings_.FileDoubleClickCombo) {
      case 1:
        def = Action("ListMenuProperties");
        break;
      case 2:
        def = Action("ListMenuOpenExplorer");
        break;
      case 3:
        def = Action("ListMenuLaunchFile");
        break;
      default:
        break;
    }
  }
  // An item hidden above cannot be the default: with setting 3 and MenuLaunchFile disabled, Launch
  // File is invisible and null is passed. Passing null also clears the default left from the
  // previous showing.
  listPopup_->setDefaultAction(def && def->isVisible() ? def : nullptr);
}
