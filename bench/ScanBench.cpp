// Scanning a tree of 200,000 files in 20,000 folders (made in a temporary folder, warm
// cache) against find(1) listing the same tree with a stat per entry, and the memory a
// catalogued file costs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "model/Model.h"
#include "scan/DiskScanner.h"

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

struct TScanned {
  DBTree tree;
  DBNode* disk = nullptr;
};

void ScanInto(TScanned& s) {
  DBNode* cat = AddCatalogNode(s.tree, "Bench", NewCatalogRec());
  scan::TScanRequest r;
  r.drive = *scan::DriveOf(Tree().path());
  r.rootPath = scan::RootPathOf(r.drive.mountPoint, QDir(Tree().path()).canonicalPath());
  r.diskName = "Tree";
  r.catalog = cat;
  r.options.ignoreHiddenFiles = r.options.ignoreHiddenFolders = false;
  scan::TScanProgress progress;
  scan::TScanHooks hooks;
  scan::TDiskScanner scanner(progress, hooks);
  s.disk = scanner.ScanDisk(r).disk;
}

void BM_Scan(benchmark::State& state) {
  Tree();
  for (auto _ : state) {
    TScanned s;
    ScanInto(s);
    benchmark::DoNotOptimize(s.disk);
  }
  // Memory: what the catalogued tree holds, per file.
  const size_t before = mallinfo2().uordblks;
  auto* s = new TScanned;
  ScanInto(*s);
  const size_t after = mallinfo2().uordblks;
  const int files = AsDisk(s->disk->Data)->FileCount;
  state.counters["files"] = files;
  state.counters["bytes_per_file"] = double(after - before) / files;
  state.counters["name_bytes"] = 14;
  delete s;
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
