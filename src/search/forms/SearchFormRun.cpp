// The search window at work: starting, following and ending a search, and the commands
// of the result list.
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QBoxLayout>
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
#include "search/forms/ItemListView.h"
#include "lists/UserList.h"
#include "lists/forms/ItemViews.h"
#include "search/forms/TFoundListModel.h"
#include "search/forms/TSearchForm.h"
#include "settings/TSettings.h"
#include "settings/forms/WindowPlacement.h"
#include "uiservices/UiServices.h"

namespace search::forms {

// Runs a search from the window's criteria and keeps the result list, the status bar and the
// buttons in step with it. Find reads the input, has it checked, freezes it into criteria and a
// scope, and starts a TSearchRun held in run_. The run reports back through OnHits, OnProgress and
// OnFinished, which fill the list given by Current(); OnFinished then lets go of run_. The
// commands further down work on that same list, and the key handlers lead into those commands or
// click the matching buttons.
void TSearchForm::Find() {
  if (!FindEnabled()) return;
  TSearchInput in = Input();
  const bool go = ValidateSearchInput(in, [this](TInputField f) { FocusField(f); });
  // The checks may have switched the mode, tidied the mask or unchecked groups.
  nameCombo_->setCurrentIndex(in.nameMode);
  // Set after the mode: a change of mode makes NameModeChanged swap in the text remembered for the
  // new mode, which would overwrite a tidied text written earlier.
  nameEdit_->setText(in.nameText);
  byName_->setChecked(in.byName);
  // Input() reports these groups as off in duplicate mode, while their hidden boxes keep their
  // ticks. The second half saves such a tick: with byDesc_ ticked in duplicate mode, in.byDesc is
  // false, yet the box is set to true and is still ticked back in normal mode.
  byDesc_->setChecked(in.byDesc || (byDesc_->isChecked() && duplicates_));
  bySize_->setChecked(in.bySize || (bySize_->isChecked() && duplicates_));
  byDate_->setChecked(in.byDate || (byDate_->isChecked() && duplicates_));
  // Leaves only now, so that the fields show what the checks changed even when the search is
  // refused.
  if (!go) return;
  // The checks may have unticked the last group, so the test from the top is repeated on the boxes
  // as they now stand.
  if (!FindEnabled()) {
    ui::Ui().MessageBox("No criteria defined", "There is no criteria left to search by.", ui::mbOK,
                        ui::MsgIcon::Information);
    return;
  }
  TDuplicateCriteria duplicate;
  if (duplicates_) {
    duplicate = DuplicateCriteria(in);
    // Refused before the list is touched, so the earlier results stay.
    if (!duplicate.AnyKey()) {
      ui::Ui().MessageBox("Error", NoDuplicateCriterionText(), ui::mbOK, ui::MsgIcon::Warning);
      return;
    }
  }
  TFoundListState& list = Current();
  if (in.clearResults) {
    ClearFoundList(list);
    model_->Reset();
  }
  const TSearchScope scope = FreezeScope(session_.Tree(), !in.limitScope);
  // Built after the clearing: ListedItems(list) sees the emptied list, or the earlier hits when
  // they are kept.
  std::unique_ptr<TSearchRun> run;
  if (duplicates_) {
    run = std::make_unique<TSearchRun>(duplicate, scope, ListedItems(list));
  } else {
    const TSearchCriteria criteria =
        FreezeCriteria(in, FreezeCategoryFilter(session_.Tree(), categoryChoices_, flagChoices_));
    if (!criteria.Active()) return;
    run = std::make_unique<TSearchRun>(criteria, scope, ListedItems(list));
  }
  if (resultPane_->isHidden()) {
    // The window grows by the pane, then stays on its screen.
    const int criteriaHeight = criteria_->height();
    // The criteria's height was read before the pane shows and takes its share; setSizes gives it
    // back. A window 400 high with a pane of 200 and a handle of 5 grows to 605.
    resultPane_->show();
    list.ListShown = true;
    resize(width(), height() + list.PaneHeight + splitter_->handleWidth());
    splitter_->setSizes({criteriaHeight, list.PaneHeight});
    layout()->activate();
    settings::forms::KeepOnScreen(*this);
  }
  // New hits are appended at the end, so an earlier sort order would no longer hold.
  list.SortColumn = kUnsorted;
  list.Descending = false;
  ShowSortIndicator(foundView_->header(), list);
  // -1 stands for "no hit of this run shown yet". The invalid timers let the first hits and the
  // first progress report through without a wait.
  firstNew_ = -1;
  listGrown_.invalidate();
  collecting_ = duplicates_;
  progressShown_.invalidate();
  run_ = std::move(run);
  // The handlers are in place before Start, so that no report finds them unset.
  run_->OnHits = [this](std::vector<TItemHeader*> hits) { OnHits(std::move(hits)); };
  run_->OnGroups = [this](std::vector<TItemHeader*> firsts) {
    for (TItemHeader* first : firsts) Current().GroupStarts.insert(first);
  };
  run_->OnProgress = [this](int64_t p, int64_t t, int f) { OnProgress(p, t, f); };
  run_->OnPhase = [this](bool collecting) { OnPhase(collecting); };
  run_->OnFinished = [this] { OnFinished(); };
  run_->Start();
  SetSearching(true);
  OnProgress(0, 1, 0);
  foundViews_->Current()->setFocus();
}

// Only asks the run to stop. run_ stays set, since OnFinished still reads Cancelled(), the count
// and the unreadable parts from it.
void TSearchForm::CancelSearch() {
  if (run_) run_->Cancel();
}

void TSearchForm::OnHits(std::vector<TItemHeader*> hits) {
  TFoundListState& list = Current();
  const int before = list.count();
  // Read before Grown(): the model's row count lags behind the list while hits are held back.
  const bool wasEmpty = model_->rowCount() == 0;
  AppendHits(list, hits);
  // AppendHits may have added nothing; then the view needs no update.
  if (list.count() == before) return;
  // The first hits show at once; later ones join the view at most every kListGrowMs.
  constexpr int kListGrowMs = 250;
  // Held back hits are already in the list and show with the next Grown(). Batches at 0, 100 and
  // 300 ms show at 0 and 300; a last batch that falls within the wait is shown by OnFinished.
  if (firstNew_ >= 0 && listGrown_.isValid() && listGrown_.elapsed() < kListGrowMs) return;
  listGrown_.start();
  model_->Grown();
  if (firstNew_ < 0) {
    // With 40 earlier hits kept, the first new one is row 40. The model has to have grown before
    // that row can be selected.
    firstNew_ = before;
    SelectRow(firstNew_);
  }
  if (wasEmpty && list.count() > 0) FitColumns(foundView_, model_->Columns());
}

void TSearchForm::OnProgress(int64_t position, int64_t total, int found) {
  // At most one update per 50 ms, but the report that reaches the total passes, so the bar does
  // not stop short.
  if (progressShown_.isValid() && progressShown_.elapsed() < 50 && position < total) return;
  progressShown_.start();
  const QString text = SearchProgressText(duplicates_, collecting_, position, found);
  panels_[0]->setText(text);
  // The bar counts in thousandths: position 250 of 2000 gives 125. The cap holds a position beyond
  // the total at 1000, and a total of 0 gives 0.
  progress_->setValue(total > 0 ? int(std::min<int64_t>(1000, position * 1000 / total)) : 0);
}

void TSearchForm::OnFinished() {
  // Copied out first, because run_ is given up below and the messages at the end still need them.
  const bool cancelled = run_->Cancelled();
  const int found = run_->FoundCount();
  const QStringList unreadable = run_->Unreadable();
  model_->Grown();
  setUpdatesEnabled(false);
  FitColumns(foundView_, model_->Columns());
  // A row the user has made current in the meantime is left alone.
  if (!foundView_->currentIndex().isValid() && model_->rowCount() > 0) SelectRow(0);
  setUpdatesEnabled(true);
  // This runs inside the run's own event: it goes once that has returned.
  run_.release()->deleteLater();
  SetSearching(false);
  CatalogsChanged();
  foundViews_->Current()->setFocus();
  if (!unreadable.isEmpty()) {
    // The parts are named (the first few of them), then what that means for the list.
    constexpr int kNamed = 8;
    QStringList lines = unreadable.mid(0, kNamed);
    // With 11 unreadable parts, 8 are named and the line reads "(and 3 more)".
    if (unreadable.size() > kNamed)
      lines << QStringLiteral("(and %1 more)").arg(unreadable.size() - kNamed);
    lines << search::IncompleteSearchText();
    ui::Ui().MessageBox("Search incomplete", lines.join("\r"), ui::mbOK, ui::MsgIcon::Warning);
  } else if (found == 0 && !cancelled)
    ui::Ui().MessageBox("No hits", "Sorry, no items were found to match your criteria.", ui::mbOK,
                        ui::MsgIcon::Information);
}

void TSearchForm::SetSearching(bool on) {
  session_.SetSearchRunning(on);
  animation_->setVisible(on && !Current().Maximized);
  for (QLabel* p : panels_) p->setVisible(!on);
  // The first panel carries the progress text, so it stays while the others make room for the bar.
  panels_[0]->setVisible(true);
  progress_->setVisible(on);
  UpdateButtons();
  if (!on) UpdateStatus();
  if (SearchStateChanged) SearchStateChanged(on);
}

// The forms:: is needed: without it the name would find this member, which hides the free
// function.
void TSearchForm::SelectRow(int row) { forms::SelectRow(foundViews_->Current(), *model_, row); }

void TSearchForm::UpdateStatus() {
  if (Searching()) return;
  panels_[0]->setText(ItemsInListText(Current().count()));
  TItemHeader* focused = FocusedRecord();
  panels_[1]->setText(focused ? browse::ItemStatusText(focused) : QString());
  const std::vector<TItemHeader*> selected = SelectedRecords();
  // Without a selection the totals cover the whole list.
  panels_[2]->setText(selected.empty() ? browse::TotalsText(Current().list.items(), false)
                                       : browse::TotalsText(selected, true));
}

QString TSearchForm::StatusPanelText(int panel) const { return panels_[panel]->text(); }

// ------------------------------------------------------------------ the result list

TItemHeader* TSearchForm::FocusedRecord() const { return forms::FocusedRecord(foundView_, *model_); }

std::vector<TItemHeader*> TSearchForm::SelectedRecords() const {
  return forms::SelectedRecords(foundView_, *model_);
}

void TSearchForm::SortByColumn(int column) {
  // The header turns its arrow at the click; a refused sort turns it back.
  if (!Searching() && Current().count() > 0) {
    panels_[1]->setText("Sorting...");
    SortKeepingSelection(foundViews_->Current(), *model_, column);
    UpdateStatus();
  }
  ShowSortIndicator(foundView_->header(), Current());
}

void TSearchForm::RemoveSelected() {
  // Without a focused record the question is not even asked.
  if (!FocusedRecord() || !RemoveSelectedRows(foundViews_->Current(), *model_, "found list")) return;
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

void TSearchForm::ItemsEdited() {
  model_->RefreshTexts();
  UpdateStatus();
  UpdateButtons();
}

void TSearchForm::OpenFocused() {
  const int action = lists::ListDoubleClickAction(settings::Live().FileDoubleClickCombo, FocusedRecord());
  // Indexed by the action: 1 clicks Properties, 3 Launch. 0 means no action, so its entry is never
  // used.
  const char* const kButtons[] = {nullptr, "BtnProperties", "BtnExplorer", "BtnLaunch", "BtnView"};
  if (action > 0) ClickIfEnabled(kButtons[action]);
}

void TSearchForm::ClickIfEnabled(const QString& button) {
  // Brought up to date first, so that the enabled test fits the present selection.
  UpdateButtons();
  if (itemButtons_[button]->isEnabled()) itemButtons_[button]->click();
}

void TSearchForm::LocateFocused() {
  if (TItemHeader* rec = FocusedRecord(); rec && Locate) Locate(rec);
}

void TSearchForm::SetMaximized(bool on) {
  Current().Maximized = on;
  criteria_->setVisible(!on);
  animation_->setVisible(!on && Searching());
  // Help and Close stay: at the status bar's end while the criteria are hidden (the
  // toolbar keeps its whole width), else back in their column under "New Search".
  for (QPushButton* b : {helpBtn_, closeBtn_}) {
    if (on) {
      status_->addPermanentWidget(b);
    } else {
      status_->removeWidget(b);
      // Help is handled first, so with "New Search" at index 2 it lands at 3 and Close at 4.
      buttonColumn_->insertWidget(buttonColumn_->indexOf(newSearchBtn_) + (b == helpBtn_ ? 1 : 2), b);
    }
    // QStatusBar::removeWidget hides the widget it takes out, so the button has to be shown again.
    b->setVisible(true);
  }
}

// ------------------------------------------------------------------ keys and closing

bool TSearchForm::eventFilter(QObject* watched, QEvent* event) {
  if (foundViews_->Owns(watched) && event->type() == QEvent::KeyPress) {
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
      // The key is consumed even when the button is disabled.
      if (btnTarget_->isEnabled()) LocateFocused();
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      OpenFocused();
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::AltModifier) {
      ClickIfEnabled("BtnProperties");
      return true;
    }
  }
  if (watched == foundView_->header()->viewport() && event->type() == QEvent::MouseButtonRelease &&
      ColumnsSetup) {
    auto* e = static_cast<QMouseEvent*>(event);
    // A negative index means the click fell beside the last column, on the empty part of the
    // header.
    if (foundView_->header()->logicalIndexAt(e->position().toPoint()) < 0) {
      ColumnsSetup();
      return true;
    }
  }
  if (watched == panels_[1] && event->type() == QEvent::MouseButtonRelease) {
    ClickIfEnabled("BtnProperties");
    return true;
  }
  // While the list has the focus, Find is not the default button, so Enter opens the focused item
  // instead of starting a search.
  if (foundViews_->Owns(watched) && event->type() == QEvent::FocusIn) findBtn_->setDefault(false);
  if (foundViews_->Owns(watched) && event->type() == QEvent::FocusOut) findBtn_->setDefault(true);
  return QWidget::eventFilter(watched, event);
}

void TSearchForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
    ClickIfEnabled("BtnProperties");
    return;
  }
  // Enter in a criteria field starts the search, but only where the Find button could be clicked
  // too.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && findBtn_->isVisible() &&
      findBtn_->isEnabled() && !foundViews_->Current()->hasFocus()) {
    Find();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TSearchForm::closeEvent(QCloseEvent* event) {
  // Closing hides the window; a running search goes on.
  if (!resultPane_->isHidden()) Current().PaneHeight = int16_t(std::max(int(kMinPaneHeight), resultPane_->height()));
  // Ignoring the event keeps Qt from closing the window, so the list and the criteria are there
  // when it is shown again.
  event->ignore();
  hide();
}

}  // namespace search::forms
