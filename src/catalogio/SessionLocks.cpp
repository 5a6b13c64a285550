// The session's side of one writer at a time: the locks a command holds for its whole
// run, and the lock a save takes for its own length.
#include <algorithm>

#include "catalogio/CatalogSession.h"
#include "catalogio/FileSteps.h"
#include "uiservices/UiServices.h"

namespace catalogio {

// Compares lock file names rather than catalog paths, so two spellings that lead to one lock file
// count as the same lock. The result still belongs to heldLocks_.
const TCatalogLock* TCatalogSession::HeldLock(const QString& file) const {
  const QString lockFile = LockFileName(file);
  for (const auto& lock : heldLocks_)
    if (LockFileName(lock->CatalogFile()) == lockFile) return lock.get();
  return nullptr;
}

// Null means the lock was not obtained and the user has already seen why, so callers just give up.
// A set lockNotice_ takes the waiting notice in place of the status line and the wait window.
std::unique_ptr<TCatalogLock> TCatalogSession::AcquireLock(const QString& file) const {
  const QString notice = "Waiting for " + file + ", which another program is saving...";
  QString error;
  auto lock = TCatalogLock::Acquire(
      file, lockWaitSeconds_,
      [&] {
        if (lockNotice_) {
          lockNotice_(notice);
          return;
        }
        ui::Ui().SetStatus(notice, true);
        if (ui::Ui().WaitShowing()) ui::Ui().SetWaitText(notice);
      },
      [] { ui::Ui().ProcessEvents(); }, &error);
  if (!lock) ui::Ui().MessageBox("Catalog in use", error, ui::mbOK, ui::MsgIcon::Error);
  return lock;
}

bool TCatalogSession::LockCatalogFiles(const QStringList& files) {
  std::vector<std::pair<QString, QString>> order;  // lock file, catalog
  for (const QString& file : files)
    if (!HeldLock(file)) order.emplace_back(LockFileName(file), file);
  // One common order keeps two programs that lock the same catalogs from each waiting for what the
  // other holds. Sorting also puts equal lock files side by side, as std::unique needs.
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              order.end());
  // All or nothing: an early return destroys the locks gathered here, and heldLocks_ gains them
  // only after the last one succeeded.
  std::vector<std::unique_ptr<TCatalogLock>> taken;
  for (const auto& entry : order) {
    std::unique_ptr<TCatalogLock> lock = AcquireLock(entry.second);
    if (!lock) return false;
    taken.push_back(std::move(lock));
  }
  for (auto& lock : taken) heldLocks_.push_back(std::move(lock));
  return true;
}

}  // namespace catalogio
