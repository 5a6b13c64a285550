/*
 * Collects the disks to search, the folder to check and the criteria for sameness, but runs no
 * check itself. The tree shows catalogs with their disks below, and each item carries its DBNode
 * pointer, which is how ChosenDisks turns check marks back into nodes. Search validates the folder
 * and accepts the dialog; ChosenDisks, Options and Folder read the widgets directly, so the dialog
 * must still exist when they are called. The nodes are borrowed from the tree passed in, which has
 * to outlive their use.
 */
#include "compare/forms/TCheckFilesForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/Model.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace compare::forms {

namespace {

constexpr int kNodeRole = Qt::UserRole;

// The pointer was stored as void*, so it must be read back as void* and then cast; an item without
// this data gives null.
DBNode* NodeOf(const QTreeWidgetItem* item) {
  return static_cast<DBNode*>(item->data(0, kNodeRole).value<void*>());
}

}  // namespace

TCheckFilesForm::TCheckFilesForm(const DBTree& tree, DBNode* selected, const QString& lastFolder,
                                 QWidget* parent)
    : QDialog(parent) {
  setObjectName("CheckFilesForm");
  setWindowTitle("Compare Files to Catalog");
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      "Using this dialog, you can locate which files in selected folder (and its subfolders) "
      "are already in the selected catalog, stored on one of the catalogued media. You can use "
      "this option to find files already stored somewhere else, and avoid duplicating them.");
  intro->setWordWrap(true);
  layout->addWidget(intro);

  layout->addWidget(new QLabel("Search for files in the following disks or catalogs:"));
  catalogTree_ = new QTreeWidget;
  catalogTree_->setObjectName("CatalogTree");
  catalogTree_->setHeaderHidden(true);
  layout->addWidget(catalogTree_, 1);
  auto* scopeButtons = new QHBoxLayout;
  auto* includeAll = new QPushButton("&Include All");
  auto* excludeAll = new QPushButton("E&xclude All");
  scopeButtons->addWidget(includeAll);
  scopeButtons->addWidget(excludeAll);
  scopeButtons->addStretch();
  layout->addLayout(scopeButtons);

  layout->addWidget(new QLabel("Source folders for files to check:"));
  auto* folderRow = new QHBoxLayout;
  // An empty or no longer existing last folder fails isDir(), and the home folder takes its place.
  sourceDir_ = new QLineEdit(
      QDir::toNativeSeparators(QFileInfo(lastFolder).isDir() ? lastFolder : QDir::homePath()));
  sourceDir_->setObjectName("SourceDir");
  browseBtn_ = new QPushButton("Browse");
  folderRow->addWidget(sourceDir_, 1);
  folderRow->addWidget(browseBtn_);
  layout->addLayout(folderRow);

  auto* options = new QGroupBox("Options");
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(new QLabel("Files are considered the same when they have the same:"));
  // Matching by name cannot be switched off: the box is checked, disabled and not kept in a
  // member, and Options() sets no flag for it.
  auto* name = new QCheckBox("Name");
  name->setChecked(true);
  name->setEnabled(false);
  sameSize_ = new QCheckBox("Size");
  sameSize_->setObjectName("SameSizeCheck");
  sameSize_->setChecked(true);
  sameDate_ = new QCheckBox("Date and Time");
  sameDate_->setObjectName("SameDateCheck");
  sameDate_->setChecked(true);
  sameAttr_ = new QCheckBox("Attributes");
  sameAttr_->setObjectName("SameAttrCheck");
  for (QCheckBox* c : {name, sameSize_, sameDate_, sameAttr_}) optionsLayout->addWidget(c);
  layout->addWidget(options);
  subfolders_ = new QCheckBox("Check all files in subfolders, too");
  subfolders_->setObjectName("SubfoldersCheck");
  subfolders_->setChecked(true);
  layout->addWidget(subfolders_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  searchBtn_ = new QPushButton("Search");
  searchBtn_->setObjectName("SearchBtn");
  searchBtn_->setDefault(true);
  auto* cancel = new QPushButton("Cancel");
  buttons->addWidget(searchBtn_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  // The tree is filled before itemChanged is connected, so the initial check marks do not run the
  // handler; the button's first state is therefore set by hand.
  BuildTree(tree, selected);
  searchBtn_->setEnabled(AnyIncluded());
  connect(includeAll, &QPushButton::clicked, this, [this] { IncludeAll(true); });
  connect(excludeAll, &QPushButton::clicked, this, [this] { IncludeAll(false); });
  connect(catalogTree_, &QTreeWidget::itemChanged, this,
          [this] { searchBtn_->setEnabled(AnyIncluded()); });
  connect(sourceDir_, &QLineEdit::textChanged, this,
          [this](const QString& text) { searchBtn_->setEnabled(!text.isEmpty()); });
  connect(browseBtn_, &QPushButton::clicked, this, &TCheckFilesForm::Browse);
  connect(searchBtn_, &QPushButton::clicked, this, &TCheckFilesForm::Search);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(460, 520);
}

// A catalog without disks gets no item. With no selection, selectedCatalog stays null and all
// disks start unchecked; with a selection inside catalog A, the disks of A start checked and those
// of B unchecked.
void TCheckFilesForm::BuildTree(const DBTree& tree, DBNode* selected) {
  DBNode* selectedCatalog = selected ? selected->rootNode() : nullptr;
  for (DBNode* cat : tree.roots()) {
    std::vector<DBNode*> disks;
    for (DBNode* d : cat->children())
      if (AsDisk(d->Data)) disks.push_back(d);
    if (disks.empty()) continue;
    auto* catItem = new QTreeWidgetItem(catalogTree_, {util::DisplayText(cat->Text)});
    // With ItemIsAutoTristate the catalog's box follows its disks (checked, unchecked or partly
    // checked), so no state is set on it here.
    catItem->setFlags(catItem->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    catItem->setData(0, kNodeRole, QVariant::fromValue<void*>(cat));
    for (DBNode* d : disks) {
      auto* item = new QTreeWidgetItem(catItem, {util::DisplayText(d->Text)});
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setData(0, kNodeRole, QVariant::fromValue<void*>(d));
      item->setCheckState(0, cat == selectedCatalog ? Qt::Checked : Qt::Unchecked);
    }
    catItem->setExpanded(true);
  }
}

// Setting the catalog items is enough: auto-tristate passes the state down to their disks.
void TCheckFilesForm::IncludeAll(bool on) {
  for (int i = 0; i < catalogTree_->topLevelItemCount(); ++i)
    catalogTree_->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// A partly checked catalog counts too, so one checked disk among three is enough.
bool TCheckFilesForm::AnyIncluded() const {
  for (int i = 0; i < catalogTree_->topLevelItemCount(); ++i)
    if (catalogTree_->topLevelItem(i)->checkState(0) != Qt::Unchecked) return true;
  return false;
}

// Reads the disk items, since a partly checked catalog does not tell which disks are meant. The
// result is empty when no disk is checked.
std::vector<DBNode*> TCheckFilesForm::ChosenDisks() const {
  std::vector<DBNode*> disks;
  for (int i = 0; i < catalogTree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* cat = catalogTree_->topLevelItem(i);
    for (int j = 0; j < cat->childCount(); ++j)
      if (cat->child(j)->checkState(0) == Qt::Checked) disks.push_back(NodeOf(cat->child(j)));
  }
  return disks;
}

TCheckOptions TCheckFilesForm::Options() const {
  TCheckOptions o;
  o.sameSize = sameSize_->isChecked();
  o.sameDate = sameDate_->isChecked();
  o.sameAttr = sameAttr_->isChecked();
  o.subfolders = subfolders_->isChecked();
  return o;
}

QString TCheckFilesForm::Folder() const { return CheckFolderText(sourceDir_->text()); }

void TCheckFilesForm::Search() {
  // The normalized path goes back into the field and Folder() then normalizes it again, so
  // CheckFolderText must leave its own result unchanged.
  sourceDir_->setText(Folder());
  if (!QFileInfo(Folder()).isDir()) {
    ui::Ui().MessageBox("Invalid folder", "Folder \"" + Folder() + "\" does not exist!", ui::mbOK,
                        ui::MsgIcon::Warning);
    return;
  }
  accept();
}

// The chooser starts from the field's text, so a folder that does not exist is first replaced by
// the home folder, which stays there even if nothing is chosen. An empty result leaves the field
// alone.
void TCheckFilesForm::Browse() {
  if (!QFileInfo(Folder()).isDir()) sourceDir_->setText(QDir::toNativeSeparators(QDir::homePath()));
  const QString chosen =
      ui::Ui().ChooseFolder("Select location of files to check:", sourceDir_->text());
  if (!chosen.isEmpty()) sourceDir_->setText(QDir::toNativeSeparators(chosen));
}

}  // namespace compare::forms
