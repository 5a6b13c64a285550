// The description commands: the description assistant for the target item, and the
// export of descriptions to the medium.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "descriptions/DescExport.h"
#include "descriptions/DescWriteBack.h"
#include "descriptions/forms/TDescAssistForm.h"
#include "descriptions/forms/TExportDescForm.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "media/MediumPath.h"
#include "uiservices/UiServices.h"
#include "util/StreamErrors.h"

// Both commands look up their item when clicked, through CommandTarget(CommandSource()), rather
// than keeping one from the last refresh. Editing runs a modal form and writes its text back on
// acceptance; export goes from start node to disk root, then options, then writing, and can stop
// at each step before the writing. FindDiskRoot is set here and used by both, so this must run
// first.
void TMainForm::ConnectDescriptionCommands() {
  FindDiskRoot = media::FindDiskRootFolder;
  connect(Action("MenuEditDesc"), &QAction::triggered, this, [this] {
    TItemHeader* target = CommandTarget(CommandSource());
    if (target && target->Node) EditDescription(target->Node, AsFile(target));
  });
  connect(Action("MenuExportDesc"), &QAction::triggered, this, &TMainForm::MenuExportDescClick);
}

void TMainForm::RefreshDescriptionCommands(bool anyCatalog) {
  Action("MenuEditDesc")->setEnabled(anyCatalog);
  TItemHeader* target = CommandTarget(CommandSource());
  // An item inside an archive may still leave export enabled; MenuExportDescClick turns it down
  // with a message when no start node is found.
  Action("MenuExportDesc")->setEnabled(target && !AsCatalog(target));
}

void TMainForm::EditDescription(DBNode* node, TFileEntryRec* entry) {
  // QPointer becomes null if that window is destroyed while the dialog runs, so the test at the
  // end does not touch a dead widget.
  QPointer<QWidget> previous = QApplication::activeWindow();
  descriptions::TDescAssistForm form(settings_, node, entry, this);
  form.SetMediumFinder(FindDiskRoot);
  // The search starts once the window is up.
  QTimer::singleShot(0, &form, [&form] { form.Start(); });
  // Nothing is written after a cancel, and ItemsEdited() runs only when the write-back returns
  // true.
  if (form.exec() == QDialog::Accepted &&
      descriptions::WriteBackDescription(node, entry, form.Description()))
    ItemsEdited();
  if (previous) previous->activateWindow();
}

void TMainForm::MenuExportDescClick() {
  DBNode* start = descriptions::ExportStartNode(CommandTarget(CommandSource()));
  if (!start) {
    ui::Ui().MessageBox("Export Descriptions", "Descriptions cannot be written inside an archive.",
                        ui::mbOK, ui::MsgIcon::Information);
    return;
  }
  const std::optional<QString> root = FindDiskRoot(start, true);
  if (!root || !descriptions::CanExportTo(start, *root)) return;
  const QString folder =
      media::MediumPath(*root, ItemPath(start->Data, true, false)).value_or(*root);
  descriptions::TExportDescForm form(folder, {}, this);
  if (form.exec() != QDialog::Accepted) return;
  struct TOutcome {
    descriptions::TExportReport report;
    QString error;
  };
  auto outcome = std::make_shared<TOutcome>();
  RunsAsJob("description export", {ItemDiskNode(start->Data)})(
      [outcome, start, root = *root, options = form.Options()] {
        try {
          outcome->report = descriptions::ExportDescriptions(start, root, options);
        } catch (const EStreamError& e) {
          outcome->error = e.message();
        }
      },
      [outcome] {
        if (!outcome->error.isEmpty())
          ui::Ui().MessageBox("Error", outcome->error, ui::mbOK, ui::MsgIcon::Error);
        descriptions::ReportExport(outcome->report);
      });
}
