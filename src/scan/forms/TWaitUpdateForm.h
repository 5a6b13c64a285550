#pragma once
// The scan progress window: a tool window over the main window, centred on it when shown.
// The scan runs as a background job: the other windows stay usable meanwhile (the
// commands that would conflict with the scan wait for it), and this window may be moved.
#include <QDialog>
#include <QTimer>

#include "scan/ScanProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace scan::forms {

class TWaitUpdateForm : public QDialog, public TScanProgress {
  Q_OBJECT
 public:
  explicit TWaitUpdateForm(QWidget* parent = nullptr);

  // Shows the window with its bar hidden and lets it paint before the scan starts.
  void Start();
  void Finish();

  void SetTopLine(const QString& text) override;
  void SetSecondLine(const QString& text) override;
  void SetPathLine(const QString& path) override;
  void SetFoundLine(const QString& text) override;
  void ShowBar(bool shown) override;
  void SetProgress(int percent, int64_t files, int64_t bytes) override;
  bool CancelRequested() const override { return cancelled_; }

  QLabel* TopLabel;
  QLabel* Animation;
  QLabel* SecondLabel;
  QLabel* PathLabel;
  QLabel* FoundLabel;
  QProgressBar* Progress;
  QPushButton* CancelBtn;

 protected:
  void reject() override;  // Esc asks like the Cancel button
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CancelClicked();
  void ShowPath();
  void NextFrame();

  QString path_;
  bool cancelled_ = false;
  QTimer frames_;
  int frame_ = 0;
};

// `path` shortened from the left at separators (/ or \) with "..." until it fits `width`.
QString ShortenPathFromLeft(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace scan::forms
