// Every input the catalog reader's fuzzer found a crash, a leak or an unreadable save with
// is fed again to the fuzzer's own steps; the sanitizer build catches a leak coming back.
#include <gtest/gtest.h>

#include <QDir>

#include "CatalogReaderEntry.h"
#include "support/TestSupport.h"

namespace {

TEST(FuzzCorpus, EveryKeptInputIsReadAndSavedSafely) {
  const QDir corpus(testsupport::dataDir() + "/catalogs/fuzz");
  const QStringList inputs = corpus.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(inputs.isEmpty());
  for (const QString& name : inputs) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = testsupport::readFile(corpus.filePath(name));
    FuzzCatalogReader(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  }
}

}  // namespace
