// Scanning a tree of 200,000 files in 20,000 folders (made in a temporary folder, warm
// cache) against find(1) listing the same tree with a stat per entry, and the memory a
// catalogued file costs.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "ScanBenchSupport.h"

namespace {

constexpr int kFolders = 20000;
constexpr int kFilesPerFolder = 10;

// 20 top folders of 1,000 folders each, every folder with 10 files of a few bytes.
const QTemporaryDir& Tree() {
  static QTemporaryDir dir;
  static bool made = false;
  if (!made) {
    made = true;
    const QByteArray content(100, 'x');
    for (int f = 0; f < kFolders; ++f) {
      const QString folder = QString("%1/top%2/folder_%3").arg(dir.path()).arg(f / 1000).arg(f);
      QDir().mkpath(folder);
      for (int i = 0; i < kFilesPerFolder; ++i) {
        QFile file(QString("%1/file_%2.dat").arg(folder).arg(i));
        if (file.open(QIODevice::WriteOnly)) file.write(content.left(i * 10));
      }
    }
  }
  return dir;
}

void Scan(benchsupport::TScanned& s) {
  scan::TScanHooks hooks;
  benchsupport::ScanInto(s, Tree().path(), hooks, [](scan::TScanRequest& r) {
    r.options.ignoreHiddenFiles = r.options.ignoreHiddenFolders = false;
  });
}

void BM_Scan(benchmark::State& state) {
  Tree();
  for (auto _ : state) {
    benchsupport::TScanned s;
    Scan(s);
    benchmark::DoNotOptimize(s.disk);
  }
  // Memory: what the catalogued tree holds, per file.
  int files = 0;
  state.counters["bytes_per_file"] =
      benchsupport::HeapPerItem(Scan, [](const TDiskRec& d) { return d.FileCount; }, &files);
  state.counters["files"] = files;
  state.counters["name_bytes"] = 14;
}

void BM_Find(benchmark::State& state) {
  const QByteArray command =
      "find '" + QFile::encodeName(Tree().path()) + "' -printf '%s %T@\\n' > /dev/null";
  benchmark::DoNotOptimize(std::system(command.constData()));
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.constData()));
}

}  // namespace

// find goes first and reads the tree once more beforehand, so both see a warm cache.
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
