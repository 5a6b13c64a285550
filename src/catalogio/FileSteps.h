#pragma once
// The file-system steps of saving a catalog: free space, private temporary files, the
// .BAK copy, copies between file systems, and the final rename. Each step that can fail
// reports the system's reason; none of them ever removes the file at the target path.
#include <sys/types.h>

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <optional>

namespace catalogio {

// Bytes free to the user on the file system holding `folder`; nothing when unknown.
std::optional<int64_t> FreeSpace(const QString& folder);

// The file `path` finally names: symbolic links on the way resolved, also when their
// last target does not exist yet. Made absolute.
QString ResolveLinks(const QString& path);

// Device and inode of an existing file.
struct TFileId {
  dev_t dev;
  ino_t ino;
  bool operator==(const TFileId&) const = default;
};
std::optional<TFileId> FileIdOf(const QString& path);

// Whether two names lead to the same file: the same device and inode when both exist,
// else the same canonical absolute path.
bool SameCatalogFile(const QString& a, const QString& b);

// A temporary file no one else can reach: it lies in a new folder of mode 0700 whose
// name starts with "ctf", created exclusively inside `parent`. Both go when this object
// does, unless the file was moved away (then only the folder goes) or kept. The folder is
// locked (flock) while this object lives, which tells a live save's folder from one that a
// killed program left behind.
class TPrivateTemp {
 public:
  // Raises EWriteError when the folder cannot be created.
  explicit TPrivateTemp(const QString& parent);
  ~TPrivateTemp();
  TPrivateTemp(const TPrivateTemp&) = delete;
  TPrivateTemp& operator=(const TPrivateTemp&) = delete;
  const QString& filePath() const { return filePath_; }
  void keep() { dir_.setAutoRemove(false); }

 private:
  QTemporaryDir dir_;
  QString filePath_;
  int lockFd_ = -1;
};

// A file in a temporary folder that marks it as holding the only complete copy of a
// catalog: never removed as stale.
inline constexpr char kKeptCopyMark[] = "interrupted";

// Removes the temporary folders of saves in `folder` that no live program owns (unlocked,
// older than a minute, not marked as a kept copy); never a live save's.
void RemoveStaleTemporaries(const QString& folder);

// Copies `from` into the new file `to` (created exclusively) and makes it durable.
// Raises EWriteError.
void CopyFileDurably(const QString& from, const QString& to);

// Gives `file` the permission bits and group of `model` (an existing file); on file
// systems without them nothing changes.
void CopyPermissions(const QString& model, const QString& file);

// Makes `bak` hold what `file` holds now, without touching `file`: a hard link, or a copy
// where the file system has none, put in place by one rename over any previous `bak`.
// Raises EWriteError.
void MakeBackup(const QString& file, const QString& bak);

// Whether a file can be created at `path` (which names no file yet): an empty file is
// created exclusively and removed again.
bool CanCreateFile(const QString& path);

// rename(2) and unlink(2): 0 or the system's error number.
int RenameFile(const QString& from, const QString& to);
int RemoveFile(const QString& path);

// Makes the renames inside `folder` durable.
void SyncFolder(const QString& folder);

// The text of a system error number.
QString SystemErrorText(int err);

// Tests make steps fail: the hook gets the step's name ("link", "copy", "rename",
// "remove", "folder") and returns the error number to fail with, or 0.
void SetFileStepFault(std::function<int(const char* step)> hook);

}  // namespace catalogio
