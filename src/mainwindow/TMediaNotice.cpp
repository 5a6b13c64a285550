/*
 * Builds a hidden bar with an icon, a text and two buttons, and reuses it for successive offers.
 * Offer fills in the texts and the mount point and shows the bar; the offer button then hides it
 * and emits Taken with that mount point, while the other button merely hides it.
 */
#include "mainwindow/TMediaNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "uiservices/forms/WidgetNames.h"

using ui::forms::Button;
using ui::forms::Named;

TMediaNotice::TMediaNotice(QWidget* parent) : QFrame(parent) {
  setObjectName("MediaNotice");
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  auto* icon = new QLabel;
  const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
  icon->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(side, side));
  Text = Named(new QLabel, "MediaNoticeText");
  Text->setWordWrap(true);
  // Left to detect the format itself, QLabel would render text that looks like HTML as markup.
  Text->setTextFormat(Qt::PlainText);
  OfferBtn = Button("MediaOfferBtn", QString());
  CloseBtn = Button("MediaNoticeCloseBtn", QStringLiteral("Not now"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 3, 6, 3);
  row->addWidget(icon);
  row->addWidget(Text, 1);
  row->addWidget(OfferBtn);
  row->addWidget(CloseBtn);
  hide();
  connect(OfferBtn, &QPushButton::clicked, this, [this] {
    // Hiding comes before the signal, so a directly connected slot that makes a new offer leaves
    // the bar visible.
    hide();
    emit Taken(mountPoint_);
  });
  connect(CloseBtn, &QPushButton::clicked, this, &QWidget::hide);
}

void TMediaNotice::Offer(const QString& text, const QString& caption, const QString& mountPoint) {
  Text->setText(text);
  OfferBtn->setText(caption);
  mountPoint_ = mountPoint;
  show();
}
