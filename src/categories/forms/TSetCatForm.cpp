/*
 * Shows the categories and flags the chosen items can get and applies the user's choice. Execute
 * builds a TCategoryAssign for the items, Fill turns its entries into checkable rows, and
 * ApplyChoices reads the rows back by index, so their order must stay that of the entries. OkBtn
 * doubles as the record of changes: Fill disables it, a change by the user enables it, and
 * SetupClick asks about saving only when it is enabled.
 */
#include "categories/forms/TSetCatForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "uiservices/UiServices.h"

namespace categories::forms {

namespace {

// Mixed becomes Qt's partial check; FromState is the exact reverse, so an untouched row gives back
// the state it was filled with.
Qt::CheckState ToState(TCheck c) {
  return c == TCheck::On ? Qt::Checked : c == TCheck::Mixed ? Qt::PartiallyChecked : Qt::Unchecked;
}

TCheck FromState(Qt::CheckState s) {
  return s == Qt::Checked ? TCheck::On : s == Qt::PartiallyChecked ? TCheck::Mixed : TCheck::Off;
}

}  // namespace

TSetCatForm::TSetCatForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Set Categories and Flags"));
  HeadLabel = new QLabel(this);
  CategoryLabel = new QLabel(QStringLiteral("Categories:"), this);
  CategoryList = new QListWidget(this);
  FlagsLabel = new QLabel(QStringLiteral("Flags:"), this);
  FlagsList = new QListWidget(this);
  WarningLabel = new QLabel(QStringLiteral("* Category or flag is not\n   available for all items"), this);
  OkBtn = new QPushButton(QStringLiteral("&OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("C&ancel"), this);
  SetupCatBtn = new QPushButton(QStringLiteral("Setup Categories"), this);
  OkBtn->setDefault(true);

  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(CategoryLabel);
  left->addWidget(CategoryList, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(FlagsLabel);
  right->addWidget(FlagsList, 1);
  lists->addLayout(left, 3);
  lists->addLayout(right, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(WarningLabel);
  buttons->addStretch();
  for (QPushButton* b : {OkBtn, CancelBtn, SetupCatBtn}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addWidget(HeadLabel);
  all->addLayout(lists, 1);
  all->addLayout(buttons);

  const std::pair<QObject*, const char*> kNames[] = {
      {HeadLabel, "HeadLabel"},       {CategoryLabel, "CategoryLabel"}, {CategoryList, "CategoryList"},
      {FlagsLabel, "FlagsLabel"},     {FlagsList, "FlagsList"},         {WarningLabel, "WarningLabel"},
      {OkBtn, "OkBtn"},               {CancelBtn, "CancelBtn"},         {SetupCatBtn, "SetupCatBtn"}};
  for (const auto& [w, name] : kNames) w->setObjectName(QString::fromLatin1(name));

  connect(CategoryList, &QListWidget::itemChanged, this, &TSetCatForm::CategoryChanged);
  connect(FlagsList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (filling_) return;
    // One item has no mixed state to go back to: a click on it checks it.
    if (assign_->ItemCount() == 1 && item->checkState() == Qt::PartiallyChecked)
      item->setCheckState(Qt::Checked);
    // When the handler sets the check itself, it is called once more with the item now checked,
    // and that call ends here.
    OkBtn->setEnabled(true);
  });
  connect(OkBtn, &QPushButton::clicked, this, &TSetCatForm::OkClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(SetupCatBtn, &QPushButton::clicked, this, &TSetCatForm::SetupClick);
}

TSetCatForm::~TSetCatForm() = default;

TSetCatResult TSetCatForm::Execute(std::vector<TItemHeader*> items) {
  assign_ = std::make_unique<TCategoryAssign>(std::move(items));
  if (assign_->NothingDefined()) {
    const ui::MsgButton answer = ui::Ui().MessageBox(
        QStringLiteral("No Data Defined"),
        QStringLiteral("There are no categories or flags defined in any\rcatalog where selected "
                       "items are from.\r\rWould you like to define categories and flags now?"),
        ui::mbYes | ui::mbNo, ui::MsgIcon::Question);
    assign_.reset();
    return answer == ui::mbYes ? TSetCatResult::SetupRequested : TSetCatResult::Cancelled;
  }
  Fill();
  // Set before exec so that Cancel, Escape and the close button, which leave it alone, count as
  // cancelled.
  result_ = TSetCatResult::Cancelled;
  exec();
  assign_.reset();
  return result_;
}

void TSetCatForm::Fill() {
  // itemChanged comes for changes by code too, so the handlers must ignore the rows while they are
  // being filled.
  filling_ = true;
  HeadLabel->setText(assign_->HeadText());
  CategoryList->clear();
  if (assign_->HasCategories()) {
    for (const TChoiceEntry& e : assign_->Categories()) {
      auto* item = new QListWidgetItem(e.Caption(), CategoryList);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
      item->setCheckState(ToState(e.check));
    }
  } else {
    // This row has no check box and stands for no entry; the list is disabled, and ApplyChoices
    // skips it.
    CategoryList->addItem(QStringLiteral("(No categories are defined)"));
  }
  CategoryList->setEnabled(assign_->HasCategories());
  FlagsList->clear();
  if (assign_->HasFlags()) {
    for (const TChoiceEntry& e : assign_->Flags()) {
      auto* item = new QListWidgetItem(e.Caption(), FlagsList);
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
      // Only a flag that starts mixed can be put back to mixed, which leaves it as it is on each
      // item. The others switch between on and off.
      if (e.check == TCheck::Mixed) flags |= Qt::ItemIsUserTristate;
      item->setFlags(flags);
      item->setCheckState(ToState(e.check));
    }
  } else {
    FlagsList->addItem(QStringLiteral("(No flags are defined)"));
  }
  FlagsList->setEnabled(assign_->HasFlags());
  WarningLabel->setVisible(assign_->AnyPartial());
  OkBtn->setEnabled(false);
  filling_ = false;
}

void TSetCatForm::CategoryChanged(QListWidgetItem* changed) {
  if (filling_) return;
  // Unchecking another row calls this method again; the mark makes that call return at once.
  filling_ = true;
  // A radio list: checking one entry unchecks the others.
  if (changed->checkState() == Qt::Checked)
    for (int i = 0; i < CategoryList->count(); ++i)
      if (CategoryList->item(i) != changed) CategoryList->item(i)->setCheckState(Qt::Unchecked);
  filling_ = false;
  OkBtn->setEnabled(true);
}

void TSetCatForm::ApplyChoices() {
  // Unchecking the checked row leaves none checked, and then -1 goes to Apply.
  int checked = -1;
  if (assign_->HasCategories())
    for (int i = CategoryList->count() - 1; i >= 0 && checked < 0; --i)
      if (CategoryList->item(i)->checkState() == Qt::Checked) checked = i;
  // One check for each entry of Flags(), in its order. On, Mixed, Off sets the first flag, leaves
  // the second as each item has it and clears the third.
  QList<TCheck> flags;
  if (assign_->HasFlags())
    for (int i = 0; i < FlagsList->count(); ++i) flags << FromState(FlagsList->item(i)->checkState());
  assign_->Apply(checked, flags);
}

void TSetCatForm::OkClick() {
  // A single item is changed without a question. Answering No keeps the dialog open with the
  // choices as they are.
  if (assign_->ItemCount() >= 2 &&
      ui::Ui().MessageBox(QStringLiteral("Apply Changes"),
                          QStringLiteral("Are you sure you want to change settings about\rcategory "
                                         "and flags for all selected items?"),
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) != ui::mbYes)
    return;
  // Has to happen while the dialog runs, since Execute drops assign_ when exec returns.
  ApplyChoices();
  result_ = TSetCatResult::Applied;
  accept();
}

void TSetCatForm::SetupClick() {
  if (OkBtn->isEnabled()) {
    const ui::MsgButton answer = ui::Ui().MessageBox(
        QStringLiteral("Save changes"),
        QStringLiteral("Would you like to save changes made here before opening Categories "
                       "Setup dialog?"),
        ui::mbYes | ui::mbNo | ui::mbCancel, ui::MsgIcon::Question);
    if (answer == ui::mbCancel) return;
    // Yes applies at once, without the question OkClick asks for several items. No goes on without
    // applying, so the choices are dropped.
    if (answer == ui::mbYes) ApplyChoices();
  }
  // reject only closes the window; because result_ is set first, Execute reports the setup request
  // and not a cancel.
  result_ = TSetCatResult::SetupRequested;
  reject();
}

}  // namespace categories::forms
