// Scanning a tree of 2,000 ZIP files of 100 members each with archives listed as folders,
// against `find TREE -name '*.zip' -exec unzip -l {} \;` listing the same archives, and
// the memory a listed member costs. The tree is made once in a temporary folder.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "ScanBenchSupport.h"
#include "scan/ArchiveListing.h"
#include "support/ZipMaker.h"

namespace {

constexpr int kArchives = 2000;
constexpr int kMembers = 100;

// 20 folders of 100 archives; members named like files of a source tree.
const QTemporaryDir& Tree() {
  static QTemporaryDir dir;
  static bool made = false;
  if (!made) {
    made = true;
    for (int a = 0; a < kArchives; ++a) {
      std::vector<std::pair<QByteArray, QByteArray>> members;
      for (int m = 0; m < kMembers; ++m)
        members.emplace_back(QString("src/part%1/member_%2.txt").arg(m / 10).arg(m).toUtf8(),
                             QByteArray::number(a * kMembers + m));
      const QString folder = QString("%1/folder%2").arg(dir.path()).arg(a / 100);
      QDir().mkpath(folder);
      QFile file(QString("%1/archive_%2.zip").arg(folder).arg(a));
      if (file.open(QIODevice::WriteOnly)) file.write(testsupport::MakeZip(members));
    }
  }
  return dir;
}

void Scan(benchsupport::TScanned& s) {
  scan::TArchiveListing hooks;
  benchsupport::ScanInto(s, Tree().path(), hooks,
                         [](scan::TScanRequest& r) { r.options.archiveTypes.fill(true); });
}

void BM_ScanWithArchives(benchmark::State& state) {
  Tree();
  for (auto _ : state) {
    benchsupport::TScanned s;
    Scan(s);
    benchmark::DoNotOptimize(s.disk);
  }
  // Memory: what the catalogued tree holds per listed member (the pseudo-folders and
  // folders included, so a little above what a member alone costs).
  int members = 0;
  state.counters["bytes_per_member"] = benchsupport::HeapPerItem(
      Scan, [](const TDiskRec& d) { return d.ArchivedFileCount; }, &members);
  state.counters["members"] = members;
  state.counters["name_bytes"] = double(QByteArray("src\\part0\\member_00.txt").size());
}

void BM_FindUnzip(benchmark::State& state) {
  const QByteArray command = "find '" + QFile::encodeName(Tree().path()) +
                             "' -name '*.zip' -exec unzip -l {} \\; > /dev/null";
  benchmark::DoNotOptimize(std::system(command.constData()));
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.constData()));
}

}  // namespace

// The unzip loop goes first and reads the tree once more beforehand: both see a warm cache.
BENCHMARK(BM_FindUnzip)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScanWithArchives)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
