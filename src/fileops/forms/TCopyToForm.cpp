/*
 * Shows a running copy and turns into its result page when the copy ends. The first show event
 * schedules Start, the job reports through the Show methods, and its end is queued to CopyEnded.
 * The started and finished flags steer this: one keeps the job from starting twice, the other
 * decides whether the button and closing mean abort or leave.
 */
#include "fileops/forms/TCopyToForm.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "fileops/forms/TOverwriteAskForm.h"
#include "uiservices/UiServices.h"

namespace fileops::forms {

namespace {

// The caption and value share one widget so that a row can be hidden as a whole; the layout it is
// added to becomes responsible for its parent.
QWidget* Row(const QString& caption, QLabel* value) {
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(new QLabel(caption));
  l->addWidget(value, 1);
  return w;
}

}  // namespace

// Members are initialized in the order the class declares them, several_ before job_, so the list
// is counted before it is moved into the job. Swapping the declarations would count a moved-from
// list.
TCopyToForm::TCopyToForm(const QString& destination, TCopyOptions options,
                         std::vector<TItemHeader*> list, QWidget* parent)
    : QDialog(parent), several_(list.size() != 1), job_(destination, options, std::move(list), *this) {
  setWindowTitle(QStringLiteral("Copy To..."));
  auto* layout = new QVBoxLayout(this);
  MediaLabel = new QLabel;
  MediaLabel->setObjectName("MediaLabel");
  DestLabel = new QLabel(QDir::toNativeSeparators(destination));
  mediaRow_ = Row(QStringLiteral("Current Media:"), MediaLabel);
  destRow_ = Row(QStringLiteral("Destination:"), DestLabel);
  layout->addWidget(mediaRow_);
  layout->addWidget(destRow_);
  // The animation stands for the copy at work: one file, or several.
  AnimationLabel = new QLabel(several_ ? QStringLiteral("Copying files...")
                                       : QStringLiteral("Copying file..."));
  AnimationLabel->setVisible(false);
  layout->addWidget(AnimationLabel);
  ProgressBar = new QProgressBar;
  layout->addWidget(ProgressBar);
  StatusLabel = new QLabel;
  StatusLabel->setObjectName("StatusLabel");
  // Plain text keeps a file name containing something like "<b>" from being rendered as markup.
  StatusLabel->setTextFormat(Qt::PlainText);
  StatusLabel->setMinimumWidth(420);
  layout->addWidget(StatusLabel);
  TotalsLabel = new QLabel(job_.Run().TotalsText());
  layout->addWidget(Row(QStringLiteral("Total copied:"), TotalsLabel));
  MessageLabel = new QLabel;
  MessageLabel->setObjectName("MessageLabel");
  MessageLabel->setVisible(false);
  layout->addWidget(MessageLabel);
  Button = new QPushButton(QStringLiteral("Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button);
  layout->addLayout(buttons);
  connect(Button, &QPushButton::clicked, this, &TCopyToForm::ButtonClicked);
  job_.Run().confirmMissing = [this](const QStringList& missing) {
    return ConfirmMissingItems(missing, this);
  };
}

void TCopyToForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog gets a show event each time it is shown again, so the flag lets only the first one
  // start the copy. The zero timer puts the start off until control is back in the event loop.
  if (!started_) {
    started_ = true;
    QTimer::singleShot(0, this, &TCopyToForm::Start);
  }
}

void TCopyToForm::Start() {
  // The job ends in the dialog's own event, not inside the job's task that ends it.
  job_.OnFinished = [this] {
    QMetaObject::invokeMethod(this, &TCopyToForm::CopyEnded, Qt::QueuedConnection);
  };
  job_.Start();
}

void TCopyToForm::CopyEnded() {
  finished_ = true;
  // An aborted copy closes the dialog at once with no result page; done is called directly, so the
  // abort question in reject is not asked.
  if (job_.Run().Aborted()) {
    done(QDialog::Rejected);
    return;
  }
  mediaRow_->hide();
  destRow_->hide();
  MessageLabel->setText(job_.Run().ResultText());
  MessageLabel->show();
  Button->setText(QStringLiteral("&OK"));
}

void TCopyToForm::ButtonClicked() {
  if (finished_) {
    accept();
    return;
  }
  // Before the end the button takes the same way as Escape or closing the window, so all of them
  // lead to the abort question.
  reject();
}

void TCopyToForm::reject() {
  if (finished_) {
    QDialog::reject();
    return;
  }
  // While copying, the window stays: the copy stops at its next block.
  if (ui::Ui().MessageBox(QStringLiteral("Confirmation"),
                          QStringLiteral("Would you really like to abort copying?"),
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) == ui::mbYes)
    job_.Abort();
}

void TCopyToForm::ShowMedia(const QString& diskName) { MediaLabel->setText(diskName); }
void TCopyToForm::ShowStatus(const QString& text) { StatusLabel->setText(text); }
void TCopyToForm::ShowAnimation(bool running) { AnimationLabel->setVisible(running); }
void TCopyToForm::ShowProgress(double doneKB, double totalKB) {
  // The maximum is at least 1, because a QProgressBar with a range of 0 to 0 shows a busy
  // indicator, and at most 2.0e9 so that it fits an int. With 0.4 of 0.4 KB the maximum is 1 and
  // the value is set to 1, where plain conversion would give 0.
  const int maximum = int(qBound(1.0, totalKB, 2.0e9));
  ProgressBar->setMaximum(maximum);
  // Done is full, whatever rounding the kilobytes had.
  ProgressBar->setValue(doneKB > 0 && doneKB >= totalKB ? maximum
                                                        : int(qBound(0.0, doneKB, double(maximum))));
}
void TCopyToForm::ShowTotals(const QString& text) { TotalsLabel->setText(text); }

}  // namespace fileops::forms
