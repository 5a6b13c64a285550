/*
 * Shows a modal wait window for work that runs in the caller's own code. Start resets the state
 * and shows the window, SetTotal and Advance drive the bar, and Finish hides it. A cancel only
 * sets a flag and runs the caller's callback, so the work has to notice it and stop by itself; the
 * window stays up meanwhile.
 */
#include "uiservices/forms/TWaitForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "uiservices/forms/WindowActivation.h"

namespace ui::forms {

TWaitForm::TWaitForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("WaitForm");
  setWindowTitle(QApplication::applicationDisplayName());
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->setSpacing(10);
  TextLabel = new QLabel(this);
  TextLabel->setObjectName("TextLabel");
  TextLabel->setMinimumWidth(320);
  TextLabel->setAlignment(Qt::AlignCenter);
  TextLabel->setWordWrap(true);
  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  Progress->setRange(0, 100);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  CancelBtn->setObjectName("CancelBtn");
  layout->addWidget(TextLabel);
  layout->addWidget(Progress);
  layout->addWidget(CancelBtn, 0, Qt::AlignHCenter);
  connect(CancelBtn, &QPushButton::clicked, this, &TWaitForm::CancelClicked);
}

void TWaitForm::Start(const QString& text, bool withProgress, bool withCancel,
                      std::function<void()> onCancel) {
  cancelled_ = false;
  total_ = done_ = 0;
  onCancel_ = std::move(onCancel);
  TextLabel->setText(text);
  Progress->setVisible(withProgress);
  Progress->setValue(0);
  CancelBtn->setVisible(withCancel);
  CancelBtn->setEnabled(true);
  adjustSize();
  if (QWidget* owner = parentWidget(); owner && owner->isVisible())
    move(owner->geometry().center() - rect().center());
  show();
  raise();
  // The window paints, and the window manager has activated it, before the work starts.
  LetActivationSettle(this);
}

void TWaitForm::SetText(const QString& text) {
  if (cancelled_) return;  // "Canceled..." stays until the work ends
  TextLabel->setText(text);
  // Painted at once, since the working code may not return to the event loop for a while.
  TextLabel->repaint();
}

void TWaitForm::SetTotal(double total) {
  total_ = total;
  done_ = 0;
  ShowProgress();
}

void TWaitForm::Advance(double amount) {
  done_ += amount;
  ShowProgress();
}

void TWaitForm::ShowProgress() {
  // With a total of 200 and 50 done this is 25. A total of 0 or less gives 0 and avoids the
  // division, and the cast rounds down, so 99.9 shows as 99.
  const int percent =
      total_ > 0 ? static_cast<int>(std::clamp(done_ / total_ * 100.0, 0.0, 100.0)) : 0;
  if (percent == Progress->value()) return;
  Progress->setValue(percent);
  Progress->repaint();
}

void TWaitForm::CancelClicked() {
  // Set before the callback runs, so code called from it already sees Cancelled() as true.
  cancelled_ = true;
  CancelBtn->setEnabled(false);
  TextLabel->setText(tr("Canceled..."));
  if (onCancel_) onCancel_();
}

void TWaitForm::reject() {
  // Escape acts as a click on Cancel while that button can still be used. QDialog::reject is not
  // called, so the dialog stays open.
  if (CancelBtn->isVisible() && CancelBtn->isEnabled()) CancelClicked();
}

void TWaitForm::Finish() {
  onCancel_ = nullptr;
  hide();
}

}  // namespace ui::forms
