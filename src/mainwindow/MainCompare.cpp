// The main window's side of the compare: "Compare to Media" and "Compare Files to
// Catalog", their enabling, and the compare window's items for the item commands.
#include <QFileIconProvider>
#include <QTreeView>

#include "browse/ItemTexts.h"
#include "compare/CompareCommand.h"
#include "compare/forms/TCheckFilesForm.h"
#include "compare/forms/TCompareForm.h"
#include "mainwindow/CompareRun.h"
#include "lists/ColumnLayout.h"
#include "lists/forms/ListCommandIcons.h"
#include "mainwindow/ReportColumns.h"
#include "mainwindow/TIconCache.h"
#include "mainwindow/TMainForm.h"
#include "media/DriveCaptions.h"
#include "reports/ReportSources.h"
#include "scan/ScanOptions.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/StreamErrors.h"

namespace {

// A catalog that cannot be read while comparing ends the command with its reason.
void CatalogReadFailed(const QString& caption, const EStreamError& e) {
  // The wait and the status text are ended first, because the message box holds this function
  // until it is answered.
  ui::Ui().CloseWait();
  ui::Ui().SetStatus(QString(), false);
  ui::Ui().MessageBox(caption, e.message(), ui::mbOK, ui::MsgIcon::Error);
}

// A job that ended on a catalog read error: the reason shown, true.
bool EndedOnReadError(const std::exception_ptr& failure, const QString& caption) {
  // A null pointer means that the job stored no exception; the caller then goes on with its
  // result.
  if (!failure) return false;
  try {
    // Rethrowing is how the type of a stored exception is found. Only EStreamError is handled
    // here: any other exception passes through to the caller, so it is not taken for a read error.
    std::rethrow_exception(failure);
  } catch (const EStreamError& e) {
    CatalogReadFailed(caption, e);
  }
  return true;
}

}  // namespace

// The item a compare would start from: the list's focused record if the last focus was outside the
// tree and the list has a current row, otherwise the tree's selected node. With an empty list the
// tree decides even if the list had the focus. Null when nothing is selected there.
TItemHeader* TMainForm::CompareItem() const {
  DBNode* selected = SelectedNode();
  const bool listActive = lastFocus_ && lastFocus_ != static_cast<QWidget*>(tree_);
  if (listActive && CurrentRow() >= 0) return FocusedRecord();
  return selected ? selected->Data : nullptr;
}

void TMainForm::RefreshCompareCommands(bool anyCatalog) {
  // The target is a disk or a folder that is not an archive (the up item stands for the
  // folder above the listed one).
  TItemHeader* target = CompareItem();
  // ButtonCompareClick resolves its item through CompareNodeOf as well, so the command is enabled
  // by the same folder the click would compare.
  if (target == UpItem()) {
    DBNode* node = compare::CompareNodeOf(target, SelectedNode());
    target = node ? node->Data : nullptr;
  }
  Action("MenuCompare")->setEnabled(compare::CanCompare(target));
  // The files check needs no target, only an open catalog. Neither line looks at a running job;
  // the click handlers test for that themselves.
  Action("MenuCheckCat")->setEnabled(anyCatalog);
}

// Starts the compare and returns at once; the result arrives in CompareFinished. compare_ owns the
// job until then, and OnFinished is set before Start so that even a very short job reports its
// end.
void TMainForm::ButtonCompareClick() {
  DBNode* node = compare::CompareNodeOf(CompareItem(), SelectedNode());
  if (!node || !compare::CanCompare(node->Data) || JobRunning()) return;
  compare_ = std::make_unique<TRunningCompare>(session_, node,
                                               scan::ScanOptionsFromSettings(settings_), this);
  // The job goes in the window's own event, not inside the job's task that ends it.
  compare_->job.OnFinished = [this] {
    QMetaObject::invokeMethod(this, &TMainForm::CompareFinished, Qt::QueuedConnection);
  };
  compare_->job.Start();
  RefreshCommands();
}

// Node, run and failure are taken out first, since the reset destroys the job that holds them.
void TMainForm::CompareFinished() {
  DBNode* node = compare_->job.Node();
  std::optional<compare::TCompareRun> run = std::move(compare_->job.Run());
  const std::exception_ptr failure = compare_->job.Failure();
  compare_.reset();
  RefreshCommands();
  // The failure is tested before the missing run, so a read error is told to the user while a job
  // that simply left no run ends silently.
  if (EndedOnReadError(failure, "Compare to media") || !run) return;
  const QString drive = media::DriveCaption(run->drive);
  compare::forms::TCompareForm form(
      compare::TCompareLists(compare::TCompareMode::cmMedia, std::move(run->result)),
      compare::CompareHeading(node, drive), iconCache_->NodeIcon(node), *iconCache_, this);
  ShowCompareForm(form);
}

void TMainForm::MenuCheckCatClick() {
  compare::forms::TCheckFilesForm dialog(session_.Tree(), SelectedNode(), lastCheckFolder_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString folder = dialog.Folder();
  lastCheckFolder_ = folder;
  // Tested after the dialog, whose exec runs an event loop in which the state may change, and
  // right before check_ is replaced. The folder is remembered by then, even if no job starts.
  if (JobRunning()) return;
  check_ = std::make_unique<TRunningCheck>(session_, folder, dialog.ChosenDisks(), dialog.Options(),
                                           compare::CheckRulesOf(folder));
  check_->job.OnFinished = [this] {
    QMetaObject::invokeMethod(this, &TMainForm::CheckFinished, Qt::QueuedConnection);
  };
  check_->job.Start();
  RefreshCommands();
}

void TMainForm::CheckFinished() {
  const QString folder = check_->job.Folder();
  compare::TCheckResult result = std::move(check_->job.Result());
  const std::exception_ptr failure = check_->job.Failure();
  check_.reset();
  RefreshCommands();
  // A cancelled check ends without a message; it must not reach the test below, which would report
  // that no files were found.
  if (EndedOnReadError(failure, "Compare Files to Catalog") || result.cancelled) return;
  if (result.Empty()) {
    ui::Ui().MessageBox("No files found", compare::NoFilesText(folder), ui::mbOK,
                        ui::MsgIcon::Information);
    return;
  }
  // The result is moved into the form here, so Empty() has to be asked before this point.
  compare::forms::TCompareForm form(
      compare::TCompareLists(compare::TCompareMode::cmCheckFiles, std::move(result)),
      compare::CheckHeading(folder), QFileIconProvider().icon(QFileIconProvider::Folder),
      *iconCache_, this);
  ShowCompareForm(form);
}

// Runs the window modally for both kinds of compare. The form belongs to the caller and outlives
// exec, which the handlers capturing it by reference depend on.
void TMainForm::ShowCompareForm(compare::forms::TCompareForm& form) {
  // Set before exec and cleared after it: the report providers take a non-null pointer as an open
  // compare window.
  compareForm_ = &form;
  // The commands show the pictures of the main window's commands they run.
  static const std::pair<const char*, const char*> kPictures[] = {
      {"Report", "MenuReportGen"},   {"EditDesc", "MenuEditDesc"},     {"Properties", "MenuProperties"},
      {"SetCat", "MenuSetCat"},      {"OpenExplorer", "MenuOpenExplorer"}, {"View", "MenuViewFile"},
      {"Launch", "MenuLaunchFile"},  {"CopyTo", "MenuCopyTo"},         {"Extract", "MenuExtractTo"},
      {"AddUser", "MenuAddUser"}};
  for (const auto& [command, main] : kPictures) form.CommandAction(command)->setIcon(Action(main)->icon());
  form.CommandAction("Locate")->setIcon(lists::forms::ListCommandIcon("BtnTarget"));
  form.ColumnSetup = [this] { MenuColumnsSetupClick(lists::liCompare); };
  // The source must match the window's mode, or the provider registered for it returns nothing.
  form.SetCommand("Report", [this, &form] {
    OpenReportGenerator(form.Lists().Mode() == compare::TCompareMode::cmMedia ? reports::rsCompareMedia
                                                                              : reports::rsCheckFiles);
  });
  form.SetCommand("Locate", [this, &form] {
    // The record is read before the window closes. accept() only hides the dialog and ends its
    // loop, so LocateItem still runs inside exec, before compareForm_ is cleared.
    TItemHeader* rec = form.FocusedRecord();
    form.accept();
    LocateItem(rec);
  });
  form.SetCommand("CopyTo", [this] { MenuCopyToClick(CommandItems(TItemSource::CompareList)); });
  form.SetCommand("Extract", [this] { MenuExtractToClick(CommandItems(TItemSource::CompareList)); });
  form.SetCommand("Launch", [this, &form] { MenuLaunchClick(form.FocusedRecord()); });
  form.SetCommand("View", [this, &form] { MenuViewClick(form.FocusedRecord()); });
  form.SetCommand("OpenExplorer", [this, &form] { MenuOpenExplorerClick(form.FocusedRecord()); });
  form.SetCommand("Properties", [this] { PropertiesClick(TItemSource::CompareList); });
  form.SetCommand("SetCat", [this] { SetCategoryClick(TItemSource::CompareList); });
  form.SetCommand("AddUser", [this] { ButtonAddListClick(TItemSource::CompareList); });
  form.SetCommand("EditDesc", [this, &form] {
    // A row may have no catalog record, and a record may have no node; both are passed over.
    if (TItemHeader* rec = form.FocusedRecord(); rec && rec->Node) EditDescription(rec->Node, AsFile(rec));
  });
  form.exec();
  compareForm_ = nullptr;
  RefreshCommands();
}

// Registers one provider per compare mode. Each looks for the window when a report asks for its
// list, not at registration, so this can run before any compare.
void TMainForm::RegisterCompareReportSources() {
  for (const reports::TReportSource source : {reports::rsCompareMedia, reports::rsCheckFiles}) {
    const auto mode = source == reports::rsCompareMedia ? compare::TCompareMode::cmMedia
                                                        : compare::TCompareMode::cmCheckFiles;
    reports::SetListProvider(source, [this, mode]() -> std::optional<reports::TReportList> {
      // With a files check open, for example, rsCheckFiles gets its list while rsCompareMedia gets
      // nullopt.
      if (!compareForm_ || compareForm_->Lists().Mode() != mode) return std::nullopt;
      const compare::TCompareLists& lists = compareForm_->Lists();
      // The tab is fixed here by value, while the lists are held by reference: the report list
      // keeps to this tab, but may be used only as long as the compare window exists.
      const int shown = compareForm_->CurrentList();
      reports::TReportList list;
      list.count = lists.Count(shown);
      list.item = [&lists, shown](int row) { return lists.Record(shown, row); };
      // Printed descriptions are whole, not their first lines.
      list.text = [&lists, shown, formatted = settings_.FormattedSizesCheck](
                      int row, TItemHeader* rec, int column, QByteArray& utf8) {
        // The text is appended to utf8, not assigned. Rows without a record take the cell text in
        // the description column too.
        utf8 += (column == compare::ccDescription && rec ? browse::ItemDescription(rec)
                                                          : lists.CellText(shown, row, column, formatted))
                    .toUtf8();
      };
      list.icon = [this, &lists, shown](int row) {
        TItemHeader* rec = lists.Record(shown, row);
        return rec ? iconCache_->RecordIcon(rec) : -1;
      };
      // A row without a record is a new file, and the same row number indexes NewFiles: row 2
      // gives NewFiles().at(2).size. Rows with a record give 0.
      list.bytes = [&lists, shown](int row) { return lists.Record(shown, row) ? 0 : lists.NewFiles().at(row).size; };
      for (int c = 0; c < compare::ccColumnCount; ++c)
        list.columns.push_back({compare::CompareColumnCaption(c), compare::IsSizeColumn(c) ? reports::caRight : reports::caLeft});
      // Called once the columns are filled in, numbered as in the compare list, because it works
      // on them together with the view's header.
      TakeViewColumns(compareForm_->ListView()->header(), list);
      list.name = lists.TabText(shown).trimmed();
      return list;
    });
  }
}
