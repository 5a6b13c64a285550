/*
 * Builds a TFileIdentity from a single stat or fstat call, so its fields belong to the same
 * moment.
 */
#include "util/FileIdentity.h"

#include <sys/stat.h>

#include <QFile>

namespace {

// Seconds and nanoseconds are joined in one count: 2 s and 5 ns become 2000000005.
TFileIdentity FromStat(const struct stat& st) {
  constexpr int64_t kNs = 1000000000;
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * kNs + st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec * kNs + st.st_ctim.tv_nsec};
}

}  // namespace

std::optional<TFileIdentity> IdentityOfPath(const QString& path) {
  struct stat st;
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return FromStat(st);
}

std::optional<TFileIdentity> IdentityOfDescriptor(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return FromStat(st);
}
