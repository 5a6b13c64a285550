#pragma once
// One writer at a time on a catalog. Whoever changes a catalog file holds an exclusive
// advisory lock while it reads, checks and replaces it: ondrak-cli from reading the
// catalog to the rename of the new file, the desktop program for the length of a save.
//
// The lock is an open-file-description lock (fcntl F_OFD_SETLK) on a small file beside the
// catalog, ".NAME.lock". Not on the catalog itself: a save replaces the catalog by a
// rename, so a lock on the old inode would not keep out a writer that opens the new one.
// An OFD lock belongs to its descriptor (not to the process, so closing some other
// descriptor of the file never drops it, and two threads do not share it), ends with the
// process however it ends, and is a byte-range lock, the kind NFS (NLM, NFSv4) and SMB
// carry to the server. The holder removes the lock file before it lets go; a waiter that
// gets a lock on a file no longer at the name tries again, so the folder keeps no lock
// files and no two writers ever hold locks on different files.
#include <QString>
#include <functional>
#include <memory>

namespace catalogio {

// The lock file of a catalog: hidden, beside the file its name finally leads to.
QString LockFileName(const QString& catalogFile);

class TCatalogLock {
 public:
  ~TCatalogLock();
  TCatalogLock(const TCatalogLock&) = delete;
  TCatalogLock& operator=(const TCatalogLock&) = delete;

  // Waits up to `waitSeconds` (0: not at all) for the lock of `catalogFile`. `waiting` is
  // called once when the wait has lasted a second; `breathe` between attempts. Nothing
  // when the time ran out or the lock file cannot be made; `error` says why.
  static std::unique_ptr<TCatalogLock> Acquire(const QString& catalogFile, int waitSeconds,
                                               const std::function<void()>& waiting,
                                               const std::function<void()>& breathe,
                                               QString* error);
  const QString& CatalogFile() const { return catalog_; }

 private:
  TCatalogLock(QString catalog, QString lockFile, int fd);
  QString catalog_;
  QString lockFile_;
  int fd_;
};

}  // namespace catalogio
