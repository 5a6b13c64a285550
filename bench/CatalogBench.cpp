// Catalog file speed and memory: opening (does not grow with the number of files),
// loading every chain (entries per second, heap bytes per entry), re-saving unchanged
// (next to a plain copy of the same file) and writing in full.
//
//   build/bench/CatalogBench [--benchmark_filter=...]
// The catalogs are generated once into $TMPDIR (10 disks, 20 first-level folders each,
// 5 x 5 nested folders below every one of them).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <map>

#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "support/CatalogBuilder.h"

namespace {

size_t HeapInUse() { return mallinfo2().uordblks; }

QString TempPath(const QString& name) { return QDir::temp().filePath("ondrak-bench-" + name); }

void SaveTo(DBNode* cat, const QString& out) {
  QFile::remove(out);
  TWriteStream w(out);
  WriteCatalog(cat, w);
  w.close();
}

// Generates (once per size) a catalog of `files` files and returns its path.
QString Generated(int64_t files) {
  static std::map<int64_t, QString> made;
  auto it = made.find(files);
  if (it != made.end()) return it->second;
  QString path = TempPath(QString("%1.ctf").arg(files));
  DBTree tree;
  testsupport::CatalogBuilder b(tree, "Bench");
  std::vector<DBNode*> folders;
  for (int d = 0; d < 10; ++d) {
    DBNode* disk = b.disk("Disk " + QByteArray::number(d));
    for (int i = 0; i < 20; ++i) {
      DBNode* top = b.folder(disk, "Folder " + QByteArray::number(i));
      folders.push_back(top);
      for (int j = 0; j < 5; ++j) {
        DBNode* mid = b.folder(top, "Sub " + QByteArray::number(j));
        folders.push_back(mid);
        for (int k = 0; k < 5; ++k)
          folders.push_back(b.folder(mid, "Leaf " + QByteArray::number(k)));
      }
    }
  }
  for (int64_t n = 0; n < files; ++n) {
    DBNode* holder = folders[n % folders.size()];
    b.file(holder, "file_" + QByteArray::number(n).rightJustified(8, '0') + ".dat",
           1000 + n % 65536, n % 50 == 0 ? QByteArray("A description") : QByteArray());
  }
  SaveTo(b.catalog(), path);
  made[files] = path;
  return path;
}

void LoadAll(DBNode* cat) {
  for (DBNode* d : cat->children()) EnsureSubfolders(d, true, true);
}

void BM_Open(benchmark::State& state) {
  QString path = Generated(state.range(0));
  size_t heap = 0;
  for (auto _ : state) {
    DBTree tree;
    size_t before = HeapInUse();
    DBNode* cat = ReadCatalogFile(tree, path);
    heap = HeapInUse() - before;
    benchmark::DoNotOptimize(cat);
  }
  state.counters["heap_bytes"] = static_cast<double>(heap);
  state.counters["file_bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_Open)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Folder levels are read before the clock starts: this measures the file chains.
void BM_LoadEveryChain(benchmark::State& state) {
  QString path = Generated(state.range(0));
  double perEntry = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DBTree tree;
    DBNode* cat = ReadCatalogFile(tree, path);
    for (DBNode* d : cat->children()) EnsureSubfolders(d, true, false);
    size_t before = HeapInUse();
    state.ResumeTiming();
    LoadAll(cat);
    state.PauseTiming();
    // Heap per entry, less the bytes of its name: the overhead of a loaded entry.
    int64_t entries = 0, nameBytes = 0;
    std::vector<DBNode*> stack(cat->children().begin(), cat->children().end());
    while (!stack.empty()) {
      DBNode* n = stack.back();
      stack.pop_back();
      for (TFileEntryRec* e = n->Data->Next; e; e = e->Next, ++entries) nameBytes += e->NameLength;
      stack.insert(stack.end(), n->children().begin(), n->children().end());
    }
    perEntry = (double(HeapInUse() - before) - nameBytes) / entries;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["heap_per_entry_minus_name"] = perEntry;
}
BENCHMARK(BM_LoadEveryChain)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ResaveUnchanged(benchmark::State& state) {
  QString path = Generated(state.range(0));
  DBTree tree;
  DBNode* cat = ReadCatalogFile(tree, path);
  for (auto _ : state) SaveTo(cat, TempPath("resave.ctf"));
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_ResaveUnchanged)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The yardstick for the re-save: a plain copy of the same file.
void BM_PlainCopy(benchmark::State& state) {
  QString path = Generated(state.range(0));
  QString out = TempPath("copy.ctf");
  for (auto _ : state) {
    QFile::remove(out);
    QFile::copy(path, out);
  }
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_PlainCopy)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_WriteFull(benchmark::State& state) {
  QString path = Generated(state.range(0));
  DBTree tree;
  DBNode* cat = ReadCatalogFile(tree, path);
  for (DBNode* d : cat->children()) AsDisk(d->Data)->Modified = true;
  for (auto _ : state) SaveTo(cat, TempPath("full.ctf"));
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_WriteFull)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
