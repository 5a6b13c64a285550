#pragma once
// "Copy To...": the progress dialog of a copy. The copy starts once the dialog is on
// screen and runs as a background job; Cancel asks before aborting; at the end the
// button reads "&OK".
#include <QDialog>
#include <vector>

#include "fileops/CopyJob.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace fileops::forms {

class TCopyToForm : public QDialog, public TCopyView {
  Q_OBJECT
 public:
  TCopyToForm(const QString& destination, TCopyOptions options,
              std::vector<TItemHeader*> list, QWidget* parent = nullptr);

  TCopyRun& Run() { return job_.Run(); }
  bool Finished() const { return finished_; }

  // TCopyView
  void ShowMedia(const QString& diskName) override;
  void ShowStatus(const QString& text) override;
  void ShowAnimation(bool running) override;
  void ShowProgress(double doneKB, double totalKB) override;
  void ShowTotals(const QString& text) override;

  QLabel* MediaLabel;
  QLabel* DestLabel;
  QLabel* AnimationLabel;
  QProgressBar* ProgressBar;
  QLabel* StatusLabel;
  QLabel* TotalsLabel;
  QLabel* MessageLabel;
  QPushButton* Button;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void Start();
  void CopyEnded();
  void ButtonClicked();

  const bool several_;
  TCopyJob job_;
  QWidget* mediaRow_;
  QWidget* destRow_;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace fileops::forms
