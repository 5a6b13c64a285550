// Importing a Quillbox database of 25,000, 50,000 and 100,000 files, one description to
// every fifth file record, on 20 disks of folders holding 50 files and an archive each: the
// import should grow linearly with the number of files (items per second about equal).
//
//   build/bench/QuillboxImportBench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "descriptions/QuillboxImport.h"
#include "descriptions/QuillboxWriter.h"
#include "model/Model.h"

namespace {

constexpr int kDisks = 20;
constexpr int kFilesPerFolder = 50;
constexpr int kMembersPerArchive = 10;

// Writes a database of `files` file records (archives and members included), one in five
// described.
QString Database(QTemporaryDir& dir, int64_t files) {
  quillboxtest::QuillboxWriter w;
  w.header = "Benchmark";
  for (int d = 1; d <= kDisks; ++d)
    w.disk(int16_t(d), "DISK " + QByteArray::number(d), 3, 500000000);
  const int64_t perDisk = files / kDisks;
  int64_t written = 0;
  auto described = [&](int16_t disk, int index) {
    if (++written % 5 == 0)
      w.describe(disk, index, "Description of file " + QByteArray::number(written));
  };
  for (int d = 1; d <= kDisks; ++d) {
    const int16_t disk = int16_t(d);
    for (int64_t n = 0; n < perDisk;) {
      w.dir(disk, "DIR" + QByteArray::number(n / kFilesPerFolder));
      for (int i = 0; i < kFilesPerFolder - kMembersPerArchive - 1 && n < perDisk; ++i, ++n)
        described(disk, w.file(disk, "FILE" + QByteArray::number(n % 10000) + ".DAT", 1000 + i));
      if (n < perDisk) {
        described(disk, w.archive(disk, "PACK.ZIP", 5000));
        ++n;
        for (int i = 0; i < kMembersPerArchive && n < perDisk; ++i, ++n)
          described(disk, w.file(disk, "MEMBER" + QByteArray::number(i) + ".TXT", 100));
        w.up(disk);
      }
      w.up(disk);
    }
  }
  return w.write(dir.path(), "BENCH");
}

void BM_ImportQuillbox(benchmark::State& state) {
  QTemporaryDir dir;
  const QString dsk = Database(dir, state.range(0));
  for (auto _ : state) {
    DBTree tree;
    DBNode* cat = descriptions::ImportQuillbox(tree, dsk);
    benchmark::DoNotOptimize(cat);
    state.PauseTiming();
    if (cat) DeleteItemNode(cat);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportQuillbox)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
