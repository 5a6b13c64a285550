/*
 * Carries out the file system steps of a save with POSIX calls, from the private temporary folder
 * to the final rename and folder sync. Renaming and removing return an errno value, 0 for success,
 * so that the caller can retry or ask, while copying, the backup and the temporary folder throw
 * EWriteError. Files that exist are compared by device and inode, since one file can have several
 * paths.
 */
#include "catalogio/FileSteps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "util/StreamErrors.h"

namespace catalogio {

namespace {

std::function<int(const char*)> g_fault;

// A non-zero answer stands for the errno of the named step: ENOSPC for "copy" makes
// CopyFileDurably throw before it opens a file. Without a hook the steps run as usual.
int Fault(const char* step) { return g_fault ? g_fault(step) : 0; }

QByteArray Enc(const QString& path) { return QFile::encodeName(path); }

[[noreturn]] void FailWriting(const QString& file, int err) {
  throw EWriteError(QString("Error writing %1: %2").arg(file, SystemErrorText(err)));
}

// The absolute path with its folder made canonical where that folder exists, so that two
// spellings of a file that does not exist yet still compare equal.
QString CanonicalName(const QString& path) {
  QFileInfo fi(path);
  QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
  if (folder.isEmpty()) folder = QDir::cleanPath(fi.absolutePath());
  return folder + '/' + fi.fileName();
}

}  // namespace

void SetFileStepFault(std::function<int(const char*)> hook) { g_fault = std::move(hook); }

QString SystemErrorText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

std::optional<int64_t> FreeSpace(const QString& folder) {
  struct statvfs st;
  if (::statvfs(Enc(folder).constData(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

QString ResolveLinks(const QString& path) {
  QString p = QFileInfo(path).absoluteFilePath();
  // As many steps as the system itself follows before it gives up (ELOOP).
  for (int step = 0; step < 40; ++step) {
    struct stat st;
    if (::lstat(Enc(p).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(Enc(p).constData(), target, sizeof target);
    if (n <= 0) break;
    // readlink adds no terminator, hence the length n. A relative target counts from the link's
    // folder: /c/a.cat leading to ../d/b.cat gives /c/../d/b.cat, while an absolute one replaces
    // the path.
    p = QDir(QFileInfo(p).absolutePath()).filePath(QFile::decodeName(QByteArray(target, n)));
  }
  return p;
}

std::optional<TFileId> FileIdOf(const QString& path) {
  struct stat st;
  if (path.isEmpty() || ::stat(Enc(path).constData(), &st) != 0) return std::nullopt;
  return TFileId{st.st_dev, st.st_ino};
}

bool SameCatalogFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const std::optional<TFileId> ia = FileIdOf(a), ib = FileIdOf(b);
  // When only one of the two is found the answer is false; names are compared only when neither
  // is.
  if (ia || ib) return ia == ib;
  return CanonicalName(a) == CanonicalName(b);
}

TPrivateTemp::TPrivateTemp(const QString& parent) : dir_(QDir(parent).filePath("ctfXXXXXX")) {
  if (int err = Fault("folder")) FailWriting(parent, err);
  if (!dir_.isValid())
    throw EWriteError(
        QString("Can not create a temporary file in %1: %2").arg(parent, dir_.errorString()));
  filePath_ = dir_.filePath("catalog.tmp");
  // The lock marks the folder as in use for RemoveStaleTemporaries. The system drops it when the
  // process ends, even when it is killed.
  lockFd_ = ::open(Enc(dir_.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lockFd_ >= 0) ::flock(lockFd_, LOCK_EX | LOCK_NB);
}

TPrivateTemp::~TPrivateTemp() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

void RemoveStaleTemporaries(const QString& folder) {
  // A folder just made may not be locked by its owner yet.
  const QDateTime settled = QDateTime::currentDateTime().addSecs(-60);
  const QStringList names = QDir(folder).entryList({"ctf??????"}, QDir::Dirs | QDir::Hidden);
  for (const QString& name : names) {
    const QString path = QDir(folder).filePath(name);
    const QFileInfo info(path);
    if (info.isSymLink() || info.lastModified() > settled ||
        QFileInfo::exists(QDir(path).filePath(kKeptCopyMark)))
      continue;
    // Getting the lock shows that no owner holds the folder any more, and it is kept during the
    // removal. O_NOFOLLOW covers a folder replaced by a link since the check above.
    const int fd = ::open(Enc(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Where the file system has no such locks the folder counts as owned.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) QDir(path).removeRecursively();
    ::close(fd);
  }
}

void CopyFileDurably(const QString& from, const QString& to) {
  if (int err = Fault("copy")) FailWriting(to, err);
  const int in = ::open(Enc(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw EWriteError(QString("Can not read %1: %2").arg(from, SystemErrorText(errno)));
  // O_EXCL makes sure that the file is this call's own, so that a later failure can unlink it
  // without losing an existing one.
  const int out = ::open(Enc(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    FailWriting(to, err);
  }
  auto fail = [&](int err) {
    ::close(in);
    ::close(out);
    ::unlink(Enc(to).constData());
    FailWriting(to, err);
  };
  constexpr size_t kChunk = 1 << 18;
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  for (;;) {
    ssize_t n = ::read(in, buffer.get(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      // A write may take less than it was given: of 262144 bytes 200000 may go first, then 62144
      // from offset 200000.
      ssize_t w = ::write(out, buffer.get() + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) fail(errno);
      done += w;
    }
  }
  // Synced before the caller renames the copy, as a crash could otherwise leave the target name on
  // incomplete data.
  if (::fsync(out) != 0) fail(errno);
  ::close(in);
  // Closing can report a late write error too. fail is not used here because both descriptors have
  // been closed already.
  if (::close(out) != 0) {
    const int err = errno;
    ::unlink(Enc(to).constData());
    FailWriting(to, err);
  }
}

void CopyPermissions(const QString& model, const QString& file) {
  struct stat st;
  if (::stat(Enc(model).constData(), &st) != 0) return;
  // File systems without owners (FAT) refuse both; the file keeps what it got then.
  [[maybe_unused]] const int groupSet =
      ::chown(Enc(file).constData(), static_cast<uid_t>(-1), st.st_gid);
  // Comes after chown, which can clear the set-id bits. The mask drops the file type: 0100640
  // becomes 0640.
  [[maybe_unused]] const int modeSet = ::chmod(Enc(file).constData(), st.st_mode & 07777);
}

// A hard link keeps the old content under a second name without copying it; where linking fails, a
// copy takes its place. It is made in a temporary folder because link refuses an existing name,
// while the rename replaces an older backup in one step.
void MakeBackup(const QString& file, const QString& bak) {
  TPrivateTemp temp(QFileInfo(bak).absolutePath());
  int err = Fault("link");
  if (!err && ::link(Enc(file).constData(), Enc(temp.filePath()).constData()) != 0) err = errno;
  if (err) {
    CopyFileDurably(file, temp.filePath());
    CopyPermissions(file, temp.filePath());
  }
  if (int e = RenameFile(temp.filePath(), bak))
    throw EWriteError(
        QString("Can not create the backup file %1: %2").arg(bak, SystemErrorText(e)));
}

bool CanCreateFile(const QString& path) {
  const int fd = ::open(Enc(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST;  // it appeared meanwhile: the save replaces it
  ::close(fd);
  ::unlink(Enc(path).constData());
  return true;
}

int RenameFile(const QString& from, const QString& to) {
  if (int err = Fault("rename")) return err;
  return ::rename(Enc(from).constData(), Enc(to).constData()) == 0 ? 0 : errno;
}

int RemoveFile(const QString& path) {
  if (int err = Fault("remove")) return err;
  return ::unlink(Enc(path).constData()) == 0 ? 0 : errno;
}

// A rename is a change to the folder, so it is only sure to outlast a crash once the folder is
// synced. A failure is not reported: the new file already has its name by then.
void SyncFolder(const QString& folder) {
  const int fd = ::open(Enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace catalogio
