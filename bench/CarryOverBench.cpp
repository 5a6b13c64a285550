// Carrying descriptions over on a catalog of 100,000 described files (1,000 folders of
// 100): gathering and sorting the old items, and looking every file up again as the walk
// of an update does (items per second).
//
//   build/bench/CarryOverBench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "adddisk/CarryOver.h"
#include "support/CatalogBuilder.h"

namespace {

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;
constexpr int64_t kFiles = int64_t(kFolders) * kFilesPerFolder;

// Names beginning with letters of either case, digits, punctuation and accents.
QByteArray FileName(int64_t n) {
  static const char* const kStems[] = {
      "IMG_",          "holiday ",           "Report-", "_draft", "~$tmp", "1999 ", "zeta",
      "\xC3\x84rger ", "\xC3\xA9t\xC3\xA9 ", "data"};
  return kStems[n % 10] + QByteArray::number(n) + ".dat";
}

struct TBenchCatalog {
  DBTree tree;
  testsupport::CatalogBuilder old{tree, "Old"};
  testsupport::CatalogBuilder fresh{tree, "New"};
  DBNode* oldDisk = nullptr;
  DBNode* newDisk = nullptr;  // the same files without descriptions, as a walk makes them

  TBenchCatalog() {
    oldDisk = old.disk("Old");
    newDisk = fresh.disk("New");
    int64_t n = 0;
    for (int f = 0; f < kFolders; ++f) {
      DBNode* folder = old.folder(oldDisk, "Folder " + QByteArray::number(f));
      for (int i = 0; i < kFilesPerFolder; ++i, ++n)
        old.file(folder, FileName(n), 1000 + n, "Description " + QByteArray::number(n));
    }
    for (n = 0; n < kFiles; ++n) fresh.file(newDisk, FileName(n), 1000 + n);
  }
};

TBenchCatalog& Catalog() {
  static TBenchCatalog c;
  return c;
}

void BM_Collect(benchmark::State& state) {
  TBenchCatalog& c = Catalog();
  scan::TScanProgress progress;
  adddisk::TCarryOverList list;
  for (auto _ : state) {
    list.Collect({c.oldDisk}, progress);
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_Collect)->Unit(benchmark::kMillisecond);

void BM_LookupEveryFile(benchmark::State& state) {
  TBenchCatalog& c = Catalog();
  scan::TScanProgress progress;
  adddisk::TCarryOverList list;
  list.Collect({c.oldDisk}, progress);
  for (auto _ : state) {
    for (TFileEntryRec* e = c.newDisk->Data->Next; e; e = e->Next) list.CarryOver(e, c.newDisk, nullptr);
    state.PauseTiming();
    for (TFileEntryRec* e = c.newDisk->Data->Next; e; e = e->Next) {
      if (!e->Description) state.SkipWithError("a file was not found");
      SetEntryDescription(e, {});
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_LookupEveryFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
