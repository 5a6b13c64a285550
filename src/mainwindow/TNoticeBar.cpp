#include "mainwindow/TNoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "uiservices/forms/WidgetNames.h"

TNoticeBar::TNoticeBar(const char* name, const char* textName, QStyle::StandardPixmap icon,
                       QWidget* parent)
    : QFrame(parent) {
  setObjectName(name);
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  auto* iconLabel = new QLabel;
  const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
  iconLabel->setPixmap(style()->standardIcon(icon).pixmap(side, side));
  Text = ui::forms::Named(new QLabel, textName);
  Text->setWordWrap(true);
  Text->setTextFormat(Qt::PlainText);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 3, 6, 3);
  row->addWidget(iconLabel);
  row->addWidget(Text, 1);
  hide();
}

QPushButton* TNoticeBar::AddButton(const char* name, const QString& caption) {
  QPushButton* button = ui::forms::Button(name, caption);
  layout()->addWidget(button);
  return button;
}
