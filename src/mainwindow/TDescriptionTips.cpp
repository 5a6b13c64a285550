/*
 * Mouse moves over a watched view come in through eventFilter and go to Arm, which asks the view's
 * callback for the text and rectangle under the mouse and starts the pause before a tip.
 * ShowPending then fills and places the one label the views share and starts the timer that takes
 * it away. Hide undoes each of these steps: it stops both timers, drops the pending view and notes
 * when a visible tip went, so that the next one can come sooner.
 */
#include "mainwindow/TDescriptionTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>

namespace browse {

TDescriptionTips::TDescriptionTips(QObject* parent) : QObject(parent) {
  showTimer_.setSingleShot(true);
  hideTimer_.setSingleShot(true);
  connect(&showTimer_, &QTimer::timeout, this, &TDescriptionTips::ShowPending);
  connect(&hideTimer_, &QTimer::timeout, this, &TDescriptionTips::Hide);
}

TDescriptionTips::~TDescriptionTips() { delete tip_; }

void TDescriptionTips::Watch(QAbstractItemView* view, TextAt textAt) {
  watched_.push_back({view, view->viewport(), std::move(textAt)});
  view->viewport()->installEventFilter(this);
  // Without tracking, Qt sends MouseMove only while a button is down.
  view->viewport()->setMouseTracking(true);
}

void TDescriptionTips::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) Hide();
}

void TDescriptionTips::SetFont(const QFont& font) {
  if (!tip_) {
    tip_ = new QLabel(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
    tip_->setObjectName("DescriptionTip");
    tip_->setForegroundRole(QPalette::ToolTipText);
    tip_->setBackgroundRole(QPalette::ToolTipBase);
    tip_->setPalette(QToolTip::palette());
    tip_->setAutoFillBackground(true);
    tip_->setMargin(4);
    tip_->setTextFormat(Qt::PlainText);
    tip_->setFrameStyle(QFrame::Box | QFrame::Plain);
  }
  tip_->setFont(font);
}

QLabel* TDescriptionTips::Tip() const { return tip_; }

bool TDescriptionTips::Showing() const { return tip_ && tip_->isVisible(); }

void TDescriptionTips::Hide() {
  showTimer_.stop();
  hideTimer_.stop();
  pendingView_ = nullptr;
  shownRect_ = QRect();
  if (tip_ && tip_->isVisible()) {
    tip_->hide();
    lastShown_.start();
  }
}

void TDescriptionTips::Arm(QAbstractItemView* view, const TextAt& textAt, const QPoint& pos) {
  QRect rect;
  const QString text = textAt(pos, &rect);
  // A move within the line whose tip is up changes nothing. Before the tip is up, each move
  // restarts the pause, so it appears once the mouse rests.
  if (Showing() && pendingView_ == view && rect == shownRect_) return;
  // 300 ms after a tip went the reshowPause applies, 700 ms after it the initialPause.
  const bool moving = Showing() || (lastShown_.isValid() && lastShown_.elapsed() < 500);
  Hide();
  if (text.isEmpty() || QApplication::mouseButtons() != Qt::NoButton) return;
  pendingView_ = view;
  pendingRect_ = rect;
  pendingText_ = text;
  showTimer_.start(moving ? timing_.reshowPause : timing_.initialPause);
}

void TDescriptionTips::ShowPending() {
  // pendingView_ is a QPointer, so it is null here if the view was destroyed during the pause.
  if (!pendingView_ || !enabled_) return;
  if (!tip_) SetFont(QApplication::font());
  tip_->setText(pendingText_);
  tip_->adjustSize();
  QWidget* viewport = pendingView_->viewport();
  QPoint at = viewport->mapToGlobal(pendingRect_.bottomLeft() + QPoint(0, 2));
  if (QScreen* screen = viewport->screen()) {
    const QRect avail = screen->availableGeometry();
    at.setX(std::min(at.x(), avail.right() - tip_->width()));
    // No room below: with the screen's bottom at 1079, y at 1070 and a height of 20, 1090 is too
    // low, so a line whose top is at 1050 gets its tip at 1050 - 20 - 2 = 1028.
    if (at.y() + tip_->height() > avail.bottom())
      at.setY(viewport->mapToGlobal(pendingRect_.topLeft()).y() - tip_->height() - 2);
  }
  tip_->move(at);
  tip_->show();
  shownRect_ = pendingRect_;
  // A negative hidePause sets no limit: the tip stays until an event hides it.
  if (timing_.hidePause >= 0) hideTimer_.start(timing_.hidePause);
}

bool TDescriptionTips::eventFilter(QObject* watched, QEvent* event) {
  for (const Watched& w : watched_) {
    if (w.viewport != watched) continue;
    switch (event->type()) {
      case QEvent::ToolTip:
        return enabled_;  // the description tip stands in for the ordinary one
      case QEvent::MouseMove:
        if (enabled_ && w.view) Arm(w.view, w.textAt, static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::DragEnter:
      case QEvent::Hide:
        Hide();
        break;
      default:
        break;
    }
    break;
  }
  return false;
}

}  // namespace browse
