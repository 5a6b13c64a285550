/*
 * Asks whether the serial number may be changed and returns the reply as two separate values, the
 * decision and the wish not to be asked again. It changes nothing itself; acting on the reply is
 * left to the caller.
 */
#include "adddisk/forms/TSerialAskForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace adddisk::forms {

TSerialAskForm::TSerialAskForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Change Serial Number?"));
  IconLabel = new QLabel(this);
  // The size comes from the style, so the icon matches those of the system's message boxes.
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  IconLabel->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
  IconLabel->setAlignment(Qt::AlignTop);
  TextLabel = new QLabel(
      QStringLiteral("Program has found another disk already in the catalog with the same serial "
                     "number as the current disk. If this disk is not the same, program can "
                     "change serial number and current disk will be recognized in the future.\n"
                     "\nMay program try to change disk serial number?"),
      this);
  TextLabel->setWordWrap(true);
  // A wrapping label could otherwise shrink to a narrow, tall column.
  TextLabel->setMinimumWidth(380);
  YesBtn = new QPushButton(QStringLiteral("Yes, change it"), this);
  NoBtn = new QPushButton(QStringLiteral("No, leave it as is"), this);
  YesBtn->setDefault(true);
  DontAskCheck = new QCheckBox(
      QStringLiteral("Don't ask this question again, always change serial number"), this);
  connect(YesBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(NoBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(IconLabel);
  top->addWidget(TextLabel, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(YesBtn);
  buttons->addWidget(NoBtn);
  buttons->addStretch();
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);
  all->addWidget(DontAskCheck);
}

TSerialAnswer TSerialAskForm::Ask() {
  // The form can be asked more than once, so the tick and the focus left by the last run are
  // reset; Return then answers Yes again.
  DontAskCheck->setChecked(false);
  YesBtn->setFocus();
  TSerialAnswer answer;
  answer.change = exec() == QDialog::Accepted;
  // Read whatever the decision was: ticking the box and choosing No returns change false with
  // dontAskAgain true, and the caller has to expect that pair.
  answer.dontAskAgain = DontAskCheck->isChecked();
  return answer;
}

}  // namespace adddisk::forms
