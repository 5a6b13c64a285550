// The main window's side of the compare: "Compare to Media" and "Compare Files to
// Catalog", their enabling, and the compare window's items for the item commands.
#include <QFileIconProvider>
#include <QTreeView>

#include "browse/ItemTexts.h"
#include "compare/CompareCommand.h"
#include "compare/forms/TCheckFilesForm.h"
#include "compare/forms/TCompareForm.h"
#include "compare/forms/TWaitCompareForm.h"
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
  ui::Ui().CloseWait();
  ui::Ui().SetStatus(QString(), false);
  ui::Ui().MessageBox(caption, e.message(), ui::mbOK, ui::MsgIcon::Error);
}

}  // namespace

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
  if (target == UpItem()) {
    DBNode* node = compare::CompareNodeOf(target, SelectedNode());
    target = node ? node->Data : nullptr;
  }
  Action("MenuCompare")->setEnabled(compare::CanCompare(target));
  Action("MenuCheckCat")->setEnabled(anyCatalog);
}

void TMainForm::ButtonCompareClick() {
  DBNode* node = compare::CompareNodeOf(CompareItem(), SelectedNode());
  if (!node || !compare::CanCompare(node->Data)) return;
  std::optional<compare::TCompareRun> run;
  {
    compare::forms::TWaitCompareForm progress(this);
    try {
      run = compare::RunCompareCommand(node, scan::ScanOptionsFromSettings(settings_), progress);
    } catch (const EStreamError& e) {
      CatalogReadFailed("Compare to media", e);
    }
  }
  if (!run) return;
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
  compare::TCheckResult result;
  BeginBusy();
  try {
    result = compare::CheckFiles(folder, dialog.ChosenDisks(), dialog.Options(),
                                 compare::CheckRulesOf(folder));
  } catch (const EStreamError& e) {
    EndBusy();
    CatalogReadFailed("Compare Files to Catalog", e);
    return;
  }
  EndBusy();
  if (result.cancelled) return;
  if (result.Empty()) {
    ui::Ui().MessageBox("No files found", compare::NoFilesText(folder), ui::mbOK,
                        ui::MsgIcon::Information);
    return;
  }
  compare::forms::TCompareForm form(
      compare::TCompareLists(compare::TCompareMode::cmCheckFiles, std::move(result)),
      compare::CheckHeading(folder), QFileIconProvider().icon(QFileIconProvider::Folder),
      *iconCache_, this);
  ShowCompareForm(form);
}

void TMainForm::ShowCompareForm(compare::forms::TCompareForm& form) {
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
  form.SetCommand("Report", [this, &form] {
    OpenReportGenerator(form.Lists().Mode() == compare::TCompareMode::cmMedia ? reports::rsCompareMedia
                                                                              : reports::rsCheckFiles);
  });
  form.SetCommand("Locate", [this, &form] {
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
    if (TItemHeader* rec = form.FocusedRecord(); rec && rec->Node) EditDescription(rec->Node, AsFile(rec));
  });
  form.exec();
  compareForm_ = nullptr;
  RefreshCommands();
}

void TMainForm::RegisterCompareReportSources() {
  for (const reports::TReportSource source : {reports::rsCompareMedia, reports::rsCheckFiles}) {
    const auto mode = source == reports::rsCompareMedia ? compare::TCompareMode::cmMedia
                                                        : compare::TCompareMode::cmCheckFiles;
    reports::SetListProvider(source, [this, mode]() -> std::optional<reports::TReportList> {
      if (!compareForm_ || compareForm_->Lists().Mode() != mode) return std::nullopt;
      const compare::TCompareLists& lists = compareForm_->Lists();
      const int shown = compareForm_->CurrentList();
      reports::TReportList list;
      list.count = lists.Count(shown);
      list.item = [&lists, shown](int row) { return lists.Record(shown, row); };
      // Printed descriptions are whole, not their first lines.
      list.text = [&lists, shown, formatted = settings_.FormattedSizesCheck](
                      int row, TItemHeader* rec, int column, QByteArray& utf8) {
        utf8 += (column == compare::ccDescription && rec ? browse::ItemDescription(rec)
                                                          : lists.CellText(shown, row, column, formatted))
                    .toUtf8();
      };
      list.icon = [this, &lists, shown](int row) {
        TItemHeader* rec = lists.Record(shown, row);
        return rec ? iconCache_->RecordIcon(rec) : -1;
      };
      list.bytes = [&lists, shown](int row) { return lists.Record(shown, row) ? 0 : lists.NewFiles().at(row).size; };
      for (int c = 0; c < compare::ccColumnCount; ++c)
        list.columns.push_back({compare::CompareColumnCaption(c), compare::IsSizeColumn(c) ? reports::caRight : reports::caLeft});
      TakeViewColumns(compareForm_->ListView()->header(), list);
      list.name = lists.TabText(shown).trimmed();
      return list;
    });
  }
}
