#pragma once
// "Print Preview": the report's pages as they will print, made a few at a time while the
// window is open, so even a very long report shows its first page at once, and kept in
// a temporary file, so it takes no more memory than a short one. Page navigation, zoom
// 10-300 %, full screen, print and close.
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

#include "reports/forms/PageSpool.h"
#include "reports/print/ReportJob.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace reports {

class TPageView;

class TPreviewForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TPreviewForm(QWidget* parent = nullptr);
  ~TPreviewForm() override;

  // Empties the window (no pages, 100 %, page 1), starts making `job`'s pages and shows
  // the window. The job is stopped when the window closes or the next job comes; a job
  // stopped by someone else closes the window.
  void Preview(std::shared_ptr<TReportJob> job);
  // Print (its button and the P key), enabled once every page is made.
  std::function<void(TReportJob& job)> onPrint;

  int PageCount() const { return pages_.Count(); }
  int CurrentPage() const { return current_ + 1; }
  bool Generating() const { return timer_.isActive(); }
  int Zoom() const { return zoom_; }
  void GoToPage(int page);  // 1-based, clamped to the pages made so far
  void SetZoom(int percent);
  // The zoom box's text: a number with or without "%"; other text leaves the zoom as it is.
  void ApplyZoomText(const QString& text);
  void StepZoom(int direction);
  const QPicture* Page(int page);

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* AddButton(const char* name, const QString& caption, const QString& icon);
  void MakeSomePages();
  void Print();
  // Stops making pages and stops the job, which lets go of what it holds.
  void LetGo();
  void UpdateControls();
  void FitZoom(bool wholePage);
  bool HandleKey(QKeyEvent* key);
  void ToggleFullScreen(bool on);

  std::shared_ptr<TReportJob> job_;
  TPageComposer* composer_ = nullptr;  // while pages are made
  bool complete_ = false;              // every page made, none cancelled
  TPageSpool pages_;
  int current_ = 0;
  int zoom_ = 100;
  QTimer timer_;
  TPageView* view_;
  QScrollArea* scroll_;
  QToolButton *first_, *prev_, *next_, *last_, *print_, *fullScreen_;
  QComboBox *pageCombo_, *zoomCombo_;
  QLabel *totalLabel_, *pageLabel_, *generatingLabel_;
  Qt::WindowStates savedState_;
  QRect savedGeometry_;
};

}  // namespace reports
