#pragma once
// The "Insert Media" dialog: asks for the medium of a catalogued disk. Its modal results
// are those of InsertMediaAnswer: OK 1, Cancel 2, Manual Select 7.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "media/InsertMediaPrompt.h"

namespace media {

class TMediaForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMediaForm(QWidget* parent = nullptr);

  // Fills the name and type lines and offers Manual Select when the request allows it.
  void Prepare(const TInsertMediaRequest& request);
  InsertMediaAnswer Ask(const TInsertMediaRequest& request);

  QLabel* NameLabel;
  QLabel* TypeLabel;
  QLabel* Animation;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* ManualBtn;

  // Makes this dialog the one FindMedia shows (for the life of the program).
  static void InstallAsInsertMediaPrompt();

 protected:
  void reject() override;  // Escape and the close box answer Cancel

 private:
  void nextFrame();

  QTimer frames_;
  int frame_ = 0;
};

}  // namespace media
