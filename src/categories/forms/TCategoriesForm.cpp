/*
 * Shows the category and flag definitions of the open catalogs in a modal dialog and passes the
 * user's edits on. The state lives in setup_, a TCategorySetup that exists for the length of one
 * Execute. Most actions change setup_ first and then refill the widgets from it: LoadCatalog for a
 * whole catalog, FillList for the category list with its limit text and buttons. OK commits
 * through the setup, which can also refuse a Cancel.
 */
#include "categories/forms/TCategoriesForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "uiservices/UiServices.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace categories::forms {

namespace {
const QString kLimitText = QStringLiteral("(max. number of categories reached)");
}

// Only builds and connects the widgets. The slots use setup_, which is still empty here and is set
// by Execute before the dialog is shown.
TCategoriesForm::TCategoriesForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Categories Setup"));
  CatalogCombo = new QComboBox(this);
  auto* catalogLabel = new QLabel(QStringLiteral("Ca&talog:"), this);
  catalogLabel->setBuddy(CatalogCombo);

  auto* listBox = new QGroupBox(QStringLiteral(" &Categories List "), this);
  CategoryList = new QListWidget(listBox);
  CategoryEdit = new QLineEdit(listBox);
  AddBtn = new QPushButton(QStringLiteral("&Add"), listBox);
  RenameBtn = new QPushButton(QStringLiteral("&Rename"), listBox);
  DeleteBtn = new QPushButton(QStringLiteral("&Delete"), listBox);
  CopyBtn = new QPushButton(QStringLiteral("Cop&y from"), listBox);
  CopyMenu = new QMenu(CopyBtn);
  CopyBtn->setMenu(CopyMenu);
  auto* listButtons = new QVBoxLayout;
  for (QPushButton* b : {AddBtn, RenameBtn, DeleteBtn, CopyBtn}) listButtons->addWidget(b);
  listButtons->addStretch();
  auto* listLayout = new QGridLayout(listBox);
  listLayout->addWidget(CategoryEdit, 0, 0);
  listLayout->addWidget(CategoryList, 1, 0);
  listLayout->addLayout(listButtons, 0, 1, 2, 1);

  auto* flagsBox = new QGroupBox(QStringLiteral(" User Defined &Flags "), this);
  auto* flagsLayout = new QGridLayout(flagsBox);
  for (int i = 0; i < kFlagCount; ++i) {
    FlagEdit[i] = new QLineEdit(flagsBox);
    // Object names count from 1 as the labels do, indexes from 0: FlagEdit[0] is "FlagEdit1".
    FlagEdit[i]->setObjectName(QStringLiteral("FlagEdit%1").arg(i + 1));
    // Lets eventFilter see the edit lose the focus; editingFinished would come on Return as well.
    FlagEdit[i]->installEventFilter(this);
    RemoveFlags[i] = new QCheckBox(QStringLiteral("Remove All"), flagsBox);
    RemoveFlags[i]->setObjectName(QStringLiteral("RemoveFlags%1").arg(i + 1));
    auto* label = new QLabel(QStringLiteral("Flag &%1:").arg(i + 1), flagsBox);
    label->setBuddy(FlagEdit[i]);
    flagsLayout->addWidget(label, i, 0);
    flagsLayout->addWidget(FlagEdit[i], i, 1);
    flagsLayout->addWidget(RemoveFlags[i], i, 2);
    // textEdited is emitted for typing but not for setText, so filling the edit in LoadCatalog is
    // not taken for a change by the user.
    connect(FlagEdit[i], &QLineEdit::textEdited, this,
            [this, i](const QString& text) { setup_->SetFlagText(i, text.toUtf8()); });
    // The setup may refuse the new state, so the box is set to what it returns. That setChecked
    // emits no clicked signal and so does not ask again.
    connect(RemoveFlags[i], &QCheckBox::clicked, this, [this, i](bool on) {
      const bool state = setup_->SetRemoveAll(i, on);
      RemoveFlags[i]->setChecked(state);
    });
  }

  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  OKBtn->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* top = new QHBoxLayout;
  top->addWidget(catalogLabel);
  top->addWidget(CatalogCombo, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(listBox, 1);
  all->addWidget(flagsBox);
  all->addLayout(buttons);

  const std::pair<QObject*, const char*> kNames[] = {
      {CatalogCombo, "CatalogCombo"}, {CategoryList, "CategoryList"}, {CategoryEdit, "CategoryEdit"},
      {AddBtn, "AddBtn"},             {RenameBtn, "RenameBtn"},       {DeleteBtn, "DeleteBtn"},
      {CopyBtn, "CopyBtn"},           {OKBtn, "OKBtn"},               {CancelBtn, "CancelBtn"}};
  for (const auto& [w, name] : kNames) w->setObjectName(QString::fromLatin1(name));

  // activated comes only from a choice by the user, not from the filling in Execute. SelectCatalog
  // must come first: it stores the edits of the catalog being left, and LoadCatalog then reads the
  // new one.
  connect(CatalogCombo, &QComboBox::activated, this, [this](int index) {
    setup_->SelectCatalog(index);
    LoadCatalog();
  });
  // textChanged, unlike textEdited, also comes when the code clears or sets the text, so the Add
  // button follows that too.
  connect(CategoryEdit, &QLineEdit::textChanged, this, &TCategoriesForm::UpdateButtons);
  // AddClick empties the edit and thereby disables AddBtn, so the dialog's own handling of the
  // same Return does not add a second time.
  connect(CategoryEdit, &QLineEdit::returnPressed, this, [this] {
    if (AddBtn->isEnabled()) AddClick();
  });
  connect(CategoryList, &QListWidget::currentRowChanged, this, &TCategoriesForm::UpdateButtons);
  connect(CategoryList, &QListWidget::itemDoubleClicked, this, [this] { RenameClick(); });
  connect(AddBtn, &QPushButton::clicked, this, &TCategoriesForm::AddClick);
  connect(RenameBtn, &QPushButton::clicked, this, &TCategoriesForm::RenameClick);
  connect(DeleteBtn, &QPushButton::clicked, this, &TCategoriesForm::DeleteClick);
  // accept and reject are virtual, so these clicks run the overrides below; Escape and closing the
  // window also arrive at reject.
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Rebuilt at every opening, because the current catalog is left out and may have changed. The
  // combo box is filled in the order of Catalogs(), so its index i serves for CopyFrom as well.
  connect(CopyMenu, &QMenu::aboutToShow, this, [this] {
    CopyMenu->clear();
    for (int i = 0; i < CatalogCombo->count(); ++i) {
      if (i == setup_->Current()) continue;
      QAction* a = CopyMenu->addAction(CatalogCombo->itemText(i));
      connect(a, &QAction::triggered, this, [this, i] {
        setup_->CopyFrom(i);
        FillList(CategoryList->currentRow());
      });
    }
  });
  // While the category edit has the focus, Return adds; elsewhere it is OK.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The signal reports focus changes in the whole application, also while this dialog is hidden.
    if (!isVisible()) return;
    const bool adding = now == CategoryEdit;
    AddBtn->setDefault(adding);
    OKBtn->setDefault(!adding);
  });
}

TCategoriesForm::~TCategoriesForm() = default;

bool TCategoriesForm::Execute(DBTree& tree, DBNode* node) {
  setup_ = std::make_unique<TCategorySetup>(tree, node);
  CatalogCombo->clear();
  for (DBNode* c : setup_->Catalogs()) CatalogCombo->addItem(util::DisplayText(c->Text));
  CatalogCombo->setCurrentIndex(setup_->Current());
  CopyBtn->setEnabled(setup_->Catalogs().size() > 1);
  limitShown_ = false;
  // The limit text of an earlier run may still stand in the edit.
  CategoryEdit->clear();
  LoadCatalog();
  const bool ok = exec() == QDialog::Accepted;
  setup_.reset();
  return ok;
}

void TCategoriesForm::LoadCatalog() {
  // Row -1 selects nothing, as an empty list needs.
  FillList(setup_->Entries().isEmpty() ? -1 : 0);
  for (int i = 0; i < kFlagCount; ++i) {
    FlagEdit[i]->setText(util::DisplayText(setup_->FlagText(i)));
    RemoveFlags[i]->setEnabled(setup_->FlagExisted(i));
    RemoveFlags[i]->setChecked(setup_->RemoveAll(i));
  }
}

void TCategoriesForm::FillList(int selected) {
  CategoryList->clear();
  for (const TCategoryEntry& e : setup_->Entries()) CategoryList->addItem(util::DisplayText(e.name));
  // Deleting the last of five entries calls this with 4 while 4 remain, so row 3 is selected;
  // deleting a sole entry ends at -1.
  if (selected >= CategoryList->count()) selected = CategoryList->count() - 1;
  CategoryList->setCurrentRow(selected);
  // At the limit the edit says so and takes nothing; below it, it is free again.
  if (setup_->Full()) {
    CategoryEdit->setEnabled(false);
    CategoryEdit->setText(kLimitText);
    limitShown_ = true;
  } else {
    // Only the limit text is cleared; a name the user has begun to type survives a refill.
    if (limitShown_) CategoryEdit->clear();
    limitShown_ = false;
    CategoryEdit->setEnabled(true);
  }
  // Enabling or disabling the edit emits neither signal that UpdateButtons is connected to, so it
  // is called directly.
  UpdateButtons();
}

void TCategoriesForm::UpdateButtons() {
  // The limit text makes the edit non-empty, hence the test that it is enabled.
  AddBtn->setEnabled(CategoryEdit->isEnabled() && !CategoryEdit->text().isEmpty());
  const bool selected = CategoryList->currentRow() >= 0;
  RenameBtn->setEnabled(selected);
  DeleteBtn->setEnabled(selected);
}

void TCategoriesForm::AddClick() {
  // The index is the entry's place in the sorted list, so the new entry is selected wherever it
  // went.
  const int index = setup_->Add(CategoryEdit->text().toUtf8());
  if (index < 0) return;
  CategoryEdit->clear();
  FillList(index);
  // Adding the 31st category disables the edit, which then cannot take the focus.
  if (CategoryEdit->isEnabled()) CategoryEdit->setFocus();
}

void TCategoriesForm::RenameClick() {
  const int row = CategoryList->currentRow();
  if (row < 0) return;
  QString name = util::DisplayText(setup_->Entries()[row].name);
  if (!ui::Ui().Prompt(QStringLiteral("Rename Category"), QStringLiteral("New Category Name:"),
                       name))
    return;
  // A new name can move the entry in the sorted list; the selection follows the index Rename
  // returns.
  FillList(setup_->Rename(row, name.toUtf8()));
}

void TCategoriesForm::DeleteClick() {
  const int row = CategoryList->currentRow();
  // After a deletion the same row selects the entry that moved up; when the user says No the list
  // stays as it is.
  if (row >= 0 && setup_->Delete(row)) FillList(row);
}

// The text must reach the setup before its question is asked. Both widgets are read back
// afterwards, since the answer can restore the name or turn "Remove All" on.
void TCategoriesForm::FlagLeft(int flag) {
  setup_->SetFlagText(flag, FlagEdit[flag]->text().toUtf8());
  setup_->FlagEditLeft(flag);
  FlagEdit[flag]->setText(util::DisplayText(setup_->FlagText(flag)));
  RemoveFlags[flag]->setChecked(setup_->RemoveAll(flag));
}

bool TCategoriesForm::eventFilter(QObject* watched, QEvent* event) {
  // Focus events can also arrive outside Execute, when there is no setup_. The event is passed on,
  // so the edit still handles its own loss of focus.
  if (event->type() == QEvent::FocusOut && setup_)
    for (int i = 0; i < kFlagCount; ++i)
      if (watched == FlagEdit[i]) FlagLeft(i);
  return QDialog::eventFilter(watched, event);
}

// Return presses the default button without moving the focus, so no FocusOut has come yet and
// FlagLeft is called here.
void TCategoriesForm::accept() {
  // A flag edit left by pressing OK has its question first.
  for (int i = 0; i < kFlagCount; ++i)
    if (FlagEdit[i]->hasFocus()) FlagLeft(i);
  try {
    setup_->Accept();
  } catch (const EStreamError& e) {
    ui::Ui().MessageBox(QStringLiteral("Error"), e.message(), ui::mbOK, ui::MsgIcon::Error);
  }
  QDialog::accept();
}

void TCategoriesForm::reject() {
  // False from Cancel means the user wants to go on editing, so the dialog stays open.
  if (setup_ && !setup_->Cancel()) return;
  QDialog::reject();
}

}  // namespace categories::forms
