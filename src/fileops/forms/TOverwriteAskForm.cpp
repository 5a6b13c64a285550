/*
 * Puts two questions about a copy to the user and turns each dialog into a plain value for the
 * caller. Ask opens the form the constructor built, the button handlers record the choice in
 * answer_, and Ask joins it with the check box. ConfirmMissingItems needs no class: it builds its
 * dialog on the stack and reduces the outcome to a bool. In both, closing the window without a
 * choice counts as declining.
 */
#include "fileops/forms/TOverwriteAskForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace fileops::forms {

namespace {

// Paths are shown as plain text because a QLabel on its default format would read a name such as
// "<b>x</b>" as markup.
QLabel* PlainLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

TOverwriteAskForm::TOverwriteAskForm(const QString& existing, const QString& incoming,
                                     const QString& incomingDetails, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Replace Item?"));
  auto* layout = new QVBoxLayout(this);
  auto* icon = new QLabel;
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  layout->addWidget(icon);
  layout->addWidget(PlainLabel(QStringLiteral("Item with the same name already exists at destination.")));
  layout->addWidget(PlainLabel(QStringLiteral("May program replace item:")));
  layout->addWidget(PlainLabel(QDir::toNativeSeparators(existing) + '\n' + ItemDetails(existing)));
  layout->addWidget(PlainLabel(QStringLiteral("with new item:")));
  layout->addWidget(PlainLabel(QDir::toNativeSeparators(incoming) + '\n' + incomingDetails));
  SameAnswerCheck =
      new QCheckBox(QStringLiteral("&Do not ask this again, assume the same answer next time"));
  layout->addWidget(SameAnswerCheck);
  auto* buttons = new QDialogButtonBox;
  YesBtn = buttons->addButton(QStringLiteral("&Yes"), QDialogButtonBox::YesRole);
  NoBtn = buttons->addButton(QStringLiteral("&No"), QDialogButtonBox::NoRole);
  CancelBtn = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  YesBtn->setDefault(true);
  layout->addWidget(buttons);
  // Yes and No both end in accept(), so the dialog result cannot tell them apart; answer_ does.
  connect(YesBtn, &QPushButton::clicked, this, [this] {
    answer_ = TOverwriteAnswer::Yes;
    accept();
  });
  connect(NoBtn, &QPushButton::clicked, this, [this] {
    answer_ = TOverwriteAnswer::No;
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOverwriteAskForm::keyPressEvent(QKeyEvent* event) {
  // With Ctrl or Meta held the key goes on to QDialog. Otherwise mnemonic("&Yes") gives Alt+Y, and
  // comparing just its key part lets a bare Y match. D toggles the check box and leaves the dialog
  // open.
  if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{YesBtn, NoBtn, CancelBtn, SameAnswerCheck})
      if (const QKeySequence key = QKeySequence::mnemonic(b->text());
          !key.isEmpty() && key[0].key() == Qt::Key(event->key())) {
        b->click();
        return;
      }
  QDialog::keyPressEvent(event);
}

TOverwriteReply TOverwriteAskForm::Ask() {
  // Reset before each showing: Esc and the title bar set no answer, so they read as Cancel even
  // when the same form is asked again.
  answer_ = TOverwriteAnswer::Cancel;
  exec();
  // A ticked box counts with Yes or No; a Cancel is not kept for later items.
  return {answer_, answer_ != TOverwriteAnswer::Cancel && SameAnswerCheck->isChecked()};
}

bool ConfirmMissingItems(const QStringList& missing, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Missing Files or Folders"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* intro = PlainLabel(
      QStringLiteral("Some of selected files or folders were not found on the current media, as "
                     "stated in the catalog. You should update catalog data for this media."));
  intro->setWordWrap(true);
  layout->addWidget(intro);
  layout->addWidget(PlainLabel(QStringLiteral("If you proceed with copying, these items will be skipped.")));
  layout->addWidget(PlainLabel(QStringLiteral("Selected items missing on real media are:")));
  auto* list = new QListWidget;
  list->setObjectName("MissingList");
  for (const QString& m : missing) list->addItem(QDir::toNativeSeparators(m));
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox;
  QPushButton* go = buttons->addButton(QStringLiteral("Continue"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Abort"), QDialogButtonBox::RejectRole);
  go->setDefault(true);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Abort, Esc and the title bar all give Rejected, so only Continue returns true.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace fileops::forms
