/*
 * Shows a running scan's texts, bar and turning disk, and remembers whether the user confirmed a
 * cancel. Start clears that flag, places and shows the window and starts the animation; Finish
 * stops the timer and hides it, so one window can serve several scans. In between the setters only
 * change what is shown, and the scan learns of a cancel by asking for the flag.
 */
#include "scan/forms/TWaitUpdateForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "uiservices/UiServices.h"
#include "uiservices/forms/WindowActivation.h"

namespace scan::forms {

namespace {
// The turning disk of the animation.
const QString kFrames[] = {QStringLiteral("\u25D0"), QStringLiteral("\u25D3"),
                           QStringLiteral("\u25D1"), QStringLiteral("\u25D2")};
// Four frames of 150 ms make one turn in 600 ms.
constexpr int kFrameMilliseconds = 150;
}  // namespace

QString ShortenPathFromLeft(const QString& path, const QFontMetrics& metrics, int width) {
  QString shown = path;
  qsizetype from = 0;
  // Each pass cuts the original path at its next separator: "/home/a/b.txt" becomes ".../a/b.txt",
  // then ".../b.txt". With no separator left the text is returned even if it is still too wide, so
  // the last name stays whole.
  while (metrics.horizontalAdvance(shown) > width) {
    const qsizetype next = path.indexOf(QRegularExpression("[/\\\\]"), from + 1);
    if (next < 0) break;
    from = next;
    shown = "..." + path.mid(from);
  }
  return shown;
}

TWaitUpdateForm::TWaitUpdateForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setObjectName("WaitUpdateForm");
  setWindowTitle(tr("Disk Scan"));
  setWindowModality(Qt::NonModal);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(20, 14, 20, 14);
  frame->setSpacing(8);
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  TopLabel = label("TopLabel");
  QFont bold = TopLabel->font();
  bold.setBold(true);
  TopLabel->setFont(bold);
  Animation = label("Animation");
  QFont big = Animation->font();
  big.setPointSize(big.pointSize() * 2);
  Animation->setFont(big);
  SecondLabel = label("SecondLabel");
  PathLabel = label("PathLabel");
  PathLabel->setMinimumWidth(380);
  FoundLabel = label("FoundLabel");
  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  Progress->setRange(0, 100);
  Progress->setTextVisible(false);
  // The bar and the found line share one place.
  auto* place = new QStackedWidget(this);
  place->addWidget(FoundLabel);
  place->addWidget(Progress);
  // The taller of the two sets the height, so switching between them does not shift the lines
  // around them.
  place->setFixedHeight(std::max(FoundLabel->sizeHint().height(), Progress->sizeHint().height()));
  CancelBtn = new QPushButton(tr("Cancel"), this);
  CancelBtn->setObjectName("CancelBtn");
  for (QWidget* w : {static_cast<QWidget*>(TopLabel), static_cast<QWidget*>(Animation),
                     static_cast<QWidget*>(SecondLabel), static_cast<QWidget*>(PathLabel),
                     static_cast<QWidget*>(place)})
    frame->addWidget(w);
  frame->addWidget(CancelBtn, 0, Qt::AlignHCenter);
  connect(CancelBtn, &QPushButton::clicked, this, &TWaitUpdateForm::CancelClicked);
  frames_.setInterval(kFrameMilliseconds);
  connect(&frames_, &QTimer::timeout, this, &TWaitUpdateForm::NextFrame);
  FoundLabel->hide();
  Progress->hide();
  NextFrame();
}

void TWaitUpdateForm::Start() {
  cancelled_ = false;
  Progress->setValue(0);
  ShowBar(false);
  adjustSize();
  if (QWidget* owner = parentWidget(); owner && owner->isVisible())
    move(owner->geometry().center() - rect().center());
  show();
  raise();
  frames_.start();
  ui::forms::LetActivationSettle(this);
}

void TWaitUpdateForm::Finish() {
  frames_.stop();
  hide();
}

void TWaitUpdateForm::SetTopLine(const QString& text) { TopLabel->setText(text); }
void TWaitUpdateForm::SetSecondLine(const QString& text) { SecondLabel->setText(text); }

void TWaitUpdateForm::SetPathLine(const QString& path) {
  // The whole path is kept, so a wider window can bring back folders that were cut.
  path_ = path;
  ShowPath();
}

void TWaitUpdateForm::ShowPath() {
  PathLabel->setText(ShortenPathFromLeft(path_, PathLabel->fontMetrics(), PathLabel->width()));
}

void TWaitUpdateForm::SetFoundLine(const QString& text) {
  FoundLabel->setText(text);
  // The text is set first because ShowBar reads it to decide whether the label is visible; an
  // empty text leaves a shown bar alone.
  if (!text.isEmpty()) ShowBar(false);
}

void TWaitUpdateForm::ShowBar(bool shown) {
  // addWidget made the stack the bar's parent, so it can be found again from here.
  auto* place = static_cast<QStackedWidget*>(Progress->parentWidget());
  Progress->setVisible(shown);
  FoundLabel->setVisible(!shown && !FoundLabel->text().isEmpty());
  place->setCurrentWidget(shown ? static_cast<QWidget*>(Progress) : FoundLabel);
}

void TWaitUpdateForm::SetProgress(int percent, int64_t, int64_t) {
  // QProgressBar ignores values outside its range: without the clamp 103 would leave the bar where
  // it was.
  Progress->setValue(std::clamp(percent, 0, 100));
}

void TWaitUpdateForm::CancelClicked() {
  if (ui::Ui().MessageBox("Abort Disk Scan", "Do you really want to abort disk scan?",
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) == ui::mbYes)
    cancelled_ = true;
}

// The base is not called, so the dialog stays up until Finish, even after a confirmed abort.
void TWaitUpdateForm::reject() { CancelClicked(); }

void TWaitUpdateForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShowPath();
}

void TWaitUpdateForm::NextFrame() {
  Animation->setText(kFrames[frame_]);
  frame_ = (frame_ + 1) % 4;
}

}  // namespace scan::forms
