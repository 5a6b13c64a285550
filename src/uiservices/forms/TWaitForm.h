#pragma once
// The shared wait window: a text, optionally a progress bar and a Cancel button. It is
// centred over the main window and keeps the other windows from taking input while shown.
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui::forms {

class TWaitForm : public QDialog {
  Q_OBJECT
 public:
  explicit TWaitForm(QWidget* parent = nullptr);

  void Start(const QString& text, bool withProgress, bool withCancel,
             std::function<void()> onCancel);
  void SetText(const QString& text);
  void SetTotal(double total);
  void Advance(double amount);
  bool Cancelled() const { return cancelled_; }
  void Finish();

  QLabel* TextLabel;
  QProgressBar* Progress;
  QPushButton* CancelBtn;

 protected:
  void reject() override;  // Esc and the close box do not end the work

 private:
  void CancelClicked();
  void ShowProgress();

  double total_ = 0, done_ = 0;
  bool cancelled_ = false;
  std::function<void()> onCancel_;
};

}  // namespace ui::forms
