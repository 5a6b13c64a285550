// The search window at work: starting, following and ending a search, and the commands
// of the result list.
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include "browse/StatusTexts.h"
#include "catalogio/CatalogSession.h"
#include "search/SearchRun.h"
#include "search/SearchScope.h"
#include "search/forms/TFoundListModel.h"
#include "search/forms/TSearchForm.h"
#include "settings/forms/WindowPlacement.h"
#include "uiservices/UiServices.h"

namespace search::forms {

void TSearchForm::Find() {
  if (!FindEnabled()) return;
  TSearchInput in = Input();
  const bool go = ValidateSearchInput(in, [this](TInputField f) { FocusField(f); });
  // The checks may have switched the mode, tidied the mask or unchecked groups.
  nameCombo_->setCurrentIndex(in.nameMode);
  nameEdit_->setText(in.nameText);
  byName_->setChecked(in.byName);
  byDesc_->setChecked(in.byDesc || (byDesc_->isChecked() && duplicates_));
  bySize_->setChecked(in.bySize || (bySize_->isChecked() && duplicates_));
  byDate_->setChecked(in.byDate || (byDate_->isChecked() && duplicates_));
  if (!go) return;
  if (!FindEnabled()) {
    ui::Ui().MessageBox("No criteria defined", "There is no criteria left to search by.", ui::mbOK,
                        ui::MsgIcon::Information);
    return;
  }
  if (duplicates_) return;  // the duplicate walk comes with the duplicates search

  TFoundListState& list = Current();
  if (in.clearResults) {
    ClearFoundList(list);
    model_->Reset();
  }
  const TSearchCriteria criteria =
      FreezeCriteria(in, FreezeCategoryFilter(session_.Tree(), categoryChoices_, flagChoices_));
  if (!criteria.Active()) return;
  if (resultPane_->isHidden()) {
    resultPane_->show();
    list.ListShown = true;
    splitter_->setSizes({criteria_->sizeHint().height(), list.PaneHeight});
    layout()->activate();
    settings::forms::KeepOnScreen(*this);
  }
  list.SortColumn = kUnsorted;
  list.Descending = false;
  firstNew_ = -1;
  progressShown_.invalidate();
  run_ = std::make_unique<TSearchRun>(criteria, FreezeScope(session_.Tree(), !in.limitScope),
                                      ListedItems(list));
  run_->OnHits = [this](std::vector<TItemHeader*> hits) { OnHits(std::move(hits)); };
  run_->OnProgress = [this](int64_t p, int64_t t, int f) { OnProgress(p, t, f); };
  run_->OnFinished = [this] { OnFinished(); };
  run_->Start();
  SetSearching(true);
  OnProgress(0, 1, 0);
  foundView_->setFocus();
}

void TSearchForm::CancelSearch() {
  if (run_) run_->Cancel();
}

void TSearchForm::OnHits(std::vector<TItemHeader*> hits) {
  TFoundListState& list = Current();
  const int before = list.count();
  const bool wasEmpty = model_->rowCount() == 0;
  AppendHits(list, hits);
  model_->Grown();
  if (firstNew_ < 0 && list.count() > before) {
    firstNew_ = before;
    SelectRow(firstNew_);
  }
  if (wasEmpty && list.count() > 0)
    for (int c = 0; c < fcColumnCount; ++c) foundView_->resizeColumnToContents(c);
}

void TSearchForm::OnProgress(int64_t position, int64_t total, int found) {
  if (progressShown_.isValid() && progressShown_.elapsed() < 50 && position < total) return;
  progressShown_.start();
  const QString text =
      QString("Checked %1 items, found %2...").arg(position).arg(found);
  panels_[0]->setText(text);
  progress_->setValue(total > 0 ? int(std::min<int64_t>(1000, position * 1000 / total)) : 0);
}

void TSearchForm::OnFinished() {
  const bool cancelled = run_->Cancelled();
  const int found = run_->FoundCount();
  model_->Grown();
  setUpdatesEnabled(false);
  for (int c = 0; c < fcColumnCount; ++c) foundView_->resizeColumnToContents(c);
  if (!foundView_->currentIndex().isValid() && model_->rowCount() > 0) SelectRow(0);
  setUpdatesEnabled(true);
  // This runs inside the run's own event: it goes once that has returned.
  run_.release()->deleteLater();
  SetSearching(false);
  CatalogsChanged();
  foundView_->setFocus();
  if (found == 0 && !cancelled)
    ui::Ui().MessageBox("No hits", "Sorry, no items were found to match your criteria.", ui::mbOK,
                        ui::MsgIcon::Information);
}

void TSearchForm::SetSearching(bool on) {
  session_.SetSearchRunning(on);
  animation_->setVisible(on && !Current().Maximized);
  for (QLabel* p : panels_) p->setVisible(!on);
  panels_[0]->setVisible(true);
  progress_->setVisible(on);
  UpdateButtons();
  if (!on) UpdateStatus();
  if (SearchStateChanged) SearchStateChanged(on);
}

void TSearchForm::SelectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const QModelIndex index = model_->index(row, 0);
  foundView_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  foundView_->scrollTo(index);
}

void TSearchForm::UpdateStatus() {
  if (Searching()) return;
  panels_[0]->setText(ItemsInListText(Current().count()));
  TItemHeader* focused = FocusedRecord();
  panels_[1]->setText(focused ? browse::ItemStatusText(focused) : QString());
  const std::vector<TItemHeader*> selected = SelectedRecords();
  panels_[2]->setText(selected.empty() ? browse::TotalsText(Current().list.items(), false)
                                       : browse::TotalsText(selected, true));
}

QString TSearchForm::StatusPanelText(int panel) const { return panels_[panel]->text(); }

// ------------------------------------------------------------------ the result list

TItemHeader* TSearchForm::FocusedRecord() const {
  return model_->RecordAt(foundView_->currentIndex().row());
}

std::vector<TItemHeader*> TSearchForm::SelectedRecords() const {
  std::vector<TItemHeader*> out;
  for (const QModelIndex& i : foundView_->selectionModel()->selectedRows())
    if (TItemHeader* rec = model_->RecordAt(i.row())) out.push_back(rec);
  return out;
}

void TSearchForm::SortByColumn(int column) {
  if (Searching() || Current().count() == 0) return;
  const std::vector<TItemHeader*> selected = SelectedRecords();
  TItemHeader* focused = FocusedRecord();
  panels_[1]->setText("Sorting...");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SortFoundList(Current(), column);
  QApplication::restoreOverrideCursor();
  model_->Reset();
  QItemSelection selection;
  for (TItemHeader* rec : selected) {
    const int row = rec->ListSlot[Current().list.id()];
    if (row >= 0) selection.select(model_->index(row, 0), model_->index(row, fcColumnCount - 1));
  }
  foundView_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (focused && focused->ListSlot[Current().list.id()] >= 0) {
    const QModelIndex index = model_->index(focused->ListSlot[Current().list.id()], 0);
    foundView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    foundView_->scrollTo(index);
  }
  UpdateStatus();
}

void TSearchForm::RemoveSelected() {
  const QModelIndexList rows = foundView_->selectionModel()->selectedRows();
  if (!FocusedRecord() || rows.isEmpty()) return;
  if (ui::Ui().MessageBox("Delete items", "Remove selected item(s) from the found list?",
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) != ui::mbYes)
    return;
  std::vector<int> remove;
  for (const QModelIndex& i : rows) remove.push_back(i.row());
  const int focus = foundView_->currentIndex().row();
  foundView_->clearSelection();
  const int next = RemoveFoundRows(Current(), remove, focus);
  model_->Reset();
  SelectRow(next);
  UpdateButtons();
  UpdateStatus();
}

void TSearchForm::RemoveAll() {
  if (ui::Ui().MessageBox("Delete all items", "Remove all items from the found list?",
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) != ui::mbYes)
    return;
  ui::Ui().SetStatus("Clearing file list...", true);
  ClearFoundList(Current());
  model_->Reset();
  ui::Ui().SetStatus({}, false);
  UpdateButtons();
  UpdateStatus();
}

void TSearchForm::LocateFocused() {
  if (TItemHeader* rec = FocusedRecord(); rec && Locate) Locate(rec);
}

void TSearchForm::SetMaximized(bool on) {
  Current().Maximized = on;
  criteria_->setVisible(!on);
  animation_->setVisible(!on && Searching());
}

// ------------------------------------------------------------------ keys and closing

bool TSearchForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == foundView_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ShiftModifier) {
      RemoveAll();
      return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      RemoveSelected();
      return true;
    }
    if (key->key() == Qt::Key_T && key->modifiers() == Qt::ControlModifier) {
      if (btnTarget_->isEnabled()) LocateFocused();
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      LocateFocused();
      return true;
    }
  }
  if (watched == foundView_ && event->type() == QEvent::FocusIn) findBtn_->setDefault(false);
  if (watched == foundView_ && event->type() == QEvent::FocusOut) findBtn_->setDefault(true);
  return QWidget::eventFilter(watched, event);
}

void TSearchForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && findBtn_->isVisible() &&
      findBtn_->isEnabled() && !foundView_->hasFocus()) {
    Find();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TSearchForm::closeEvent(QCloseEvent* event) {
  // Closing hides the window; a running search goes on.
  if (!resultPane_->isHidden()) Current().PaneHeight = int16_t(std::max(int(kMinPaneHeight), resultPane_->height()));
  event->ignore();
  hide();
}

}  // namespace search::forms
