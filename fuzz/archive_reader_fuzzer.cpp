// libFuzzer target: one input is one archive file, listed by the directory reader. The
// file is named .tar so that the TAR test is tried too; the reader under test follows from
// the contents, so each format's seeds fuzz that format's walk.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "archives/ArchiveReader.h"

namespace {

QString FuzzFile() {
  static QTemporaryDir dir(QDir::tempPath() + "/ondrak-fuzz-XXXXXX");
  return dir.filePath("fuzz.tar");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = FuzzFile();
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  archives::ArchiveReader reader;
  reader.SetArchiveFile(path);
  qint64 names = 0;
  reader.OnRead = [&](archives::ArchiveReader& r, qint64, int) { names += r.Member().name.size(); };
  reader.OnError = [](int, const QString&, const QString&) {};
  reader.Activate();
  return names < 0;
}
