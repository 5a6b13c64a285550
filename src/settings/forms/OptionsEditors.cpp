// The editors of "Program Settings": lists, description sources, fonts and choosers.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "settings/ListEditing.h"
#include "settings/forms/FontConvert.h"
#include "settings/forms/TOptionsForm.h"
#include "uiservices/UiServices.h"

namespace settings::forms {

namespace {

// Indexed by font slot, so the texts must keep the order of the font page's combo box, whose index
// is the slot number.
const char* const kFontHelp[kFontSlots] = {
    "Change font, used in the tree pane window, on the main window's left side, displaying "
    "catalogs, disks, and folders.",
    "Change font used in the icon pane window, on the right side, showing content of the "
    "selected item in tree pane.",
    "Select font, used to display and edit description in the item's properties and in "
    "Description Assistant.",
    "Select display font, used to display content of defined description files in the "
    "Description Assistant.",
    "Select font for displaying descriptions as tool-tips.",
    "Select font for viewing ASCII files in the internal ASCII viewer."};

QList<bool> Selection(const QListWidget* widget) {
  QList<bool> selected;
  for (int i = 0; i < widget->count(); ++i) selected << widget->item(i)->isSelected();
  return selected;
}

// Clearing the widget also drops its selection, so callers take the flags from Selection() first.
// With fewer flags than rows, the remaining rows stay unselected.
void Fill(QListWidget* widget, const QStringList& items, const QList<bool>& selected) {
  widget->clear();
  widget->addItems(items);
  for (int i = 0; i < widget->count() && i < selected.size(); ++i)
    widget->item(i)->setSelected(selected[i]);
}

// order[i] is the old index of the entry that goes to place i: a, b, c with the order 1, 0, 2
// gives b, a, c. Reading from the untouched list keeps an entry from being overwritten before it
// is copied.
template <typename List>
List Reordered(const List& list, const QList<int>& order) {
  List out = list;
  for (qsizetype i = 0; i < order.size(); ++i) out[i] = list[order[i]];
  return out;
}

}  // namespace

void TOptionsForm::LoadLists() {
  const bool wasLoading = loading_;
  // Setting a check state below fires itemChanged, whose handler would write it back as a user's
  // edit; loading_ stops that. The old value is restored at the end, so a call made during another
  // load does not end that load early.
  loading_ = true;
  Fill(DescList, s_.DescList, Selection(DescList));
  Fill(AutoloadList, s_.AutoloadList, Selection(AutoloadList));
  const int current = ImportDescList->currentRow();
  ImportDescList->clear();
  for (const TDescSourceItem& source : s_.ImportDescList) {
    auto* item = new QListWidgetItem(source.text, ImportDescList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(source.checked ? Qt::Checked : Qt::Unchecked);
  }
  ImportDescList->setCurrentRow(current);
  loading_ = wasLoading;
}

void TOptionsForm::RefreshFontPage() {
  // A combo box without a current entry reports -1, which is shown as slot 0.
  const int slot = std::max(0, FontSettingsCombo->currentIndex());
  const bool wasLoading = loading_;
  loading_ = true;
  const TFontSlot& record = s_.FontSlots[slot];
  (record.custom ? UseCustomFont : UseSystemFont)->setChecked(true);
  FontLabel->setText(FontDescription(record.font, logicalDpiY()));
  FontHelpLabel->setText(kFontHelp[slot]);
  FontSample->setFont(ToQFont(s_.FontOfSlot(slot)));
  loading_ = wasLoading;
  FontButton->setEnabled(record.custom);
}

void TOptionsForm::ChooseFont() {
  const int slot = FontSettingsCombo->currentIndex();
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, ToQFont(s_.FontSlots[slot].font), this);
  if (!ok) return;
  s_.FontSlots[slot].font = FromQFont(chosen);
  Changed();
  RefreshFontPage();
}

void TOptionsForm::MoveDescSource(bool up) {
  const int row = ImportDescList->currentRow();
  if (row < 0) return;
  QList<bool> selected(kDescSources, false);
  selected[row] = true;
  const QList<int> order = MoveSelectedOrder(selected, up);
  const QList<TDescSourceItem> moved =
      Reordered(QList<TDescSourceItem>(s_.ImportDescList.begin(), s_.ImportDescList.end()), order);
  // The order lists old indexes by new place, so indexOf(row) is where the source lands: row 2 in
  // the order 0, 2, 1 lands at 1. An unchanged place means nothing to store.
  if (order.indexOf(row) == row) return;  // at the end already
  std::copy(moved.begin(), moved.end(), s_.ImportDescList.begin());
  // Must come before LoadLists, which rebuilds the rows and selects the current row number again.
  ImportDescList->setCurrentRow(int(order.indexOf(row)));
  LoadLists();
  Changed();
}

void TOptionsForm::AddDescMask() {
  s_.AddDescMask(DescEdit->text());
  DescEdit->clear();
  LoadLists();
  Changed();
}

// Action 0 deletes the selected rows, a negative one moves them up and a positive one down. The
// list is edited in place, then the widget is refilled from it.
void TOptionsForm::EditStringList(QStringList& list, QListWidget* widget, int action) {
  QList<bool> selected = Selection(widget);
  if (action == 0) {
    // Runs from the end, so a removal does not shift the indexes still to be tested against the
    // flags.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
      if (selected.value(i)) list.removeAt(i);
    selected.clear();
  } else {
    const QList<int> order = MoveSelectedOrder(selected, action < 0);
    list = Reordered(list, order);
    // The flags take the same order as the entries, so the moved rows stay selected and can be
    // moved again.
    selected = Reordered(selected, order);
  }
  Fill(widget, list, selected);
  Changed();
}

void TOptionsForm::AddAutoloadCatalog() {
  ui::FileDialogOptions options;
  options.title = "Open Catalog";
  options.filter = "Catalog Files (*.ctf)|*.ctf";
  options.defaultExt = "ctf";
  options.initialDir = FolderExists(s_.CatalogPathEdit) ? s_.CatalogPathEdit : DefaultCatalogDir();
  options.mustExist = true;
  const QStringList files = ui::Ui().OpenFiles(options);
  // A cancelled dialog gives an empty list; that, or a catalog the settings do not take, leaves
  // everything as it was.
  if (files.isEmpty() || !s_.AddAutoloadCatalog(files.first())) return;
  LoadLists();
  Changed();
}

void TOptionsForm::BrowseFolder(QLineEdit* edit, const QString& title, const QString& fallback) {
  const QString start = FolderExists(edit->text()) ? edit->text() : fallback;
  const QString chosen = ui::Ui().ChooseFolder(title, start);
  // An empty answer keeps the old text.
  if (!chosen.isEmpty()) edit->setText(WithFinalSlash(chosen));
}

void TOptionsForm::BrowseProgram(QLineEdit* edit, const QString& title) {
  ui::FileDialogOptions options;
  options.title = title;
  options.filter = "Executable Files|*";
  options.initialDir = QFileInfo(edit->text()).absolutePath();
  options.mustExist = true;
  const QStringList files = ui::Ui().OpenFiles(options);
  if (!files.isEmpty()) edit->setText(files.first());
}

}  // namespace settings::forms
