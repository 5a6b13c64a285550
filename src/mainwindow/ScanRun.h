#pragma once
// A disk scan the main window runs: the job, its progress window, and the session kept
// busy (deferred work waits) for as long as it runs.
#include "adddisk/AddDiskRun.h"
#include "catalogio/CatalogSession.h"
#include "scan/forms/TWaitUpdateForm.h"

struct TRunningScan {
  TRunningScan(catalogio::TCatalogSession& session, const scan::TScanRequest& request,
               QWidget* owner)
      : operation(session), progress(owner), job(request, progress) {}

  catalogio::TCatalogSession::TOperation operation;
  scan::forms::TWaitUpdateForm progress;
  adddisk::TAddDiskJob job;  // last: it goes first, cancelled and waited for
};
