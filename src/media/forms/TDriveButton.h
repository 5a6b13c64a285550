#pragma once
// The button of one drive in the add/update-disk dialog: the icon of its media kind, its
// kind and mount point as hint, and a caption label beneath it. The drive buttons of one
// parent form a group in which at most one is down and none need be.
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include "media/Drive.h"
#include "media/MediaKinds.h"

namespace media {

class TDriveButton : public QToolButton {
  Q_OBJECT
 public:
  // The caption label is made beside the button, in the same parent; `accelerator` is the
  // caption's letter that presses the button (null for none).
  TDriveButton(QWidget* owner, const TDrive& drive, QChar accelerator);

  const TDrive& drive() const { return drive_; }
  MediaKindCode mediaKind() const { return kind_; }
  QChar accelerator() const { return accelerator_; }
  QLabel* captionLabel() const { return label_; }
  // A folder of the drive taken as the virtual root ("\PATH\"); empty for none.
  QByteArray VirtualRoot;

  // Places the button in the grid cell of `cellWidth` pixels whose top left is `cellTopLeft`,
  // with its caption centred beneath it, cut with an ellipsis to the cell less a gap so that
  // the captions of neighbours never run together.
  void placeAt(const QPoint& cellTopLeft, int cellWidth);
  // The pixels the whole caption takes.
  int captionWidth() const;

  // The keyboard rule of the drive buttons: a letter key with no modifier or with Alt alone
  // presses the button of that accelerator and runs its click action, except that keys
  // typed into a text box without a modifier stay there. Gives whether a button took it.
  static bool PressForKey(const QList<TDriveButton*>& buttons, int key,
                          Qt::KeyboardModifiers modifiers, const QString& text,
                          bool focusInTextBox);
  // The button that key would press by that rule, or nullptr.
  static TDriveButton* ButtonForKey(const QList<TDriveButton*>& buttons, int key,
                                    Qt::KeyboardModifiers modifiers, const QString& text,
                                    bool focusInTextBox);

 private:
  void keepGroupExclusive(bool down);

  TDrive drive_;
  MediaKindCode kind_;
  QChar accelerator_;
  QString caption_;
  QPointer<QLabel> label_;
};

}  // namespace media
