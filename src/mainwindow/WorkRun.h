#pragma once
// A command's long part run by the main window as a background job (jobs::TRun): the job,
// what it is called in the tips of the commands that wait for it, the disks it reads
// (their chains held), the part that follows on the window's thread, and the session kept
// busy meanwhile.
#include <QString>
#include <functional>

#include "catalogio/CatalogSession.h"
#include "jobs/Job.h"
#include "model/Model.h"

struct TRunningWork {
  TRunningWork(catalogio::TCatalogSession& session, QString what, std::vector<DBNode*> disks)
      : operation(session), what(std::move(what)), disks(disks), hold(std::move(disks)) {}

  catalogio::TCatalogSession::TOperation operation;
  QString what;
  std::vector<DBNode*> disks;
  TChainHold hold;
  std::function<void()> then;
  jobs::TJob job;  // last: it goes first, cancelled and waited for
};
