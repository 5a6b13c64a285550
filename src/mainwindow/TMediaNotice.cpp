#include "mainwindow/TMediaNotice.h"

#include <QLabel>
#include <QPushButton>

TMediaNotice::TMediaNotice(QWidget* parent)
    : TNoticeBar("MediaNotice", "MediaNoticeText", QStyle::SP_DriveCDIcon, parent) {
  OfferBtn = AddButton("MediaOfferBtn", QString());
  CloseBtn = AddButton("MediaNoticeCloseBtn", QStringLiteral("Not now"));
  connect(OfferBtn, &QPushButton::clicked, this, [this] {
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
