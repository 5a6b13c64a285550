// Offering to catalogue a removable medium the moment it is mounted: a notice above the
// panes, and the add/update-disk dialog with the medium's drive selected once the user
// takes the offer. Nothing is scanned before that.
#include <QVBoxLayout>

#include "adddisk/AddDiskState.h"
#include "adddisk/InsertedMedium.h"
#include "mainwindow/TCatalogNotice.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TMediaNotice.h"
#include "media/MediaWatcher.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

QWidget* TMainForm::WithNotices(QWidget* panes) {
  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  mediaNotice_ = new TMediaNotice;
  column->addWidget(mediaNotice_);
  catalogNotice_ = new TCatalogNotice;
  column->addWidget(catalogNotice_);
  column->addWidget(panes, 1);
  connect(mediaNotice_, &TMediaNotice::Taken, this, &TMainForm::TakeMediumOffer);
  return central;
}

void TMainForm::WatchInsertedMedia(media::TMediaWatcher* watcher) {
  connect(watcher, &media::TMediaWatcher::MediumMounted, this, &TMainForm::MediumMounted);
}

void TMainForm::MediumMounted(const QString& mountPoint) {
  if (!settings_.InsertedMediaCheck || closing_) return;
  // Without an open catalog there is nothing to add the medium to; the user who wants a
  // new catalog for it makes one and adds the disk as always.
  const adddisk::TMediumOffer offer =
      adddisk::OfferForMedium(session_.Tree(), SelectedNode(), mountPoint);
  if (!offer.catalog) return;
  const QString medium =
      offer.label.isEmpty()
          ? QStringLiteral("at %1").arg(mountPoint)
          : QStringLiteral("\"%1\" at %2").arg(util::DisplayText(offer.label), mountPoint);
  const QString catalog = util::DisplayText(offer.catalog->Text);
  if (offer.disk)
    mediaNotice_->Offer(QStringLiteral("The medium %1 is the disk \"%2\" of the catalog \"%3\".")
                            .arg(medium, util::DisplayText(offer.disk->Text), catalog),
                        QStringLiteral("Update Disk..."), mountPoint);
  else
    mediaNotice_->Offer(QStringLiteral("A medium was mounted %1. Add it to the catalog \"%2\"?")
                            .arg(medium, catalog),
                        QStringLiteral("Add Disk..."), mountPoint);
}

void TMainForm::TakeMediumOffer(const QString& mountPoint) {
  // The catalogs or the medium may have changed since the offer: it is made anew.
  const adddisk::TMediumOffer offer =
      adddisk::OfferForMedium(session_.Tree(), SelectedNode(), mountPoint);
  if (offer.drive.mountPoint.isEmpty()) {
    ui::Ui().MessageBox(QStringLiteral("Add New Disk"),
                        QStringLiteral("The medium at %1 is no longer mounted.").arg(mountPoint),
                        ui::mbOK, ui::MsgIcon::Information);
    return;
  }
  if (!offer.catalog) return;
  MenuAddDiskClick(
      offer.disk ? adddisk::TAddDiskMode::amUpdateDisk : adddisk::TAddDiskMode::amNewDisk,
      offer.disk, offer.drive.mountPoint);
}
