#pragma once
// The bar above the panes that offers to catalogue a medium just mounted. It asks nothing
// modally: the user takes the offer, closes the bar, or goes on working.
#include "mainwindow/TNoticeBar.h"

class TMediaNotice : public TNoticeBar {
  Q_OBJECT
 public:
  explicit TMediaNotice(QWidget* parent = nullptr);

  // Shows `text` with the offer `caption` for the medium at `mountPoint`, in place of any
  // earlier offer.
  void Offer(const QString& text, const QString& caption, const QString& mountPoint);
  QString MountPoint() const { return mountPoint_; }

  QPushButton* OfferBtn;
  QPushButton* CloseBtn;

 signals:
  // The offer was taken; the bar has closed.
  void Taken(const QString& mountPoint);

 private:
  QString mountPoint_;
};
