/*
 * Turns timer ticks into saves at idle time: a tick sets the mark, and IdleStep takes it once the
 * session is free.
 */
#include "catalogio/AutoSave.h"

#include "catalogio/CatalogSession.h"
#include "model/Model.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"

namespace catalogio {

TAutoSave::TAutoSave(TCatalogSession& session, settings::TSettings& settings, QObject* parent)
    : QObject(parent), session_(session), settings_(settings) {
  connect(&timer_, &QTimer::timeout, this, &TAutoSave::MarkPending);
  connect(&settings_, &settings::TSettings::Applied, this, &TAutoSave::ReadSettings);
  ReadSettings();
}

void TAutoSave::ReadSettings() {
  // Minutes to milliseconds: 5 gives 300000.
  timer_.setInterval(settings_.AutoSaveEdit * 60000);
  if (settings_.AutoSaveCheck)
    timer_.start();
  else
    timer_.stop();
}

bool TAutoSave::IdleStep() {
  if (!pending_ || session_.Busy()) return false;
  // Cleared before saving, so that a tick arriving during the saves is kept for another run.
  pending_ = false;
  ReadSettings();
  if (!settings_.AutoSaveCheck) return false;
  ui::Ui().SetStatus("Starting AutoSave...", true);
  const std::vector<DBNode*> roots = session_.Tree().roots();
  for (DBNode* root : roots)
    if (AsCatalog(root->Data)->Modified) session_.SaveCatalog(root, false);
  ui::Ui().SetStatus({}, false);
  // Starting a running timer restarts it, so the next interval counts from the end of the saves.
  ReadSettings();
  return true;
}

}  // namespace catalogio
