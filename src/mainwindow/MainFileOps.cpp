// Copy To, Extract To, Launch, View and Open in File Manager: the main window's commands
// (menu, toolbar, popups) and their enabling, on the items of any list.
#include <QApplication>
#include <QDir>
#include <algorithm>

#include "fileops/CopyList.h"
#include "fileops/ExtractItems.h"
#include "fileops/ItemFiles.h"
#include "fileops/LastFolder.h"
#include "fileops/LaunchView.h"
#include "fileops/TempFiles.h"
#include "fileops/forms/DesktopShell.h"
#include "fileops/forms/TCopyToForm.h"
#include "fileops/forms/TFolderOptionsForm.h"
#include "fileops/forms/TOverwriteAskForm.h"
#include "fileops/forms/TViewerForm.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettings.h"

namespace {

// The main menu, the tree's popup and the list's popup lead to the same five command methods and
// differ in the TItemSource they pass. CommandSource picks the source for the menu, CommandTarget
// turns a source into one item, and FileCommandItems adds the selection for copying and
// extracting. The items then go to the fileops functions, which do the work. RefreshFileCommands
// resolves items in the same way, so enabling and running agree on what is meant.
// CreateFileCommands sets the shell and the folder chooser, so it comes before any command.
const QString kCopyToValue = QStringLiteral("CopyTo");

// Launch: a file that is no archive member, a member of an archive that can be extracted,
// or an archive pseudo-folder.
bool CanLaunch(TItemHeader* t) {
  // The up item is a marker line, not a record of its own, so it cannot be launched.
  if (!t || t == UpItem()) return false;
  if (AsFile(t)) return !ItemIs(t, ifArchive) || fileops::IsExtractableItem(t);
  return AsFolder(t) && ItemIs(t, ifArchive);
}

}  // namespace

TItemSource TMainForm::CommandSource() const {
  // A command another list forwards acts on that list's items.
  if (forwardedFrom_) return *forwardedFrom_;
  // The list is the source only if it has a current row and the tree was not focused last;
  // otherwise the tree is.
  return CurrentRow() >= 0 && lastFocus_ != static_cast<QWidget*>(tree_) ? TItemSource::List
                                                                        : TItemSource::Tree;
}

TItemHeader* TMainForm::CommandTarget(TItemSource source) const {
  if (source == TItemSource::Tree) {
    DBNode* n = SelectedNode();
    return n ? n->Data : nullptr;
  }
  if (source != TItemSource::List) return CommandItems(source).focused;
  TItemHeader* rec = FocusedRecord();
  // On the up item a command acts on the parent of the selected node, which is where that line
  // leads. At a root there is no parent and the result is null.
  if (rec != UpItem()) return rec;
  DBNode* parent = SelectedNode() ? SelectedNode()->parent() : nullptr;
  return parent ? parent->Data : nullptr;
}

TCommandItems TMainForm::FileCommandItems(TItemSource source) const {
  if (source != TItemSource::Tree) return CommandItems(source);
  TItemHeader* t = CommandTarget(source);
  // The tree has a single target, so it is given both as the focused item and as the whole
  // selection.
  return t ? TCommandItems{t, {t}} : TCommandItems{};
}

void TMainForm::CreateFileCommands() {
  static fileops::forms::TDesktopShell shell;
  fileops::SetShell(&shell);
  fileops::SetOverwriteQuestion(
      [](const QString& existing, const QString& incoming, const QString& incomingDetails) {
        return fileops::forms::TOverwriteAskForm(existing, incoming, incomingDetails,
                                                 QApplication::activeWindow())
            .Ask();
      });
  fileops::SetExtractFolderChooser(
      [this](const QString& caption, bool keep, const QString& start)
          -> std::optional<fileops::TFolderChoice> {
        fileops::forms::TFolderOptionsForm form(
            caption, start, {QStringLiteral("Keep folder structure stored in compressed file")},
            {keep}, this);
        if (form.exec() != QDialog::Accepted) return std::nullopt;
        return fileops::TFolderChoice{form.Folder(), form.Checked(0)};
      });
  struct Command {
    const char* menu;
    const char* treeItem;
    const char* listItem;
    void (TMainForm::*run)(TItemSource);
  };
  const Command commands[] = {
      {"MenuOpenExplorer", "TreeMenuOpenExplorer", "ListMenuOpenExplorer",
       &TMainForm::OpenExplorerCommand},
      {"MenuViewFile", "TreeMenuViewFile", "ListMenuViewFile", &TMainForm::ViewCommand},
      {"MenuLaunchFile", "TreeMenuLaunchFile", "ListMenuLaunchFile", &TMainForm::LaunchCommand},
      {"MenuCopyTo", "TreeMenuCopyTo", "ListMenuCopyTo", &TMainForm::CopyToCommand},
      {"MenuExtractTo", "TreeMenuExtractTo", "ListMenuExtractTo", &TMainForm::ExtractToCommand},
  };
  for (const Command& c : commands) {
    QAction* menu = Action(c.menu);
    const auto run = c.run;
    connect(menu, &QAction::triggered, this, [this, run] { (this->*run)(CommandSource()); });
    // The popups act on their own control's target.
    for (const auto& [item, source] :
         {std::pair{c.treeItem, TItemSource::Tree}, std::pair{c.listItem, TItemSource::List}}) {
      disconnect(Action(item), &QAction::triggered, menu, &QAction::trigger);
      connect(Action(item), &QAction::triggered, this,
              [this, run, source = source] { (this->*run)(source); });
    }
  }
}

void TMainForm::RefreshFileCommands() {
  const TItemSource source = CommandSource();
  TItemHeader* t = CommandTarget(source);
  const bool member = t && AsFile(t) && ItemIs(t, ifArchive);
  Action("MenuOpenExplorer")->setEnabled(t && !AsCatalog(t) && !member);
  const bool launch = CanLaunch(t);
  Action("MenuLaunchFile")->setEnabled(launch);
  Action("MenuViewFile")->setEnabled(launch && AsFile(t));
  std::vector<TItemHeader*> lines{t};
  if (source == TItemSource::List) lines = CommandItems(source).chosen();
  auto any = [&](auto test) { return std::any_of(lines.begin(), lines.end(), test); };
  Action("MenuExtractTo")->setEnabled(any(fileops::IsExtractableItem));
  Action("MenuCopyTo")->setEnabled(any(fileops::IsCopyable));
}

void TMainForm::OpenExplorerCommand(TItemSource source) {
  MenuOpenExplorerClick(CommandTarget(source));
}
void TMainForm::ViewCommand(TItemSource source) { MenuViewClick(CommandTarget(source)); }
void TMainForm::LaunchCommand(TItemSource source) { MenuLaunchClick(CommandTarget(source)); }
void TMainForm::CopyToCommand(TItemSource source) { MenuCopyToClick(FileCommandItems(source)); }
void TMainForm::ExtractToCommand(TItemSource source) {
  MenuExtractToClick(FileCommandItems(source));
}

void TMainForm::MenuOpenExplorerClick(TItemHeader* item) { fileops::OpenInFileManager(item); }
void TMainForm::MenuLaunchClick(TItemHeader* item) { fileops::LaunchItem(item); }

void TMainForm::MenuViewClick(TItemHeader* item) {
  QString title;
  const QString path = fileops::ViewItem(item, &title);
  if (path.isEmpty()) return;
  fileops::forms::TViewerForm viewer(path, this, title);
  viewer.exec();
}

void TMainForm::MenuExtractToClick(const TCommandItems& items) {
  std::vector<TItemHeader*> chosen = items.selected;
  if (chosen.empty() && items.focused) chosen.push_back(items.focused);
  fileops::ExtractToCommand(items.focused, items.selected,
                            RunsAsJob("extraction", ItemDiskNodes(chosen)));
}

void TMainForm::MenuCopyToClick(const TCommandItems& items) {
  const std::vector<TItemHeader*> chosen = items.chosen();
  if (chosen.empty()) return;
  const std::optional<QString> caption = fileops::FolderDialogCaption(QStringLiteral("Copy"), chosen);
  if (!caption) return;
  const bool plainFolders = std::any_of(chosen.begin(), chosen.end(), fileops::IsPlainFolder);
  settings::SettingsStore& store = settings_.Store();
  const qint64 boxes = store.ReadInteger(QString(), kCopyToValue).value_or(7);
  QStringList options{QStringLiteral("Ask to overwrite existing files or folders"),
                      QStringLiteral("Report selected items that are missing on the media")};
  if (plainFolders) options << QStringLiteral("Copy all sub-folders, if available");
  std::vector<bool> checked{bool(boxes & 1), bool(boxes & 2), bool(boxes & 4)};
  fileops::forms::TFolderOptionsForm dialog(*caption, fileops::ProposedFolder(), options, checked,
                                            this);
  if (dialog.exec() != QDialog::Accepted) return;
  fileops::RememberFolder(dialog.Folder());
  qint64 stored = 7;
  for (int i = 0; i < options.size(); ++i)
    if (!dialog.Checked(i)) stored &= ~(qint64(1) << i);
  store.WriteInteger(QString(), kCopyToValue, stored);

  fileops::TCopyOptions copy;
  copy.overwrite = dialog.Checked(0) ? fileops::TOverwriteMode::Ask : fileops::TOverwriteMode::Yes;
  copy.reportMissing = dialog.Checked(1);
  copy.withSubfolders = !plainFolders || dialog.Checked(2);
  fileops::forms::TCopyToForm progress(
      dialog.Folder(), copy, fileops::PrepareCopyList(chosen, copy.withSubfolders), this);
  progress.exec();
}
