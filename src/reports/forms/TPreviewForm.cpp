/*
 * Shows a report job in a window while its pages are still being made. Preview() restarts the job
 * and borrows its composer; a zero-interval timer then calls MakeSomePages(), which records pages
 * as pictures into the spool until the composer runs out. The page view holds no page of its own:
 * it asks the form for the current page and zoom at every paint, so navigation only changes a
 * number and repaints. Everything runs on one thread. LetGo() must come before the job is replaced
 * or the window goes, because it ends the run and cuts the job's callback into the window.
 */
#include "reports/forms/TPreviewForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "uiservices/UiServices.h"

namespace reports {
namespace {

// Must stay in ascending order: SetZoom() takes the last step not above the zoom, and StepZoom()
// the first one beyond it in either direction.
constexpr int kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 250, 300};
// These match the first and last zoom steps, so a clamped zoom always has a step at or below it to
// select in the list.
constexpr int kMinZoom = 10, kMaxZoom = 300;
constexpr int kPageGap = 10;       // around the page in the view
constexpr int kSliceMs = 30;       // page making per turn of the event loop

}  // namespace

// The current page at the current zoom, on a grey desk. Clicks step the zoom.
class TPageView : public QWidget {
 public:
  explicit TPageView(TPreviewForm* form) : QWidget(form), form_(form) {
    setCursor(Qt::CrossCursor);
    // paintEvent() fills the whole widget itself, so Qt need not erase the background first, which
    // would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // Converts the layout from points (72 to the inch) to report pixels, the unit the page pictures
  // are drawn in. The origin is the top left corner inside the margins, where a picture's own 0,0
  // belongs.
  void SetPage(const QPageLayout& layout) {
    const double toPixels = kReportDpi / 72.0;
    paper_ = layout.fullRect(QPageLayout::Point).size() * toPixels;
    const QMarginsF m = layout.margins(QPageLayout::Point);
    origin_ = QPointF(m.left(), m.top()) * toPixels;
    Resize();
  }
  QSizeF Paper() const { return paper_; }
  void Resize() {
    const double z = form_->Zoom() / 100.0;
    resize(static_cast<int>(paper_.width() * z) + 2 * kPageGap,
           static_cast<int>(paper_.height() * z) + 2 * kPageGap);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    const double z = form_->Zoom() / 100.0;
    const QRectF sheet(kPageGap, kPageGap, paper_.width() * z, paper_.height() * z);
    p.fillRect(sheet, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(sheet);
    // Null until the first page exists; an empty white sheet is shown then.
    if (const QPicture* page = form_->Page(form_->CurrentPage())) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setRenderHint(QPainter::TextAntialiasing);
      // The order matters: the sheet's corner is in view pixels and comes before the scaling, the
      // margins are in report pixels and come after it. At 50% a margin of 40 thus moves the page
      // by 20 view pixels.
      p.translate(sheet.topLeft());
      p.scale(z, z);
      p.translate(origin_);
      p.drawPicture(0, 0, *page);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) form_->StepZoom(1);
    else if (e->button() == Qt::RightButton) form_->StepZoom(-1);
  }

 private:
  TPreviewForm* form_;
  // Holds until the first SetPage(); it must not be zero, as FitZoom() divides by it.
  QSizeF paper_{794, 1123};
  QPointF origin_;
};

TPreviewForm::TPreviewForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(tr("Print Preview"));
  setObjectName("PreviewForm");
  QToolBar* bar = addToolBar(tr("Preview"));
  bar->setMovable(false);
  first_ = AddButton("BtnFirstPage", tr("Go to First Page"), "go-first");
  prev_ = AddButton("BtnPrevPage", tr("Previous Page"), "go-previous");
  next_ = AddButton("BtnNextPage", tr("Next Page"), "go-next");
  last_ = AddButton("BtnLastPage", tr("Go to Last Page"), "go-last");
  pageCombo_ = new QComboBox(this);
  pageCombo_->setObjectName("PageCombo");
  pageCombo_->setToolTip(tr("Go to Page..."));
  pageCombo_->setMinimumContentsLength(6);
  bar->addWidget(pageCombo_);
  bar->addSeparator();
  QToolButton* zoomPage = AddButton("BtnZoomPage", tr("Zoom to Whole Page"), "zoom-fit-best");
  QToolButton* zoom100 = AddButton("BtnZoom100", tr("Zoom to 100%"), "zoom-original");
  QToolButton* zoomWidth = AddButton("BtnZoomWidth", tr("Zoom to Full Width"), "zoom-fit-width");
  zoomCombo_ = new QComboBox(this);
  zoomCombo_->setObjectName("ZoomCombo");
  zoomCombo_->setToolTip(tr("Custom Zoom"));
  zoomCombo_->setEditable(true);
  // Typed zooms must not become entries: SetZoom() reads each entry's number and relies on their
  // order.
  zoomCombo_->setInsertPolicy(QComboBox::NoInsert);
  for (int step : kZoomSteps) zoomCombo_->addItem(QString("%1%").arg(step), step);
  bar->addWidget(zoomCombo_);
  bar->addSeparator();
  print_ = AddButton("BtnPrint", tr("Print"), "document-print");
  fullScreen_ = AddButton("BtnFullScreen", tr("Full Screen"), "view-fullscreen");
  fullScreen_->setCheckable(true);
  QToolButton* close = AddButton("BtnClose", tr("Close Preview"), "window-close");

  view_ = new TPageView(this);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(view_);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  setCentralWidget(scroll_);
  totalLabel_ = new QLabel(this);
  pageLabel_ = new QLabel(this);
  generatingLabel_ = new QLabel(this);
  statusBar()->addWidget(totalLabel_);
  statusBar()->addWidget(pageLabel_);
  statusBar()->addWidget(generatingLabel_, 1);

  connect(first_, &QToolButton::clicked, this, [this] { GoToPage(1); });
  connect(prev_, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage() - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage() + 1); });
  connect(last_, &QToolButton::clicked, this, [this] { GoToPage(PageCount()); });
  // The activated signal comes only from the user's choice, so the setCurrentIndex() calls in
  // UpdateControls() and SetZoom() do not come back here or to the zoom handler.
  connect(pageCombo_, &QComboBox::activated, this, [this](int index) { GoToPage(index + 1); });
  connect(zoomPage, &QToolButton::clicked, this, [this] { FitZoom(true); });
  connect(zoom100, &QToolButton::clicked, this, [this] {
    scroll_->verticalScrollBar()->setValue(0);
    SetZoom(100);
  });
  connect(zoomWidth, &QToolButton::clicked, this, [this] { FitZoom(false); });
  connect(zoomCombo_, &QComboBox::activated, this,
          [this](int index) { SetZoom(zoomCombo_->itemData(index).toInt()); });
  connect(zoomCombo_->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { ApplyZoomText(zoomCombo_->lineEdit()->text()); });
  connect(print_, &QToolButton::clicked, this, &TPreviewForm::Print);
  connect(fullScreen_, &QToolButton::toggled, this, &TPreviewForm::ToggleFullScreen);
  connect(close, &QToolButton::clicked, this, &QWidget::close);
  connect(&timer_, &QTimer::timeout, this, &TPreviewForm::MakeSomePages);
  // Zero means a tick whenever the event loop has nothing else waiting, so clicks and repaints get
  // their turn between slices.
  timer_.setInterval(0);

  // Keys go to the window before the page view scrolls with them.
  scroll_->installEventFilter(this);
  view_->installEventFilter(this);
  setMinimumHeight(200);
  setMinimumWidth(bar->sizeHint().width() + 15);
  UpdateControls();
}

TPreviewForm::~TPreviewForm() { LetGo(); }

// Puts the button on the window's tool bar, found by type, so the bar must exist before the first
// call. Buttons appear in the order of the calls.
QToolButton* TPreviewForm::AddButton(const char* name, const QString& caption, const QString& icon) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setToolTip(caption);
  button->setText(caption);
  button->setIcon(QIcon::fromTheme(icon));
  button->setAutoRaise(true);
  // An icon theme may lack the icon; the caption then stands in for it.
  button->setToolButtonStyle(button->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  findChild<QToolBar*>()->addWidget(button);
  return button;
}

// Can be called again on an open window: the earlier run is let go before its job is replaced, and
// pages, position and zoom start afresh.
void TPreviewForm::Preview(std::shared_ptr<TReportJob> job) {
  LetGo();
  job_ = std::move(job);
  job_->onStopped = [this] { close(); };
  pages_.Clear();
  pageCombo_->clear();
  current_ = 0;
  zoom_ = 100;
  complete_ = false;
  // The composer belongs to the job, so this plain pointer is good only until the job is
  // restarted.
  composer_ = &job_->Restart();
  // Stopped while it sorted: the records it would read are going.
  if (job_->Stopped()) {
    composer_ = nullptr;
    UpdateControls();
    return;
  }
  view_->SetPage(job_->options().page);
  // The first slice runs before the window is shown, so it opens with a page on it; a short report
  // may be finished here and then needs no timer.
  MakeSomePages();
  if (composer_) timer_.start();
  SetZoom(100);
  showMaximized();
  // A preview asked for again while it is open behind the generator comes to the front:
  // showing a window that is shown already does not raise it.
  raise();
  activateWindow();
  scroll_->setFocus();
}

const QPicture* TPreviewForm::Page(int page) { return pages_.Page(page); }

// Makes pages for one slice. The time is checked only between pages, so a slow page runs past the
// limit, and each slice makes at least one page if any is left.
void TPreviewForm::MakeSomePages() {
  QElapsedTimer slice;
  slice.start();
  while (composer_ && composer_->HasMorePages() && slice.elapsed() < kSliceMs) {
    generatingLabel_->setText(tr("Generating page %1").arg(PageCount() + 1));
    QPicture picture;
    QPainter painter(&picture);
    composer_->NextPage(painter);
    // Recording has to be ended before the picture is stored.
    painter.end();
    pages_.Append(picture);
    pageCombo_->addItem(QString::number(PageCount()));
  }
  QString error;
  if (composer_ && !composer_->HasMorePages()) {
    // A cancelled run keeps its pages on view but leaves printing disabled.
    complete_ = !composer_->Cancelled();
    error = composer_->Error();
    // Printing restarts the job, which replaces this composer.
    composer_ = nullptr;
  }
  if (!composer_) timer_.stop();
  UpdateControls();
  // A chain the report reached could not be read: the pages made so far stay on view.
  if (!error.isEmpty())
    ui::Ui().MessageBox(QStringLiteral("Error"), error, ui::mbOK, ui::MsgIcon::Error);
}

// The P key arrives here without passing the button, so the button's enabled state is checked
// again.
void TPreviewForm::Print() {
  if (onPrint && job_ && print_->isEnabled()) onPrint(*job_);
}

void TPreviewForm::LetGo() {
  timer_.stop();
  composer_ = nullptr;
  if (job_) {
    // Cleared before Stop(), so that stopping from here cannot call close() on this window.
    job_->onStopped = nullptr;
    job_->Stop();
  }
}

// Brings buttons, page list and labels in line with the state. `current_` counts from 0, the
// labels and GoToPage() from 1.
void TPreviewForm::UpdateControls() {
  const int count = PageCount();
  first_->setEnabled(current_ > 0);
  prev_->setEnabled(current_ > 0);
  next_->setEnabled(current_ + 1 < count);
  last_->setEnabled(current_ + 1 < count);
  print_->setEnabled(count > 0 && complete_);
  if (pageCombo_->currentIndex() != current_) pageCombo_->setCurrentIndex(current_);
  totalLabel_->setText(tr("Total pages: %1").arg(count));
  pageLabel_->setText(tr("Page: %1").arg(current_ + 1));
  if (!Generating()) generatingLabel_->clear();
}

void TPreviewForm::GoToPage(int page) {
  // The inner max keeps the range valid while there are no pages: GoToPage(5) then gives 1, that
  // is index 0.
  const int target = std::clamp(page, 1, std::max(1, PageCount())) - 1;
  if (target != current_) {
    current_ = target;
    view_->update();
  }
  UpdateControls();
}

void TPreviewForm::SetZoom(int percent) {
  zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
  int entry = 0;
  for (int i = 0; i < zoomCombo_->count(); ++i)
    if (zoomCombo_->itemData(i).toInt() <= zoom_) entry = i;
  // Selecting an entry overwrites the edit text, so the real zoom is written afterwards: 110
  // selects the 100% entry and then shows "110%".
  zoomCombo_->setCurrentIndex(entry);
  zoomCombo_->setEditText(QString("%1%").arg(zoom_));
  view_->Resize();
}

// Accepts a whole number with or without a percent sign: " 75 % " gives 75, and 500 ends as 300
// through SetZoom(). Empty or unreadable text, "12.5" included, puts the current zoom back.
void TPreviewForm::ApplyZoomText(const QString& text) {
  QString number = text.trimmed();
  if (number.endsWith(u'%')) number.chop(1);
  if (number.trimmed().isEmpty()) return SetZoom(zoom_);
  bool ok = false;
  const int value = number.trimmed().toInt(&ok);
  if (ok) SetZoom(value);
  else zoomCombo_->setEditText(QString("%1%").arg(zoom_));
}

// Goes to the nearest step beyond the zoom, also from a zoom between steps: 110 goes up to 125 or
// down to 100. At either end nothing happens.
void TPreviewForm::StepZoom(int direction) {
  if (direction > 0) {
    for (int step : kZoomSteps)
      if (step > zoom_) return SetZoom(step);
  } else {
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
      if (*it < zoom_) return SetZoom(*it);
  }
}

void TPreviewForm::FitZoom(bool wholePage) {
  scroll_->verticalScrollBar()->setValue(0);
  const QSize room = scroll_->viewport()->size() - QSize(2 * kPageGap, 2 * kPageGap);
  const QSizeF paper = view_->Paper();
  double z = room.width() / paper.width();
  if (wholePage) z = std::min(z, room.height() / paper.height());
  // Cut down to a whole percent, so the page never comes out larger than the room: 1000 pixels for
  // a paper 794 wide give 1.259, so 125%.
  SetZoom(static_cast<int>(z * 100));
}

void TPreviewForm::ToggleFullScreen(bool on) {
  if (on) {
    savedState_ = windowState();
    savedGeometry_ = geometry();
    statusBar()->hide();
    showFullScreen();
  } else {
    statusBar()->show();
    setWindowState(savedState_);
    // A maximized window gets its place from its state; setting a geometry is only for a normal
    // one.
    if (!(savedState_ & Qt::WindowMaximized)) setGeometry(savedGeometry_);
  }
}

// Returns true when the key is used up, which keeps it from the scroll area. Page Up and Page Down
// scroll within the page first and turn it only at its edge, arriving at the bottom of the
// previous page or the top of the next.
bool TPreviewForm::HandleKey(QKeyEvent* key) {
  QScrollBar* v = scroll_->verticalScrollBar();
  QScrollBar* h = scroll_->horizontalScrollBar();
  const int page = scroll_->viewport()->height();
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  switch (key->key()) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_P:
      Print();
      return true;
    case Qt::Key_PageUp:
      if (ctrl) GoToPage(1);
      else if (v->value() > v->minimum()) v->setValue(v->value() - page);
      else if (current_ > 0) {
        GoToPage(CurrentPage() - 1);
        v->setValue(v->maximum());
      }
      return true;
    case Qt::Key_PageDown:
      if (ctrl) GoToPage(PageCount());
      else if (v->value() < v->maximum()) v->setValue(v->value() + page);
      else if (current_ + 1 < PageCount()) {
        GoToPage(CurrentPage() + 1);
        v->setValue(0);
      }
      return true;
    case Qt::Key_Home: v->setValue(0); return true;
    case Qt::Key_End: v->setValue(v->maximum()); return true;
    // A fiftieth of the scroll range, but at least 1: a range of 1000 moves by 20, one of 30 by 1
    // instead of 0.
    case Qt::Key_Up: v->setValue(v->value() - std::max(1, v->maximum() / 50)); return true;
    case Qt::Key_Down: v->setValue(v->value() + std::max(1, v->maximum() / 50)); return true;
    case Qt::Key_Left: h->setValue(h->value() - std::max(1, h->maximum() / 50)); return true;
    case Qt::Key_Right: h->setValue(h->value() + std::max(1, h->maximum() / 50)); return true;
    default: return false;
  }
}

// Installed on the scroll area and the page view only, so keys typed into the zoom field, such as
// Home or P, stay with the field.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) return true;
  return QMainWindow::eventFilter(watched, event);
}

void TPreviewForm::closeEvent(QCloseEvent* event) {
  // Pages are made between events on this thread, so stopping the timer stops the run.
  LetGo();
  // Unchecking runs ToggleFullScreen(false), which brings back the status bar and the saved window
  // state for the next preview.
  if (fullScreen_->isChecked()) fullScreen_->setChecked(false);
  event->accept();
  emit closed();
}

}  // namespace reports
