// Access keys: within every window and dialog of the program no two visible controls
// share an Alt+letter (on each page of its tabs), and no two items of one menu share
// their letter. A shared key only moves the focus between its owners.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <map>

#include "GuiFixture.h"
#include "adddisk/forms/TAddDiskForm.h"
#include "adddisk/forms/TBrowseFolderForm.h"
#include "adddisk/forms/TDiskSelectForm.h"
#include "adddisk/forms/TSerialAskForm.h"
#include "categories/forms/TCategoriesForm.h"
#include "categories/forms/TSetCatForm.h"
#include "compare/forms/TCheckFilesForm.h"
#include "compare/forms/TCompareForm.h"
#include "compare/forms/TWaitCompareForm.h"
#include "descriptions/forms/TDescAssistForm.h"
#include "descriptions/forms/TExportDescForm.h"
#include "descriptions/forms/TImportForm.h"
#include "diskmgmt/forms/TCatManagerForm.h"
#include "fileops/forms/TCopyToForm.h"
#include "fileops/forms/TFolderOptionsForm.h"
#include "fileops/forms/TOverwriteAskForm.h"
#include "fileops/forms/TViewerForm.h"
#include "lists/forms/TColumnsForm.h"
#include "lists/forms/TUserListForm.h"
#include "mainwindow/TAboutForm.h"
#include "mainwindow/TIconCache.h"
#include "mainwindow/TTipsForm.h"
#include "media/forms/TMediaForm.h"
#include "properties/forms/TAdvDiskForm.h"
#include "properties/forms/TPropertiesForm.h"
#include "reports/forms/TPreviewForm.h"
#include "reports/forms/TRepSettingsForm.h"
#include "reports/forms/TReportGenForm.h"
#include "scan/forms/TWaitUpdateForm.h"
#include "search/forms/TSearchForm.h"
#include "settings/forms/TOptionsForm.h"
#include "settings/forms/TWizardForm.h"
#include "uiservices/forms/TWaitForm.h"

namespace guitest {
namespace {

// The letter after a single "&" (a doubled one is a plain ampersand); none without.
QChar AccessKey(const QString& text) {
  // The bound leaves out the last character, so a trailing "&" gives no key. In "Cut && &Paste"
  // the doubled pair is stepped over as a whole, and the later "&P" gives 'p'.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    // Lower case makes "&Save" and "re&set" meet under the same map key.
    return text[i + 1].toLower();
  }
  // A null QChar stands for "no key"; callers test it with isNull() before they store anything.
  return {};
}

using TKeyOwners = std::map<QChar, QStringList>;

// One line for each key with two or more owners. With 's' owned by "&Save" and "&Search" and where
// = "settings", the line is "settings: Alt+S on &Save, &Search". Equal texts of two controls count
// as two owners, because the list keeps duplicates.
QStringList Shared(const TKeyOwners& owners, const QString& where) {
  QStringList out;
  for (const auto& [key, texts] : owners)
    if (texts.size() > 1) out << where + ": Alt+" + key.toUpper() + " on " + texts.join(", ");
  return out;
}

// The owners of access keys that `window` shows now: buttons, labels with a buddy, group
// boxes, tabs and the menu bar's menus.
TKeyOwners KeysShown(QWidget* window) {
  TKeyOwners owners;
  auto add = [&](const QString& text) {
    if (const QChar key = AccessKey(text); !key.isNull()) owners[key] << text;
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // findChildren goes down through all levels and also finds dialogs and menus that are windows
    // of their own; their keys do not compete with this window's, so they are passed over.
    // isVisibleTo asks whether the widget would show if the window did, which lets an unshown
    // window be examined too.
    if (w->window() != window || !w->isVisibleTo(window)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      add(button->text());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      // Without a buddy a label has nothing to hand the focus to, and its "&" is no access key.
      if (label->buddy()) add(label->text());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      add(group->title());
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      // The bar inside a QTabWidget is found here as well, so tab letters are compared with those
      // of the controls on the current page.
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) add(tabs->tabText(i));
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      // Just the titles in the bar: the items inside a menu form a separate scope, which Clashes
      // checks.
      for (QAction* a : bar->actions())
        if (a->isVisible()) add(a->text());
    }
  }
  return owners;
}

// Every clash of `window`: on each page of each of its tab widgets, and in each menu.
QStringList Clashes(QWidget* window, const QString& name) {
  // Covers the pages that are current now; the loop below turns to the others one at a time.
  QStringList out = Shared(KeysShown(window), name);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      // The current page is already covered above, and a hidden tab cannot be reached by the user.
      if (!tabs->isTabVisible(i) || i == current) continue;
      tabs->setCurrentIndex(i);
      out << Shared(KeysShown(window), name + " (" + tabs->tabText(i) + ")");
    }
    // Put back before the next tab widget is turned, so each is varied while the others stay on
    // their original pages. Combinations of turned pages are not tried.
    tabs->setCurrentIndex(current);
  }
  // Letters compete only within one open menu, so every menu gets a map of its own. Submenus are
  // QMenu objects too and turn up in this search by themselves.
  for (QMenu* menu : window->findChildren<QMenu*>()) {
    TKeyOwners owners;
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator())
        if (const QChar key = AccessKey(a->text()); !key.isNull()) owners[key] << a->text();
    out << Shared(owners, name + " menu " + (menu->title().isEmpty() ? menu->objectName() : menu->title()));
  }
  // Drops lines that are equal word for word. The page name is part of a line, so a clash between
  // controls outside the tabs is still listed once per page.
  out.removeDuplicates();
  return out;
}

// The clashes of all windows gather in one list that is compared at the end, so a single run
// reports every window instead of stopping at the first clash.
class AccessKeys : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    cat = OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("Disk");
      b.file(b.folder(d, "Folder"), "a.txt", 10);
    });
    form->RefreshCommands();
  }
  // Shows the window offscreen and collects its clashes. A window whose work starts when
  // it is shown (the copy) is looked at unshown.
  void Check(QWidget* window, const QString& name, bool show = true) {
    // Pending events are handled after show() so that the window has settled before its controls
    // are read; it is hidden only after that.
    if (show) window->show();
    QApplication::processEvents();
    clashes << Clashes(window, name);
    window->hide();
  }
  // Takes ownership, so the window is destroyed before the next one is built. A plain pointer
  // cannot match unique_ptr<T>, so Check(window.get(), ...) goes to the overload above and does
  // not call itself.
  template <typename T>
  void Check(std::unique_ptr<T> window, const QString& name, bool show = true) {
    Check(window.get(), name, show);
  }

  DBNode* cat = nullptr;
  QStringList clashes;
};

TEST_F(AccessKeys, NoWindowSharesAnAccessKey) {
  DBNode* disk = cat->child(0);
  DBNode* folder = disk->child(0);
  form->SelectNode(folder);
  TFileEntryRec* file = nullptr;
  // Stops at the first row for which AsFile gives a record. The copy dialog and the description
  // assistant below are built on it, hence the assertion.
  for (int row = 0; row < form->ListModel().rowCount() && !file; ++row) file = AsFile(form->ListModel().RecordAt(row));
  ASSERT_TRUE(file);
  Check(form.get(), "main window");
  // The main window is looked at a second time because the selection changes what it lists and
  // offers.
  form->SelectNode(cat);
  Check(form.get(), "main window with disks");

  form->Action("MenuSearch")->trigger();
  search::forms::TSearchForm* search = form->SearchForm();
  // KeysShown passes over hidden controls, so these boxes are ticked before the window is
  // examined.
  for (const char* group : {"ByNameCheck", "ByDescCheck", "BySizeCheck", "ByDateCheck", "ShowLimitCheck",
                            "ShowSettingsCheck"})
    search->findChild<QCheckBox*>(group)->setChecked(true);
  Check(search, "search window");
  // The same window object is checked again after the duplicates command; only the label in the
  // report differs.
  form->Action("MenuDuplicates")->trigger();
  Check(search, "duplicates search window");
  form->SelectNode(disk);
  form->ListWidget()->selectAll();
  form->ButtonAddListClick(TItemSource::List);
  Check(form->UserListForm(), "user list");

  browse::TIconCache icons;
  // A local variable rather than a temporary, because the wizard below is built on it and it has
  // to outlive that check.
  settings::forms::TOptionsForm options(settings);
  Check(&options, "settings");
  Check(std::make_unique<settings::forms::TWizardForm>(settings, options, true), "wizard");
  Check(std::make_unique<browse::TTipsForm>(settings), "tips");
  Check(std::make_unique<browse::TAboutForm>(), "about");
  Check(std::make_unique<categories::forms::TCategoriesForm>(), "categories");
  Check(std::make_unique<categories::forms::TSetCatForm>(), "set category");
  Check(std::make_unique<diskmgmt::forms::TCatManagerForm>(tree), "catalog manager");
  Check(std::make_unique<adddisk::forms::TAddDiskForm>(tree, settings), "add disk");
  Check(std::make_unique<adddisk::forms::TDiskSelectForm>(std::vector<DBNode*>{disk}), "disk select");
  Check(std::make_unique<adddisk::forms::TSerialAskForm>(), "serial question");
  Check(std::make_unique<adddisk::forms::TBrowseFolderForm>(), "virtual root chooser");
  Check(std::make_unique<media::TMediaForm>(), "insert media");
  Check(std::make_unique<scan::forms::TWaitUpdateForm>(), "scan progress");
  Check(std::make_unique<properties::forms::TPropertiesForm>(icons, QFont()), "properties");
  Check(std::make_unique<properties::forms::TAdvDiskForm>(), "advanced disk info");
  Check(std::make_unique<fileops::forms::TCopyToForm>(home.path(), fileops::TCopyOptions{},
                                                      std::vector<TItemHeader*>{file}),
        "copy to", false);
  Check(std::make_unique<fileops::forms::TOverwriteAskForm>(home.filePath("a"), home.filePath("b"), "(folder)"),
        "replace question");
  // The caller supplies these option texts with letters of their own, O and S here.
  Check(std::make_unique<fileops::forms::TFolderOptionsForm>("Extract To", home.path(),
                                                             QStringList{"&Overwrite", "&Subfolders"},
                                                             std::vector<bool>{true, false}),
        "folder options");
  Check(std::make_unique<fileops::forms::TViewerForm>(home.filePath("none.txt")), "viewer");
  Check(std::make_unique<descriptions::TDescAssistForm>(settings, folder, file), "description assistant");
  Check(std::make_unique<descriptions::TImportForm>(), "Quillbox import");
  Check(std::make_unique<descriptions::TExportDescForm>(home.path(), std::function<void()>{}),
        "export descriptions");
  Check(std::make_unique<compare::forms::TCompareForm>(
            compare::TCompareLists(compare::TCompareMode::cmMedia, compare::TCompareResult{}), "Compare",
            QIcon(), icons),
        "compare results");
  Check(std::make_unique<compare::forms::TWaitCompareForm>(), "compare progress");
  Check(std::make_unique<compare::forms::TCheckFilesForm>(tree, disk, QString()), "compare files to catalog");
  Check(std::make_unique<lists::forms::TColumnsForm>(), "column setup");
  Check(std::make_unique<reports::forms::TRepSettingsForm>(settings.Store()), "report settings");
  Check(std::make_unique<reports::TPreviewForm>(), "print preview");
  Check(std::make_unique<reports::forms::TReportGenForm>(
            reports::forms::TReportGenContext{tree, icons, settings.Store()}, reports::rsCatalog),
        "report generator");
  Check(std::make_unique<ui::forms::TWaitForm>(), "wait window");
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print each
  // clash.
  EXPECT_EQ(clashes, QStringList());
  session.CloseCatalog(cat, false);  // the user list lets its items go
}

}  // namespace
}  // namespace guitest
