#pragma once
// A compare the main window runs (to media, or of a folder's files with catalogs): the
// job, its progress window, and the session kept busy for as long as it runs.
#include "catalogio/CatalogSession.h"
#include "compare/CompareJob.h"
#include "compare/forms/TWaitCompareForm.h"

struct TRunningCompare {
  TRunningCompare(catalogio::TCatalogSession& session, DBNode* node,
                  const scan::TScanOptions& options, QWidget* owner)
      : operation(session), progress(owner), job(node, options, progress) {}

  catalogio::TCatalogSession::TOperation operation;
  compare::forms::TWaitCompareForm progress;
  compare::TCompareJob job;  // last: it goes first, cancelled and waited for
};

struct TRunningCheck {
  template <class... Args>
  explicit TRunningCheck(catalogio::TCatalogSession& session, Args&&... args)
      : operation(session), job(std::forward<Args>(args)...) {}

  catalogio::TCatalogSession::TOperation operation;
  compare::TCheckJob job;
};
