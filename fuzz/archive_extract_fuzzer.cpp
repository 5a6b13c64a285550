// libFuzzer target: one input is one archive file, extracted completely into a scratch
// folder (walks, extractors and decoders together). Written files are removed after each
// input.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "archives/Extractors.h"
#include "archives/TypeDetection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir(QDir::tempPath() + "/ondrak-fuzz-XXXXXX");
  const QString path = dir.filePath("fuzz.tar");
  const QString out = dir.filePath("out");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  std::unique_ptr<archives::TUnBase> x =
      archives::MakeExtractor(archives::DetectArchiveType(path).type);
  if (x) {
    x->SetArchiveFile(path);
    x->SetExtractDir(out);
    x->OnError = [](int, const QString&, const QString&) {};
    x->Extract();
  }
  QDir(out).removeRecursively();
  return 0;
}
