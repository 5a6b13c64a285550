/*
 * Each button carries a caption label that lives beside it in the same parent. The constructor
 * settles kind, icon, hint and caption; placeAt then positions button and label together and may
 * shorten the shown text, while caption_ keeps the whole for measuring. Checking a button raises
 * its siblings through the toggled signal, so a mouse click and PressForKey end in the same state.
 * ButtonForKey decides which button a key means and PressForKey acts on its answer.
 */
#include "media/forms/TDriveButton.h"

#include "media/DriveCaptions.h"
#include "media/MediaKindProbe.h"
#include "media/forms/MediaIcons.h"

namespace media {

namespace {

constexpr int kButtonSize = 41;
constexpr int kGlyphSize = 32;
// The narrowest cell of the grid, and the space kept between two captions.
constexpr int kNarrowestCell = 45;
constexpr int kCaptionGap = 6;

}  // namespace

TDriveButton::TDriveButton(QWidget* owner, const TDrive& drive, QChar accelerator)
    : QToolButton(owner), drive_(drive), kind_(MediaKindOf(drive)), accelerator_(accelerator) {
  setFixedSize(kButtonSize, kButtonSize);
  setCheckable(true);
  setAutoRaise(true);
  setIconSize(QSize(kGlyphSize, kGlyphSize));
  setIcon(MediaKindIcon(kind_));
  setToolTip(MediaKindName(kind_) + QStringLiteral(" (") + drive.mountPoint + ')');
  caption_ = DriveCaption(drive);
  label_ = new QLabel(WithAccelerator(caption_, accelerator), owner);
  label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // A label shows its "&" as the accelerator's underline only when it names a buddy; the
  // dialog itself presses the button for the key.
  label_->setBuddy(this);
  connect(this, &QToolButton::toggled, this, &TDriveButton::keepGroupExclusive);
}

void TDriveButton::placeAt(const QPoint& cellTopLeft, int cellWidth) {
  // Width beyond the narrowest cell is split evenly: a cell of 65 pixels moves the button 10 to
  // the right, one of 45 not at all.
  const int x = cellTopLeft.x() + (cellWidth - kNarrowestCell) / 2;
  move(x, cellTopLeft.y());
  const int room = cellWidth - kCaptionGap;
  // The cut starts from caption_ and not from the label's text, so a wider cell later brings the
  // lost letters back.
  const QString shown = label_->fontMetrics().elidedText(caption_, Qt::ElideRight, room);
  label_->setText(WithAccelerator(shown, accelerator_));
  label_->setFixedWidth(room);
  label_->adjustSize();
  // The label is usually wider than the button, so the offset is negative: in a cell of 65, room
  // is 59 and the label starts 9 pixels left of the button.
  label_->move(x + (kButtonSize - room) / 2, cellTopLeft.y() + kButtonSize + 2);
}

int TDriveButton::captionWidth() const {
  return label_->fontMetrics().horizontalAdvance(caption_) + kCaptionGap;
}

void TDriveButton::keepGroupExclusive(bool down) {
  // Raising the others emits toggled(false) on them, which comes back here and ends at once; that
  // also lets a group have no button down.
  if (!down || !parentWidget()) return;
  for (TDriveButton* other :
       parentWidget()->findChildren<TDriveButton*>(Qt::FindDirectChildrenOnly))
    if (other != this) other->setChecked(false);
}

TDriveButton* TDriveButton::ButtonForKey(const QList<TDriveButton*>& buttons, int key,
                                         Qt::KeyboardModifiers modifiers, const QString& text,
                                         bool focusInTextBox) {
  // The keypad flag would otherwise make an unmodified key count as modified.
  modifiers &= ~Qt::KeypadModifier;
  const bool plain = modifiers == Qt::NoModifier;
  if (!(plain || modifiers == Qt::AltModifier) || (plain && focusInTextBox)) return nullptr;
  // With Alt the text is often empty: the key code stands for the letter then.
  const QChar typed = !text.isEmpty() ? text.at(0) : QChar(key);
  if (!typed.isLetter()) return nullptr;
  // When two buttons share an accelerator, the first in the list wins.
  for (TDriveButton* b : buttons)
    if (!b->accelerator_.isNull() && b->accelerator_.toCaseFolded() == typed.toCaseFolded())
      return b;
  return nullptr;
}

bool TDriveButton::PressForKey(const QList<TDriveButton*>& buttons, int key,
                               Qt::KeyboardModifiers modifiers, const QString& text,
                               bool focusInTextBox) {
  TDriveButton* b = ButtonForKey(buttons, key, modifiers, text, focusInTextBox);
  if (!b) return false;
  // setChecked emits toggled but not clicked, so the click is emitted by hand. It comes second:
  // the other buttons are already up when its handlers run, and it is sent even when the button
  // was down before.
  b->setChecked(true);
  emit b->clicked(true);
  return true;
}

}  // namespace media
