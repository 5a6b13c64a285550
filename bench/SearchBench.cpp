// Search speed: a name search (part of name, 20,000 hits among 1,000,000 files) on a
// catalog not loaded yet and on one already loaded, next to grep over a text file of the
// same names; the result list taking the hits and sorting them; ondrak-cli search end to
// end next to grep over the catalog file itself (1,000,000 and 200,000 files). With
// ONDRAK_BENCH_CATALOG and ONDRAK_BENCH_NAME set (bench/search_bench.sh sets them), a name
// search over that catalog file as the search window runs it: on its own thread, with the
// catalog's loading done on the main thread, first and again.
//
//   build/bench/SearchBench [--benchmark_filter=...]
// The catalogs and the names file are generated once into $TMPDIR.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>

#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "search/FoundList.h"
#include "search/SearchInput.h"
#include "search/SearchRun.h"
#include "search/SearchWalk.h"
#include "support/CatalogBuilder.h"

namespace {

QString TempPath(const QString& name) { return QDir::temp().filePath("ondrak-searchbench-" + name); }

QByteArray FileName(int64_t n) {
  // Every 50th file holds the searched text.
  return (n % 50 == 0 ? "report_" : "file_") + QByteArray::number(n).rightJustified(8, '0') +
         (n % 3 == 0 ? ".txt" : ".dat");
}

// A catalog of `files` files in 1,000 folders on 10 disks, and the text file of the same
// names; returns the catalog's path.
QString Generated(int64_t files) {
  static std::map<int64_t, QString> made;
  if (auto it = made.find(files); it != made.end()) return it->second;
  const QString path = TempPath(QString("%1.ctf").arg(files));
  const QString names = TempPath(QString("%1.txt").arg(files));
  if (!QFile::exists(path) || !QFile::exists(names)) {
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Bench");
    std::vector<DBNode*> folders;
    for (int d = 0; d < 10; ++d) {
      DBNode* disk = b.disk("Disk " + QByteArray::number(d));
      for (int i = 0; i < 10; ++i) {
        DBNode* top = b.folder(disk, "Folder " + QByteArray::number(i));
        for (int j = 0; j < 10; ++j) folders.push_back(b.folder(top, "Sub " + QByteArray::number(j)));
      }
    }
    QFile text(names);
    text.open(QIODevice::WriteOnly);
    for (int64_t n = 0; n < files; ++n) {
      const QByteArray name = FileName(n);
      b.file(folders[n % folders.size()], name, 1000 + n % 65536);
      text.write(name + '\n');
    }
    QFile::remove(path);
    TWriteStream w(path);
    WriteCatalog(b.catalog(), w);
    w.close();
  }
  made[files] = path;
  return path;
}

search::TSearchCriteria ReportCriteria() {
  search::TSearchInput in;
  in.byName = true;
  in.nameText = "report";
  return search::FreezeCriteria(in);
}

int Walk(DBTree& tree) {
  search::TDirectHost host;
  int hits = 0;
  host.OnHits = [&](std::vector<TItemHeader*> h) { hits += int(h.size()); };
  search::TSearchWalk walk(ReportCriteria(), search::FreezeScope(tree, true), {}, host);
  walk.Run();
  return hits;
}

void BM_SearchNotLoaded(benchmark::State& state) {
  const QString path = Generated(state.range(0));
  int hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = std::make_unique<DBTree>();
    ReadCatalogFile(*tree, path);
    state.ResumeTiming();
    hits = Walk(*tree);
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
  state.counters["hits"] = hits;
}

void BM_SearchLoaded(benchmark::State& state) {
  const QString path = Generated(state.range(0));
  DBTree tree;
  DBNode* cat = ReadCatalogFile(tree, path);
  for (DBNode* d : cat->children()) EnsureSubfolders(d, true, true);
  int hits = 0;
  for (auto _ : state) hits = Walk(tree);
  state.counters["hits"] = hits;
}

// A whole program run, timed from start to end.
void RunProgram(benchmark::State& state, const QString& program, const QStringList& args) {
  for (auto _ : state) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0) state.SkipWithError("the program failed");
  }
}

void BM_GrepNames(benchmark::State& state) {
  Generated(state.range(0));
  RunProgram(state, "grep", {"-c", "report", TempPath(QString("%1.txt").arg(state.range(0)))});
}

void BM_GrepCatalog(benchmark::State& state) {
  RunProgram(state, "grep", {"-c", "-a", "report", Generated(state.range(0))});
}

void BM_CliSearch(benchmark::State& state) {
  RunProgram(state, ONDRAK_CLI, {"search", Generated(state.range(0)), "--name", "report"});
}

// The result list taking 20,000 hits in batches as the walk sends them, then sorted by
// name as a header click does.
void BM_FoundListTakeAndSort(benchmark::State& state) {
  const QString path = Generated(1000000);
  DBTree tree;
  DBNode* cat = ReadCatalogFile(tree, path);
  for (DBNode* d : cat->children()) EnsureSubfolders(d, true, true);
  std::vector<std::vector<TItemHeader*>> batches;
  {
    search::TDirectHost host;
    host.OnHits = [&](std::vector<TItemHeader*> h) { batches.push_back(std::move(h)); };
    search::TSearchWalk walk(ReportCriteria(), search::FreezeScope(tree, true), {}, host);
    walk.Run();
  }
  search::TFoundListState list(ilSearchResults);
  for (auto _ : state) {
    for (const auto& b : batches) search::AppendHits(list, b);
    search::SortFoundList(list, search::fcName);
    state.PauseTiming();
    list.SortColumn = search::kUnsorted;
    search::ClearFoundList(list);
    state.ResumeTiming();
  }
  state.counters["hits"] = 0;
  for (const auto& b : batches) state.counters["hits"] += double(b.size());
}

// A search of the given catalog as the window runs it: on a catalog just opened
// (range 0: only its first folder level read), or searched before (1: the levels and
// chains that search read are kept, as after a first search in the window).
void BM_SearchRunOnCatalog(benchmark::State& state) {
  const QString file = qEnvironmentVariable("ONDRAK_BENCH_CATALOG");
  const QString name = qEnvironmentVariable("ONDRAK_BENCH_NAME");
  if (file.isEmpty() || name.isEmpty()) {
    state.SkipWithError("set ONDRAK_BENCH_CATALOG and ONDRAK_BENCH_NAME");
    return;
  }
  search::TSearchInput in;
  in.byName = true;
  in.nameText = name;
  const search::TSearchCriteria criteria = search::FreezeCriteria(in);
  auto tree = std::make_unique<DBTree>();
  ReadCatalogFile(*tree, file);
  int hits = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      state.PauseTiming();
      tree = std::make_unique<DBTree>();
      ReadCatalogFile(*tree, file);
      state.ResumeTiming();
    }
    search::TSearchRun run(criteria, search::FreezeScope(*tree, true), {});
    hits = 0;
    bool finished = false;
    run.OnHits = [&](std::vector<TItemHeader*> h) { hits += int(h.size()); };
    run.OnFinished = [&] { finished = true; };
    run.Start();
    while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.counters["hits"] = hits;
}

}  // namespace

BENCHMARK(BM_SearchRunOnCatalog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchNotLoaded)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchLoaded)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GrepNames)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FoundListTakeAndSort)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CliSearch)->Arg(1000000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrepCatalog)->Arg(1000000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
