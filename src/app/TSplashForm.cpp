/*
 * Builds a small fixed-size window in the middle of the primary screen and starts the timer that
 * closes it. Closing also deletes it, so a caller that keeps a pointer needs one that notices,
 * such as QPointer.
 */
#include "app/TSplashForm.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "mainwindow/TIconCache.h"

namespace app {

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("SplashForm");
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0x1f, 0x3f, 0x66));
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
  auto* icon = new QLabel;
  icon->setPixmap(browse::TIconCache::Resource("MAINICON").pixmap(72, 72));
  icon->setAlignment(Qt::AlignCenter);
  auto* name = new QLabel("<span style='font-size:22pt; font-weight:600'>Ondrak</span>");
  name->setAlignment(Qt::AlignCenter);
  TextLabel = new QLabel("Initializing...");
  TextLabel->setObjectName("TextLabel");
  TextLabel->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 28, 40, 20);
  layout->addWidget(icon);
  layout->addWidget(name);
  layout->addSpacing(12);
  layout->addWidget(TextLabel);
  setFixedSize(340, 220);
  // Needs the fixed size set above: rect().center() is then (169, 109), the offset from the
  // window's corner to its middle.
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
  closeTimer_.setSingleShot(true);
  connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
  closeTimer_.start(3500);
}

void TSplashForm::SetText(const QString& text) {
  TextLabel->setText(text);
  // Painted at once, because a busy start-up may not return to the event loop before the next
  // text.
  TextLabel->repaint();
}

}  // namespace app
