// Main window speed: opening a catalog of 1,000,000 files into the window, listing a
// folder of 100,000 files (its chain read from the file, and again once loaded) and
// sorting those lines (by name and by size in turn). Runs offscreen.
//
//   build/bench/MainWindowBench [--benchmark_filter=...]
// The catalogs are generated once into $TMPDIR.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <memory>

#include "catalogfile/CatalogWriter.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "support/CatalogBuilder.h"
#include "WindowBenchSupport.h"
#include "support/WindowSession.h"

namespace {

size_t HeapInUse() { return mallinfo2().uordblks; }

QString TempPath(const QString& name) { return QDir::temp().filePath("ondrak-bench-" + name); }

// One disk whose folder "Big" holds `bigFolder` files, and `spread` more files in 1,000
// other folders.
QString Generated(const QString& name, int64_t bigFolder, int64_t spread) {
  const QString path = TempPath(name);
  // A file left by an earlier run is taken by its name alone, so a change to the counts or the
  // layout below needs a new name or the old file deleted.
  if (QFile::exists(path)) return path;
  DBTree tree;
  testsupport::CatalogBuilder b(tree, "Bench");
  DBNode* disk = b.disk("Disk");
  DBNode* big = b.folder(disk, "Big");
  // 7919 shares no factor with 1,000 or 100,000, so every number below bigFolder comes up once,
  // but out of order: with 100,000 files, n = 1 gives 7919 and n = 13 gives 102947 % 100000 =
  // 2947.
  for (int64_t n = 0; n < bigFolder; ++n)
    b.file(big,
           "file_" + QByteArray::number((n * 7919) % bigFolder).rightJustified(8, '0') + ".dat",
           1000 + n % 65536);
  std::vector<DBNode*> folders;
  for (int i = 0; i < 1000; ++i)
    folders.push_back(b.folder(disk, "Folder " + QByteArray::number(i)));
  // Files are dealt out in turn: 999,000 of them put 999 in each folder, and 0 leaves all 1,000
  // folders empty.
  for (int64_t n = 0; n < spread; ++n)
    b.file(folders[n % folders.size()], "f" + QByteArray::number(n) + ".txt", n % 4096);
  TWriteStream out(path);
  WriteCatalog(b.catalog(), out);
  out.close();
  return path;
}

// A main window on a settings store of its own.
struct TWindow : benchsupport::TBenchWindow {
  void CloseAll() {
    form->FillList(nullptr);
    session.CloseAllCatalogs(false);
  }
  static DBNode* Child(DBNode* node, const QByteArray& text) {
    for (DBNode* c : node->children())
      if (c->Text == text) return c;
    return nullptr;
  }

};

void BM_OpenMillionFileCatalog(benchmark::State& state) {
  const QString file = Generated("window-1m.ctf", 1000, 999000);
  TWindow w;
  size_t heap = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    DBNode* cat = w.Open(file);
    w.form->SelectNode(cat);
    heap = HeapInUse() - before;
    // Closing stays off the clock and makes the next round open the file anew.
    state.PauseTiming();
    w.CloseAll();
    state.ResumeTiming();
  }
  state.counters["heap_bytes"] = double(heap);
}
BENCHMARK(BM_OpenMillionFileCatalog)->Unit(benchmark::kMillisecond);

void BM_ListLargeFolderFromFile(benchmark::State& state) {
  const QString file = Generated("window-100k.ctf", 100000, 0);
  TWindow w;
  size_t heap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DBNode* cat = w.Open(file);
    w.form->FillList(cat);
    // The folder is looked up before the clock starts, so the timed part is FillList(big) alone.
    DBNode* big = TWindow::Child(TWindow::Child(cat, "Disk"), "Big");
    const size_t before = HeapInUse();
    state.ResumeTiming();
    w.form->FillList(big);
    state.PauseTiming();
    heap = HeapInUse() - before;
    if (w.form->ListModel().rowCount() < 100000) state.SkipWithError("the folder was not listed");
    w.CloseAll();
    state.ResumeTiming();
  }
  state.counters["heap_bytes"] = double(heap);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ListLargeFolderFromFile)->Unit(benchmark::kMillisecond);

void BM_ListLargeFolderAgain(benchmark::State& state) {
  TWindow w;
  DBNode* cat = w.Open(Generated("window-100k.ctf", 100000, 0));
  DBNode* big = TWindow::Child(TWindow::Child(cat, "Disk"), "Big");
  for (auto _ : state) {
    state.PauseTiming();
    // Another node is listed in between, so that each timed call switches back to the big folder.
    w.form->FillList(cat);
    state.ResumeTiming();
    w.form->FillList(big);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ListLargeFolderAgain)->Unit(benchmark::kMillisecond);

void BM_SortLargeFolder(benchmark::State& state) {
  TWindow w;
  DBNode* cat = w.Open(Generated("window-100k.ctf", 100000, 0));
  w.form->FillList(TWindow::Child(TWindow::Child(cat, "Disk"), "Big"));
  int key = 0;
  for (auto _ : state) {
    // Alternating keys makes every round a full sort from another order.
    key = key == 0 ? 2 : 0;
    w.form->SetSortKey(key);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SortLargeFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWindowBenchmarks(argc, argv); }
