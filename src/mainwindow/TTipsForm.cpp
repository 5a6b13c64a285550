/*
 * Shows one entry of a fixed list of tips, starting at a random one and stepping through the rest
 * in order. The constructor builds the widgets, ties the check box to the settings object and
 * picks the first tip; from then on the button for the next tip drives ShowTip, which keeps the
 * position in index_. The settings are held by reference and must outlive the dialog.
 */
#include "mainwindow/TTipsForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "settings/TSettings.h"

namespace browse {

const QStringList& TTipsForm::Tips() {
  static const QStringList kTips = {
      "Expanding a folder in the tree reads only its next level from the catalog file, so even "
      "huge catalogs open at once.",
      "Holding an arrow key in the tree does not refill the list for every folder passed: the "
      "list follows half a second after you let go.",
      "Click a column header to sort the list by that column; click it again to reverse the "
      "order.",
      "Start typing a name in the file list to jump to the first item that begins with it.",
      "Drag a disk from one catalog onto another catalog in the tree to move it there.",
      "Drop catalog files (.ctf) from your file manager onto the window to open them.",
      "Press F2 on a catalog or a disk to rename it. Disk names stay unique within a catalog.",
      "Rest the mouse over an item with a description to read it as a tooltip.",
      "Backspace or Esc takes the list one level up.",
  };
  return kTips;
}

TTipsForm::TTipsForm(settings::TSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName("TipsForm");
  setWindowTitle("Tip of the Day");
  auto* title = new QLabel("<b>Did you know...</b>");
  TipLabel = new QLabel;
  TipLabel->setObjectName("TipLabel");
  TipLabel->setWordWrap(true);
  TipLabel->setMinimumSize(360, 80);
  TipLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  ShowCheck = new QCheckBox("&Show tips at startup");
  ShowCheck->setObjectName("TipsCheck");
  // The stored value is set before the signal is connected, so filling in the box does not run the
  // handler.
  ShowCheck->setChecked(settings_.TipsCheck);
  connect(ShowCheck, &QCheckBox::toggled, this, [this](bool on) {
    // Only a real change marks the settings as modified.
    if (settings_.TipsCheck == on) return;
    settings_.TipsCheck = on;
    settings_.SettingsModified = true;
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QPushButton* next = buttons->addButton("&Next Tip", QDialogButtonBox::ActionRole);
  connect(next, &QPushButton::clicked, this, [this] { ShowTip(index_ + 1); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(TipLabel, 1);
  layout->addWidget(ShowCheck);
  layout->addWidget(buttons);
  // The bound is exclusive: nine tips give a starting index from 0 to 8.
  ShowTip(QRandomGenerator::global()->bounded(static_cast<int>(Tips().size())));
}

void TTipsForm::ShowTip(int index) {
  // The remainder wraps past the end: after index 8 of nine tips, 9 % 9 gives 0. A negative index
  // would stay negative, so callers pass zero or more, and the list must not be empty.
  index_ = index % static_cast<int>(Tips().size());
  TipLabel->setText(Tips()[index_]);
}

}  // namespace browse
