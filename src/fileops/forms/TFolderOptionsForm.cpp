/*
 * Lets the user type or browse for a folder and tick options under it. The edit field is the
 * single source of the folder: Browse writes into it, and both the check on OK and the caller read
 * it through Folder. The dialog only judges the folder and creates nothing.
 */
#include "fileops/forms/TFolderOptionsForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace fileops::forms {

TFolderOptionsForm::TFolderOptionsForm(const QString& caption, const QString& startFolder,
                                       const QStringList& options,
                                       const std::vector<bool>& checked, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Browse for Folder"));
  auto* layout = new QVBoxLayout(this);
  CaptionLabel = new QLabel(caption);
  layout->addWidget(CaptionLabel);
  auto* row = new QHBoxLayout;
  FolderEdit = new QLineEdit(QDir::toNativeSeparators(startFolder));
  FolderEdit->setObjectName("FolderEdit");
  BrowseBtn = new QPushButton(QStringLiteral("&Browse..."));
  row->addWidget(FolderEdit, 1);
  row->addWidget(BrowseBtn);
  layout->addLayout(row);
  for (int i = 0; i < options.size(); ++i) {
    auto* box = new QCheckBox(options[i]);
    // The list of ticks may be shorter than the options: three options with one true value give
    // one ticked box and two clear ones.
    box->setChecked(i < int(checked.size()) && checked[size_t(i)]);
    OptionBoxes.push_back(box);
    layout->addWidget(box);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  // accept is virtual, so OK runs the check below before the dialog can close.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(BrowseBtn, &QPushButton::clicked, this, &TFolderOptionsForm::Browse);
  resize(480, sizeHint().height());
}

QString TFolderOptionsForm::Folder() const {
  // " /home/a//b/../c/ " becomes "/home/a/c"; empty text stays empty.
  return QDir::cleanPath(QDir::fromNativeSeparators(FolderEdit->text().trimmed()));
}

bool TFolderOptionsForm::Checked(int option) const {
  // An index past the last option reads as not ticked; a negative one must not be passed.
  return option < int(OptionBoxes.size()) && OptionBoxes[size_t(option)]->isChecked();
}

void TFolderOptionsForm::Browse() {
  const QString folder = QFileDialog::getExistingDirectory(this, CaptionLabel->text(), Folder());
  // Cancelling the chooser returns an empty string, and the typed folder is then kept.
  if (!folder.isEmpty()) FolderEdit->setText(QDir::toNativeSeparators(folder));
}

void TFolderOptionsForm::accept() {
  // A folder that does not exist yet is made once there is something to put in it (the
  // medium found), so a cancelled command leaves no empty folder behind.
  const QFileInfo chosen(Folder());
  if (FolderEdit->text().trimmed().isEmpty() || (chosen.exists() && !chosen.isDir())) {
    QMessageBox::information(this, QStringLiteral("Invalid folder"),
                             QStringLiteral("Please choose a folder that can be written to."));
    // Returning without the base call keeps the dialog open with its entries, so the user can
    // correct the folder.
    return;
  }
  QDialog::accept();
}

}  // namespace fileops::forms
