/*
 * A modal question with a small looping picture. Ask fills in the request, runs the animation
 * timer while exec blocks, and turns the dialog's result code into an InsertMediaAnswer. The
 * buttons and reject close the dialog with the enum's own values, so that conversion is a plain
 * cast. TMediaFormPrompt wraps this behind the prompt interface and builds a new dialog for each
 * question.
 */
#include "media/forms/TMediaForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "media/forms/MediaIcons.h"

namespace media {

namespace {

constexpr int kButtonWidth = 90;
constexpr int kButtonSpacing = 8;
constexpr int kFrames = 8;
constexpr int kPicture = 48;

class TMediaFormPrompt final : public TInsertMediaPrompt {
 public:
  InsertMediaAnswer Ask(const TInsertMediaRequest& request) override {
    TMediaForm form(QApplication::activeWindow());
    return form.Ask(request);
  }
};

}  // namespace

TMediaForm::TMediaForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Insert Media"));
  auto* prompt = new QLabel(QStringLiteral("Please insert media labeled:"), this);
  NameLabel = new QLabel(this);
  QFont bold = NameLabel->font();
  bold.setBold(true);
  NameLabel->setFont(bold);
  // A disk name containing markup such as "<b>" must appear letter for letter.
  NameLabel->setTextFormat(Qt::PlainText);
  TypeLabel = new QLabel(this);
  Animation = new QLabel(this);
  // 48 wide and 72 high: the drive fills the lower 48 pixels, and the 24 above are for the
  // incoming medium.
  Animation->setFixedSize(kPicture, kPicture + kPicture / 2);

  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
  ManualBtn = new QPushButton(QStringLiteral("&Manual Select"), this);
  OKBtn->setDefault(true);
  for (QPushButton* b : {OKBtn, CancelBtn, ManualBtn}) b->setFixedWidth(kButtonWidth);
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(int(InsertMediaAnswer::OK)); });
  connect(CancelBtn, &QPushButton::clicked, this, &TMediaForm::reject);
  connect(ManualBtn, &QPushButton::clicked, this,
          [this] { done(int(InsertMediaAnswer::ManualSelect)); });

  auto* texts = new QVBoxLayout;
  texts->addWidget(prompt);
  texts->addWidget(NameLabel);
  texts->addWidget(TypeLabel);
  texts->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(Animation);
  top->addLayout(texts, 1);
  // Equal stretches on both sides centre whichever buttons are visible as one row.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(kButtonSpacing);
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBtn, ManualBtn}) buttons->addWidget(b);
  buttons->addStretch();
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);
  setMinimumWidth(3 * kButtonWidth + 4 * kButtonSpacing + 60);

  frames_.setInterval(150);
  connect(&frames_, &QTimer::timeout, this, &TMediaForm::nextFrame);
  // Draws the first picture now, as the timer does not run until Ask starts it.
  nextFrame();
}

void TMediaForm::Prepare(const TInsertMediaRequest& request) {
  NameLabel->setText(request.diskName);
  TypeLabel->setText(request.typeLine);
  // Set in both directions, because one form may serve several requests.
  ManualBtn->setVisible(request.allowManual);
}

InsertMediaAnswer TMediaForm::Ask(const TInsertMediaRequest& request) {
  Prepare(request);
  frames_.start();
  const int result = exec();
  frames_.stop();
  // Any result other than these two counts as Cancel, including the 0 of a plain QDialog
  // rejection.
  return result == int(InsertMediaAnswer::OK) || result == int(InsertMediaAnswer::ManualSelect)
             ? InsertMediaAnswer(result)
             : InsertMediaAnswer::Cancel;
}

// QDialog's own reject would end with 0, which is not the value of Cancel.
void TMediaForm::reject() { done(int(InsertMediaAnswer::Cancel)); }

// A medium sliding into a drive, over and over.
void TMediaForm::nextFrame() {
  // The pixmap is sized in device pixels but painted in logical ones, which keeps it sharp on
  // scaled screens.
  const qreal ratio = devicePixelRatioF();
  QPixmap picture(QSize(Animation->width(), Animation->height()) * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  const int half = kPicture / 2;
  // With a picture of 48, half is 24 and travel is 72 - 48 - 12 = 12, so y runs 0, 1, 3, 5, 6, 8,
  // 10, 12 over the eight frames. At the last one the medium spans 12 to 36 and the clip at 24
  // hides its lower half.
  const int travel = Animation->height() - kPicture - half / 2;
  const int y = travel * frame_ / (kFrames - 1);
  // The medium goes into the drive's slot: below the drive's top edge it is hidden, never
  // drawn over the drive.
  const int driveTop = Animation->height() - kPicture;
  p.setClipRect(0, 0, Animation->width(), driveTop);
  p.drawPixmap(half / 2, y, MediaKindIcon(mkFloppy35HD).pixmap(half, half));
  // The drive lies wholly below the clip's edge and would not show at all with the clip still on.
  p.setClipping(false);
  p.drawPixmap(0, driveTop, MediaKindIcon(mkRemovable).pixmap(kPicture, kPicture));
  p.end();
  Animation->setPixmap(picture);
  frame_ = (frame_ + 1) % kFrames;
}

void TMediaForm::InstallAsInsertMediaPrompt() {
  // Static, so the pointer handed over stays valid after this returns.
  static TMediaFormPrompt prompt;
  SetInsertMediaPrompt(&prompt);
}

}  // namespace media
